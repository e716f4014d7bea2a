// End to end: the parkour level played from the menu with its scripted input. The player steps up on
// a crate, takes a box of pistol rounds and loads them into the pistol from the inventory, vaults a
// fence, takes a headlamp and puts it on, grabs the wall's low ledge, shimmies, hops up to the top
// ledge, climbs up, and walks into the finish zone, whose loading panel leads back to the menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/input/input_timeline.h"
#include "player/CombatController.h"
#include "player/EquipManager.h"
#include "player/Inventory.h"
#include "player/ShootingWeapon.h"
#include "tests/game/game_test_support.h"
#include "tests/support/game_settings.h"

using namespace engine;

namespace {

constexpr int kParkourLevel = 9;  // its place in the build list

class ParkourLevelTest : public game_test::GameTest {
protected:
    ParkourLevelTest() : GameTest(game_test::config(3, GAME_ASSET_DIR)) {}
    void SetUp() override { testing_support::installGameSettings(); }

    bool runUntilScene(int buildIndex, int limit) {
        for (int f = 0; f < limit; ++f) {
            if (SceneManager::activeScene().buildIndex() == buildIndex) return true;
            frames(1);
        }
        return SceneManager::activeScene().buildIndex() == buildIndex;
    }
};

TEST_F(ParkourLevelTest, MenuButtonLeadsToTheLevelThatTheScriptedInputClimbs) {
    ASSERT_TRUE(SceneManager::loadBuildList("build.json"));
    std::unique_ptr<InputTimeline> timeline = InputTimeline::load(GAME_ASSET_DIR "/input/parkour_level.json");
    ASSERT_TRUE(timeline);
    Input::setSource(std::move(timeline));
    ASSERT_TRUE(SceneManager::openBuildIndex(0).isValid());
    ASSERT_TRUE(runUntilScene(1, 60)) << "the intro's skip leads to the menu";
    ASSERT_TRUE(runUntilScene(kParkourLevel, 60)) << "the menu's Parkour button";
    frames(1);

    ASSERT_TRUE(CombatController::instance && Inventory::instance && EquipManager::instance);
    const Ref<CombatController> player = CombatController::instance;
    const Ref<Animator> animator = player->getComponent<Animator>();
    const Ref<ShootingWeapon> pistol = player->getComponentInChildren<ShootingWeapon>();
    ASSERT_TRUE(animator && pistol);
    const int spareAtStart = pistol->magazineSize;

    // Every move the player makes, in order (the state each one goes into), what the inventory holds
    // and the highest point the player reaches, until the level is left.
    std::vector<std::string> moves, contents;
    bool wasInAction = false, naming = false, equipped = false;
    float highest = 0.0f;
    int spare = pistol->magazineSize;
    for (int frame = 0; player && frame < 60 * 40; ++frame) {
        // A move's state shows as the animator's next state from the frame after it starts.
        naming = naming || (player->inAction && !wasInAction);
        wasInAction = player->inAction;
        const std::string next = animator->getNextAnimatorStateInfo(0).name;
        if (naming && !next.empty()) {
            moves.push_back(next);
            naming = false;
        }
        highest = std::max(highest, player->transform().position().y);
        contents.clear();
        for (const ItemSlot& slot : Inventory::instance->slots)
            contents.push_back(slot.Item ? slot.Item->ItemName + " x" + std::to_string(slot.Quantity) : "-");
        equipped = static_cast<bool>(EquipManager::instance->_currentEquip);
        spare = pistol->magazineSize;
        frames(1);
    }
    EXPECT_EQ(moves, (std::vector<std::string>{"Step Up", "Vault", "Ledge Grab", "Shimmy Right", "Hop Up", "Climb Up"}));
    EXPECT_EQ(spare, spareAtStart + 12) << "the rounds went into the pistol";
    EXPECT_EQ(contents, (std::vector<std::string>{"Headlamp x1", "Medkit x1", "-", "-"}));
    EXPECT_TRUE(equipped) << "the headlamp is on";
    EXPECT_GT(highest, 4.0f) << "on top of the wall";

    ASSERT_TRUE(runUntilScene(1, 60 * 10)) << "the finish zone's loading panel leads to the menu";
    EXPECT_FALSE(std::filesystem::exists(levelFile()));
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

}  // namespace
