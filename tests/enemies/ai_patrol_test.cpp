// Patrolling a waypoint set by root motion on the navigation mesh.

#include <gtest/gtest.h>

#include <vector>

#include "tests/enemies/zombie_fixture.h"

using namespace engine;

namespace {

class AIPatrolTest : public zombie_test::ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        player->transform().setPosition({0, 0, -100});  // far beyond the pursuit distance
    }
};

TEST_F(AIPatrolTest, WalksTheWaypointsInOrderAndStartsOverAfterTheLast) {
    // Three corners around the set, so each leg needs a turn and the walk back to the first corner
    // is a leg of its own.
    waypoints({0, 0, 0}, {{6, 0, 0}, {0, 0, 8}, {-6, 0, 0}});
    const Ref<GameObject> zombie = spawn({0, 0, -3});
    const Ref<AIPatrol> patrol = zombie->getComponent<AIPatrol>();
    // Holds the index at the start and then each change of it, not one entry per frame. One full
    // round plus a step therefore reads 0, 1, 2, 0, 1.
    std::vector<int> visited{patrol->i};
    // 2400 frames, or 40 s, is the time allowed for at least four changes of waypoint.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        frames(1);
        if (patrol->i != visited.back()) visited.push_back(patrol->i);
    }
    ASSERT_GE(visited.size(), 5u);
    EXPECT_EQ(std::vector<int>(visited.begin(), visited.begin() + 5), (std::vector<int>{0, 1, 2, 0, 1}));
    const Ref<ZombieManager> manager = zombie->getComponent<ZombieManager>();
    EXPECT_EQ(manager->State, zombieState::Patrol);
    EXPECT_EQ(manager->_target, patrol->WayPoint);
    EXPECT_NEAR(manager->animator->getFloat("Movement"), 1.0f, 1e-3f);
    EXPECT_NEAR(manager->animator->getFloat("Walk Speed"), 2.0f, 1e-3f);
}

TEST_F(AIPatrolTest, WithOneWaypointWalksThereAndStaysAround) {
    const Ref<WayPointManager> set = waypoints({0, 0, 0}, {{5, 0, 5}});
    const Ref<GameObject> zombie = spawn({-5, 0, -5});
    const Ref<AIPatrol> patrol = zombie->getComponent<AIPatrol>();
    patrol->i = 7;  // outside the set: taken as 0
    frames(60 * 15);
    EXPECT_EQ(patrol->i, 0);
    EXPECT_EQ(patrol->WayPoint, set->wayPoints[0]);
    // The zombie starts about 14.1 units from the waypoint, so being within 2.5 after 15 s means
    // it walked there and did not wander off.
    EXPECT_LT(Vector3::distance(zombie->transform().position(), Vector3(5, 0, 5)), 2.5f);
}

}  // namespace
