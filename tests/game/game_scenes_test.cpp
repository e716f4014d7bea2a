// The game's own scenes played through their buttons, as the headless program plays them: the intro,
// the menu, the garage and loading the saved level.

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/capture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "player/PlayerHealth.h"
#include "game/PLAYERDATA.h"
#include "game/PlayerData_Storage.h"
#include "game/SaveManager.h"
#include "tests/game/game_test_support.h"
#include "tests/support/game_settings.h"

using namespace engine;

namespace {

// Opens the stored scenes by build index and drives them through named buttons and input taps,
// then checks the active scene, the time scale, the save files and the rendered pixels. Each test
// starts with open(), and steps frames so the scene's scripts run before it clicks. Scene changes
// take several frames, so runUntilScene() polls for the new index instead of expecting it at once.
// Index 0 is the intro, 1 the menu, 2 the garage and 3 a level.
class GameScenesTest : public game_test::GameTest {
protected:
    GameScenesTest() : GameTest(game_test::config(3, GAME_ASSET_DIR)) {
        // A fatal ASSERT cannot be used in a constructor, hence EXPECT; the list must be loaded
        // before open() can use an index.
        EXPECT_TRUE(SceneManager::loadBuildList("build.json"));
    }
    void SetUp() override { testing_support::installGameSettings(); }
    // A failed ASSERT here returns from this helper only, and the calling test goes on.
    void open(int buildIndex) { ASSERT_TRUE(SceneManager::openBuildIndex(buildIndex).isValid()); }
    // Steps until the active scene has the build index, at most `limit` frames; false when it never does.
    bool runUntilScene(int buildIndex, int limit = 30) {
        for (int f = 0; f < limit; ++f) {
            if (SceneManager::activeScene().buildIndex() == buildIndex) return true;
            frames(1);
        }
        // Checks once more because the last step of the loop may be the one that changed the
        // scene.
        return SceneManager::activeScene().buildIndex() == buildIndex;
    }
    // The click is handed to the input driver and takes effect in the frame that follows.
    void click(std::string_view button) {
        Input::driver().click(button);
        frames(1);
    }
};

TEST_F(GameScenesTest, IntroShowsItsLoadingScreenAfterItsTimeAndTheMenuStartsWithTimeRunning) {
    open(0);
    Time::setTimeScale(0.5f);  // as a paused or briefed scene might leave it
    frames(60);
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 0);
    ASSERT_TRUE(runUntilScene(1, 400));
    frames(1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_FALSE(std::filesystem::exists(levelFile()));  // neither the intro nor the menu records a level
}

TEST_F(GameScenesTest, SkipGoesToTheMenuAtOnce) {
    open(0);
    frames(2);
    click("Skip");
    // The limit of 10 frames is far below the 60 that the intro is shown to last without a skip.
    EXPECT_TRUE(runUntilScene(1, 10));
}

TEST_F(GameScenesTest, GarageBuysAndChoosesACarThatTheMenuThenShows) {
    open(1);
    frames(2);
    click("Garage");
    ASSERT_TRUE(runUntilScene(2));
    frames(1);
    // The data folder is fresh, so the money starts at 0: two clicks give 200, and the car for 150
    // leaves 50.
    click("Add 100");
    click("Add 100");
    click("Next");
    click("Next");  // car 2: locked, 150
    frames(1);
    click("Buy");
    Ref<SaveManager> save = SaveManager::instance();
    ASSERT_TRUE(save);
    EXPECT_EQ(save->money, 50);
    EXPECT_EQ(save->currentCar, 2);
    EXPECT_TRUE(save->carsUnlocked[2]);
    // Reads the file while still in the garage, which shows that buying saves at once and not on
    // leaving.
    auto file = kPlayerData_StorageLayout.readFile(moneyFile());
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.value().money, 50);
    EXPECT_EQ(file.value().currentCar, 2);

    click("Back");
    ASSERT_TRUE(runUntilScene(1));
    frames(2);
    EXPECT_EQ(SaveManager::instance(), save);  // the menu's own save manager removed itself
    EXPECT_EQ(findObjectsOfType<SaveManager>().size(), 1u);
    Ref<GameObject> stand = GameObject::find("Car Stand");
    ASSERT_TRUE(stand);
    ASSERT_EQ(stand->transform().childCount(), 1);
    // rfind with position 0 is a starts-with test, so the name may carry a suffix after "Car 2".
    EXPECT_EQ(stand->transform().getChild(0)->gameObject().name().rfind("Car 2", 0), 0u);
    Ref<GameObject> money = GameObject::find("Menu Canvas/Money");
    ASSERT_TRUE(money);
    EXPECT_EQ(money->getComponent<Text>()->text, "50");
}

