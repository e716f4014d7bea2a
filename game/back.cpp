/*
 * Gives buttons their scene changes; both loads reset the time scale first, because it is global
 * and a pause would carry over.
 */
#include "game/back.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/scene_manager.h"

void back::loadScene(int Scene) {
    engine::Time::setTimeScale(1);
    engine::SceneManager::loadScene(Scene);
}

void back::Repet() {
    engine::Time::setTimeScale(1);
    engine::SceneManager::loadScene(engine::SceneManager::activeScene().buildIndex());
}

void back::Exit() { engine::Application::quit(); }
