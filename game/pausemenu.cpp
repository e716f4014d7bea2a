/*
 * Uses the pause screen's active state as the paused flag: update enters the pause, and Rusume
 * undoes its steps.
 */
#include "game/pausemenu.h"

#include "engine/input/touch_controls.h"
#include "engine/runtime/runtime.h"

void pausemenu::start() {
    pauseScreen->setActive(false);
    audioListener = engine::findObjectOfType<engine::AudioListener>();
}

void pausemenu::update() {
    // This test also protects the saved time scale: pausing twice would save 0, and Rusume would
    // then leave time stopped.
    if (pauseScreen->activeInHierarchy() || !engine::TouchControls::getButtonDown("Pause")) return;
    pauseScreen->setActive(true);
    timeScaleBeforePause_ = engine::Time::timeScale();
    engine::Time::setTimeScale(0);
    if (audioListener) audioListener->setEnabled(false);
}

void pausemenu::Rusume() {
    pauseScreen->setActive(false);
    engine::Time::setTimeScale(timeScaleBeforePause_);
    if (audioListener) audioListener->setEnabled(true);
}
