// The intro timer: the loading screen after `Length` seconds of scaled time, or at once when skipped.

#include "game/SKIP.h"

#include <gtest/gtest.h>

#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

// Runs an intro timer that activates a loading screen, counting frames of a sixtieth of a second
// to find when that happens. Both objects are built inactive, and the intro is activated last so
// its length and screen are set before the wait begins.
class SkipTest : public game_test::GameTest {
protected:
    void build(float length) {
        screen = &inactive("Loading Screen");
        GameObject& o = inactive("Intro");
        intro = &o.addComponent<SKIP>();
        intro->loadingScreen = screen;
        intro->Length = length;
        o.setActive(true);
    }
    Ref<GameObject> screen;
    Ref<SKIP> intro;
};

TEST_F(SkipTest, ShowsTheLoadingScreenLengthSecondsAfterTheIntroStarts) {
    build(5);
    frames(1);  // the intro starts
    const double started = Time::time();
    int shownAt = 0;
    // Zero means not shown yet, so the loop ends at the first frame that shows the screen; the cap
    // of 400 keeps a failure from looping forever.
    for (int f = 1; f <= 400 && !shownAt; ++f) {
        frames(1);
        if (screen->activeSelf()) shownAt = f;
    }
    ASSERT_NE(shownAt, 0);
    // The wait can end only on a frame, hence the tolerance of one frame; 5 s at 60 frames a
    // second is frame 300.
    EXPECT_NEAR(Time::time() - started, 5.0, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(shownAt, 300);
}

TEST_F(SkipTest, SkipShowsItAtOnceAndTheEndOfTheWaitChangesNothing) {
    build(5);
    frames(120);  // 2 s
    EXPECT_FALSE(screen->activeSelf());
    intro->Skip();
    EXPECT_TRUE(screen->activeSelf());
    // 120 + 300 frames make 7 s, well past the moment when the 5 s wait would have ended.
    frames(300);
    EXPECT_TRUE(screen->activeSelf());
}

TEST_F(SkipTest, TheWaitIsInScaledTime) {
    build(1);
    Time::setTimeScale(0);
    frames(200);
    EXPECT_FALSE(screen->activeSelf());
    Time::setTimeScale(1);
    frames(61);
    EXPECT_TRUE(screen->activeSelf());
}

}  // namespace