TEST_F(GameScenesTest, LoadGameLoadsTheSavedLevel) {
    ASSERT_TRUE(kPLAYERDATALayout.writeFile(levelFile(), [] {
        PLAYERDATA d;
        // The stored level is used as a build index: 2 opens the scene that the Garage button also
        // leads to.
        d.Level = 2;
        return d;
    }()).ok());
    open(1);
    frames(2);
    click("Load Game");
    EXPECT_TRUE(runUntilScene(2));
}

TEST_F(GameScenesTest, PauseScreenOfALevelRestartsItOrGoesBackToTheMenuWhilePaused) {
    open(3);
    frames(2);
    click("Start Mission");
    ASSERT_EQ(Time::timeScale(), 1.0f);
    frames(30);
    Input::driver().tap("Pause");
    frames(1);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    // Kept across the restart: the reference turns false once its object is destroyed, which tells
    // a reloaded level from the old one still running.
    Ref<GameObject> player = GameObject::findWithTag("Player");
    ASSERT_TRUE(player);

    click("Restart");
    frames(2);
    EXPECT_FALSE(player);  // a new level
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 3);
    EXPECT_EQ(Time::timeScale(), 0.0f);  // the restarted level's briefing holds time again
    ASSERT_TRUE(GameObject::find("Mission Briefing"));
    EXPECT_FALSE(GameObject::find("Pause Screen"));

    click("Start Mission");
    // The restarted level has to be started again first, so that the pause acts on running time.
    Input::driver().tap("Pause");
    frames(1);
    click("Main Menu");  // the panel loads the menu frame by frame while time stands still
    EXPECT_TRUE(runUntilScene(1));
    frames(1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(GameScenesTest, ACaptureOfALevelShowsThePlayersHealthBarAtItsValueAndItsLabel) {
    open(3);
    frames(2);
    Ref<PlayerHealth> player = findObjectOfType<PlayerHealth>();
    ASSERT_TRUE(player);
    player->health = 40;
    // One frame lets the health bar take over the new value before the capture.
    frames(1);
    const Ref<Texture2D> image = captureCamera(*Camera::main(), 640, 360);
    ASSERT_TRUE(image);

    // Where the canvas puts an element, in the capture's pixels.
    const Ref<Canvas> hud = GameObject::find("HUD")->getComponent<Canvas>();
    const float scale = hud->scaleFactor(640, 360);
    auto pixels = [&](const char* path) {
        // Lays the element out in canvas units, then scales back to pixels. With a scale of 0.5
        // the canvas would be 1280 by 720 units, and a bar at x 100 would land on pixel 50.
        const Rect r = GameObject::find(path)->getComponent<RectTransform>()->rectIn({0, 0, 640 / scale, 360 / scale});
        return Rect{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
    };
    const Rect bar = pixels("HUD/Player Health");
    const Ref<Slider> slider = GameObject::find("HUD/Player Health")->getComponent<Slider>();
    // Takes fractions of the rectangle, so 0.5 for fy samples the middle row whatever the bar's
    // size.
    const auto at = [&](const Rect& r, float fx, float fy) {
        return image->getPixel32(static_cast<int>(r.x + r.width * fx), static_cast<int>(r.y + r.height * fy));
    };
    const Color32 fill = slider->fillColor.toColor32();
    EXPECT_EQ(at(bar, 0.05f, 0.5f), fill);
    // Health 40 fills 0.40 of the width: the samples at 0.38 and 0.42 lie on either side of that
    // edge, and those at 0.05 and 0.95 check the two ends.
    EXPECT_EQ(at(bar, 0.38f, 0.5f), fill);
    EXPECT_NE(at(bar, 0.42f, 0.5f), fill);
    EXPECT_NE(at(bar, 0.95f, 0.5f), fill);

    // The label's white text.
    const Rect label = pixels("HUD/Health Label");
    int white = 0;
    for (int y = static_cast<int>(label.y); y < static_cast<int>(label.yMax()); ++y)
        for (int x = static_cast<int>(label.x); x < static_cast<int>(label.xMax()); ++x) {
            const Color32 c = image->getPixel32(x, y);
            // A pixel counts as white when all three channels exceed 220, which leaves out the
            // darker blended edges of the letters; more than 30 such pixels are needed to pass.
            white += c.r > 220 && c.g > 220 && c.b > 220 ? 1 : 0;
        }
    EXPECT_GT(white, 30);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

}  // namespace
