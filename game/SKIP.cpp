/*
 * A timed routine and a direct call activate the same screen; neither cancels the other.
 */
#include "game/SKIP.h"

void SKIP::start() { startRoutine(ShowAfterIntro()); }

engine::Routine SKIP::ShowAfterIntro() {
    co_await engine::Wait::seconds(Length);
    loadingScreen->setActive(true);
}

void SKIP::Skip() { loadingScreen->setActive(true); }
