// Scene operations for buttons: loading a scene with time running again, and quitting.

#include "game/back.h"

#include <gtest/gtest.h>

#include "tests/game/game_test_scripts.h"
#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

class BackTest : public game_test::GameTest {};

TEST_F(BackTest, LoadSceneStartsTheNextSceneWithTimeRunning) {
    SceneManager::setBuildList({"scenes/start.json", "scenes/target.json"});
    // The counter is static and keeps its value between tests, so it is reset before the load that
    // it should count.
    game_test::WakeCounter::wakes = 0;
    Time::setTimeScale(0);
    GameObject::create("Scene Operations").addComponent<back>().loadScene(1);
    // Checked before any frame runs: the call itself must restore the time scale, while the new
    // scene's objects wake in the frame that follows.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    frames(1);
    EXPECT_EQ(game_test::WakeCounter::wakes, 1);
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 1);
}

TEST_F(BackTest, ExitQuitsAfterTheFrame) {
    GameObject::create("Scene Operations").addComponent<back>().Exit();
    EXPECT_TRUE(runtime.quitRequested());
    const int before = Time::frameCount();
    // Once quitting is requested, stepping ten more frames must not advance the count.
    frames(10);
    EXPECT_EQ(Time::frameCount(), before);
}

}  // namespace
