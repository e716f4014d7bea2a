/*
 * Passes a scene index from a bound control to the scene manager.
 */
#include "game/LoadLevel.h"

#include "engine/scene/scene_manager.h"

void LoadLevel::LoadLevelNumber(int _index) { engine::SceneManager::loadScene(_index); }
