// The pause screen: "Pause" stops time and silences sound until Rusume, which gives back the time
// scale in force before the pause.

#include "game/pausemenu.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "tests/game/game_test_scripts.h"
#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

// Checks pausing in two setups: a menu assembled by build(), and a whole scene whose buttons are
// clicked through the input driver. Sound is judged both by the listener's enabled flag and by
// whether audio is audible at all. The listener, screen and pause members are filled by build()
// alone, so the scene tests look their objects up by name or type instead.
class PauseMenuTest : public game_test::GameTest {
protected:
    void build() {
        // Created before the menu wakes and never assigned to it; the first test checks that the
        // menu found it by itself.
        listener = &GameObject::create("Camera").addComponent<AudioListener>();
        // Created active, so the first test's check that it is hidden proves that the menu hid it.
        screen = &GameObject::create("Pause Screen");
        GameObject& o = inactive("Pause Menu");
        pause = &o.addComponent<pausemenu>();
        pause->pauseScreen = screen;
        o.setActive(true);
        frames(1);
    }
    void tapPause() {
        // The tap takes effect in the frame that follows, so the two belong together.
        Input::driver().tap("Pause");
        frames(1);
    }
    Ref<AudioListener> listener;
    Ref<GameObject> screen;
    Ref<pausemenu> pause;
};

TEST_F(PauseMenuTest, PauseStopsTimeAndSoundUntilResume) {
    build();
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(pause->audioListener, listener);
    ASSERT_TRUE(Audio::audible());

    tapPause();
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(listener->enabled());
    EXPECT_FALSE(Audio::audible());

    tapPause();  // a second press while paused changes nothing
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(listener->enabled());

    pause->Rusume();
    EXPECT_FALSE(screen->activeSelf());
    // This also covers the second press: had it stored the stopped scale as the one to give back,
    // the result here would be 0.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(listener->enabled());
    EXPECT_TRUE(Audio::audible());

    tapPause();  // and it pauses again
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(PauseMenuTest, ResumeGivesBackTheTimeScaleInForceBeforeThePause) {
    build();
    // One menu goes through all three values, so each pause must store the scale anew. A resume
    // that simply set 1 would fail for 0 and 0.5, and one that kept the first stored value would
    // fail from 0.5 on.
    for (float before : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(before);
        Time::setTimeScale(before);  // a mission briefing or the inventory holds time at 0
        tapPause();
        EXPECT_EQ(Time::timeScale(), 0.0f);
        pause->Rusume();
        EXPECT_EQ(Time::timeScale(), before);
    }
}

TEST_F(PauseMenuTest, RestartFromAPausedLevelReloadsItWithTimeRunning) {
    SceneManager::setBuildList({"scenes/paused_level.json"});
    // The counter is static and outlives a single test, so it is reset before the scene opens.
    // Opening makes it 1 and the restart's reload 2.
    game_test::WakeCounter::wakes = 0;
    ASSERT_TRUE(SceneManager::openBuildIndex(0).isValid());
    frames(1);
    tapPause();
    ASSERT_EQ(Time::timeScale(), 0.0f);
    // The lookup by name finds the screen while it is shown and not while it is hidden, so it
    // serves as the visibility check here and below.
    ASSERT_TRUE(GameObject::find("Pause Screen"));
    Input::driver().click("Restart");
    frames(2);
    EXPECT_EQ(game_test::WakeCounter::wakes, 2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(GameObject::find("Pause Screen"));  // the new level's pause screen starts hidden
    // Looked up after the reload, because the listener of the paused level went with its scene.
    Ref<AudioListener> newListener = findObjectOfType<AudioListener>();
    ASSERT_TRUE(newListener);
    EXPECT_TRUE(newListener->enabled());
}

TEST_F(PauseMenuTest, ResumeButtonOfTheSceneClosesTheScreen) {
    SceneManager::setBuildList({"scenes/paused_level.json"});
    ASSERT_TRUE(SceneManager::openBuildIndex(0).isValid());
    frames(1);
    tapPause();
    // Goes through the scene's own button instead of calling Rusume directly, so the button's
    // wiring in the scene is tested as well.
    Input::driver().click("Resume");
    frames(1);
    EXPECT_FALSE(GameObject::find("Pause Screen"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Audio::audible());
}

}  // namespace
