/*
 * Starts the shared progress routine for whichever scene the caller names, without recording a
 * level.
 */
#include "game/LoadingNoSave.h"

#include "game/Loading.h"

void LoadingNoSave::awake() { gameObject().setActive(false); }

void LoadingNoSave::LoadScene(int SceneIndex) {
    startRoutine(loading_detail::loadWithProgress(SceneIndex, _loadingPar, _loadingText));
}
