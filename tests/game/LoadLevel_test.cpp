// Loading a scene by build index at once, leaving the time scale alone.

#include "game/LoadLevel.h"

#include <gtest/gtest.h>

#include "tests/game/game_test_scripts.h"
#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

// Requests a scene by build index and uses a counter of woken objects to tell the request from the
// actual switch.
class LoadLevelTest : public game_test::GameTest {};

TEST_F(LoadLevelTest, LoadsTheSceneAtTheEndOfTheFrameAndKeepsTheTimeScale) {
    SceneManager::setBuildList({"scenes/start.json", "scenes/target.json"});
    // The counter is static and outlives a test, so it has to start from zero here.
    game_test::WakeCounter::wakes = 0;
    // Set to zero first, so the test also shows that a load completes while scaled time stands
    // still.
    Time::setTimeScale(0);
    GameObject::create("Levels").addComponent<LoadLevel>().LoadLevelNumber(1);
    EXPECT_EQ(game_test::WakeCounter::wakes, 0);
    frames(1);
    EXPECT_EQ(game_test::WakeCounter::wakes, 1);
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

}  // namespace
