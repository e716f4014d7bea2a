// The item spawner: nothing while a pickup is in the level, a new one at a drawn point within 5 s of
// the last one going, and an error without templates or points.

#include "game/itemSpwaner.h"

#include <gtest/gtest.h>

#include "game/collectItem.h"
#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

class ItemSpwanerTest : public game_test::GameTest {
protected:
    itemSpwaner& spawner(bool withData = true) {
        itemSpwaner& s = GameObject::create("Item Spawner").addComponent<itemSpwaner>();
        if (!withData) return s;
        s.items = {AssetDatabase::loadPrefab("prefabs/pickup.json"), AssetDatabase::loadPrefab("prefabs/enemy.json")};
        for (int k = 0; k < 3; ++k) {
            GameObject& point = GameObject::create("Point " + std::to_string(k));
            point.transform().setPosition({0, 0, 10.0f * static_cast<float>(k)});
            s.spwanPoints.emplace_back(&point.transform());
        }
        return s;
    }
    static std::vector<Ref<collectItem>> pickups() { return findObjectsOfType<collectItem>(); }
};

TEST_F(ItemSpwanerTest, APickupComesWithinFiveSecondsOfTheLastOneGoingAndNeverBeside) {
    game_test::ScriptedDraws draws({0, 2});  // template 0 at point 2
    GameObject::create("Lying Pickup").addComponent<collectItem>();
    spawner();
    frames(12 * 60);
    ASSERT_EQ(pickups().size(), 1u) << "one pickup lies in the level";
    EXPECT_EQ(draws.draws(), 0);

    destroy(pickups()[0]->gameObject());
    int waited = 0;
    while (pickups().empty() && waited < 10 * 60) {
        frames(1);
        ++waited;
    }
    ASSERT_EQ(pickups().size(), 1u);
    EXPECT_LE(waited, 5 * 60 + 1);
    EXPECT_FLOAT_EQ(pickups()[0]->transform().position().z, 20.0f);
}

TEST_F(ItemSpwanerTest, WithoutTemplatesOrPointsItReportsAnError) {
    spawner(false);
    frames(5 * 60 + 1);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(pickups().empty());
}

}  // namespace
