// The main zombie's state machine: the distance rules, the choice of a waypoint set, turning, the
// root-motion hand-off to the navigation agent and pursuit.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/navigation/nav_mesh_agent.h"
#include "enemies/ZombiePresuit.h"
#include "tests/enemies/zombie_fixture.h"

using namespace engine;

namespace {

// Leaves the player where the arena puts it, at the origin; tests that need it out of reach move
// it themselves.
class ZombieManagerTest : public zombie_test::ZombieTest {};

TEST_F(ZombieManagerTest, DistanceToThePlayerPicksTheState) {
    struct Case {
        float distance;
        bool alerted;
        bool waypointSet;
        zombieState expected;
    };
    // Both limits include their edge: 40 pursues and 40.01 does not, 1.2 attacks and 1.21 does
    // not. Beyond 40 a waypoint set decides between Patrol and None, while an alerted zombie
    // pursues at any of the tested distances, with or without a set.
    const Case cases[] = {
        {40.0f, false, true, zombieState::presuit},  {40.01f, false, true, zombieState::Patrol},
        {40.01f, false, false, zombieState::None},   {1.21f, false, true, zombieState::presuit},
        {1.2f, false, true, zombieState::Attack},    {100.0f, true, true, zombieState::presuit},
        {100.0f, true, false, zombieState::presuit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << (c.alerted ? ", alerted" : "")
                                        << (c.waypointSet ? ", with a waypoint set" : ""));
        Ref<WayPointManager> set;
        if (c.waypointSet) set = waypoints({0, 0, -30}, {{0, 0, -30}});
        const Ref<GameObject> zombie = spawn({0, 0, c.distance});
        ASSERT_TRUE(zombie);
        const Ref<ZombieManager> manager = zombie->getComponent<ZombieManager>();
        // Set before the first frame, so the first choice of state already sees the alert.
        manager->health->gotHit = c.alerted;
        frames(1);
        EXPECT_EQ(manager->State, c.expected);
        EXPECT_FLOAT_EQ(manager->distance, c.distance);
        // Layer 1 carries the attack: its weight is full in the Attack state and zero in the
        // others.
        const float attackWeight = manager->animator->getLayerWeight(1);
        EXPECT_EQ(attackWeight, c.expected == zombieState::Attack ? 1.0f : 0.0f);
        destroy(zombie);
        // The set has to go too, or a later case that expects None would find it and patrol. The
        // reference is null in cases without a set.
        if (set) destroy(&set->gameObject());
        frames(1);
    }
}

TEST_F(ZombieManagerTest, NearestWaypointSetIsTakenAndTheLaterOneWinsATie) {
    player->transform().setPosition({0, 0, -100});
    // Both sets lie 5 units from the zombie, on opposite sides, so only their order can decide.
    // The third, at 20 units, must lose to either.
    const Ref<WayPointManager> earlier = waypoints({5, 0, 0}, {{5, 0, 0}}, "Earlier");
    const Ref<WayPointManager> later = waypoints({-5, 0, 0}, {{-5, 0, 0}}, "Later");
    waypoints({0, 0, 20}, {{0, 0, 20}}, "Far");
    const Ref<ZombieManager> manager = spawn({0, 0, 0})->getComponent<ZombieManager>();
    frames(1);
    EXPECT_EQ(manager->waypointManager, later);
    EXPECT_EQ(manager->State, zombieState::Patrol);
    EXPECT_TRUE(manager->SpwanPoint() == nullptr) << "a zombie with a set looks for none";
    (void)earlier;
}

TEST_F(ZombieManagerTest, EmptySetsAndSetsWithADestroyedWaypointCountAsNone) {
    player->transform().setPosition({0, 0, -100});
    // The unusable sets stand at 1 and 2 units, nearer than the good one at 10, so the zombie
    // reaches the good one only by passing over them.
    waypoints({1, 0, 0}, {}, "Empty");
    const Ref<WayPointManager> broken = waypoints({2, 0, 0}, {{2, 0, 0}, {3, 0, 0}}, "Broken");
    destroy(&broken->wayPoints[1]->gameObject());
    const Ref<WayPointManager> good = waypoints({10, 0, 0}, {{10, 0, 0}, {12, 0, 0}}, "Good");
    const Ref<ZombieManager> manager = spawn({0, 0, 0})->getComponent<ZombieManager>();
    const Ref<AIPatrol> patrol = manager->getComponent<AIPatrol>();
    frames(2);
    EXPECT_EQ(manager->waypointManager, good);
    EXPECT_EQ(manager->State, zombieState::Patrol);

    // Losing a waypoint of its own set sends the zombie looking again; with no set left it finds none
    // and patrols nowhere.
    const Vector3 target = patrol->WayPoint->position();
    // The waypoint destroyed is the second one, not the one being walked to, so the patrol's
    // current target still exists and its position can be compared below.
    destroy(&good->wayPoints[1]->gameObject());
    frames(2);
    EXPECT_FALSE(manager->waypointManager);
    EXPECT_EQ(patrol->WayPoint->position(), target);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(ZombieManagerTest, TurnsTowardTheSteeringTargetButNotTowardOneStraightBelow) {
    player->transform().setPosition({0, 0, -100});
    const Ref<GameObject> zombie = spawn({0, 0, 10}, 30.0f);
    const Ref<ZombieManager> manager = zombie->getComponent<ZombieManager>();
    frames(2);  // the agent has found its place on the mesh
    ASSERT_TRUE(manager->agent->isOnNavMesh());

    // Lifted above its place on the mesh, the zombie's next corner lies straight below it.
    zombie->transform().setPosition({0, 3, 10});
    frames(1);
    // The direction to a corner straight below has no horizontal part to turn toward, so the
    // zombie must keep its yaw of 30 degrees.
    EXPECT_QUAT_NEAR(zombie->transform().rotation(), Quaternion::euler(0, 30, 0), 0.01f);

    zombie->transform().setPosition({0, 0, 10});
    frames(2);
    ASSERT_TRUE(manager->agent->setDestination({-20, 0, 10}));
    const Quaternion before = zombie->transform().rotation();
    frames(1);
    // Turning runs at 150 degrees per second, which is 2.5 degrees in one frame at 60 frames per
    // second. The corner is about 120 degrees away, so the step is a full one and not cut short by
    // arriving.
    EXPECT_NEAR(Quaternion::angle(before, zombie->transform().rotation()), 150.0f / 60.0f, 0.01f);
    EXPECT_LT(manager->animator->getFloat("turn Speed"), 0.0f) << "the corner lies to its left";
}

TEST_F(ZombieManagerTest, RootMotionBecomesTheAgentsVelocityOnlyWhileTheAgentMoves) {
    player->transform().setPosition({0, 0, -100});
    const Ref<GameObject> zombie = spawn({0, 0, 0});
    const Ref<ZombieManager> manager = zombie->getComponent<ZombieManager>();
    // Set by hand because nothing else makes this zombie walk: the player is 100 units away and
    // there is no waypoint set, so it has no state that moves it.
    manager->animator->setFloat("Movement", 1);  // the walk, 1.5 units per second forward
    frames(2);

    // Without a path the agent stands: the animation's displacement is dropped.
    const Vector3 still = zombie->transform().position();
    frames(30);
    EXPECT_NEAR(zombie->transform().position().x, still.x, 1e-4f);
    EXPECT_NEAR(zombie->transform().position().z, still.z, 1e-4f);

    // The goal lies straight ahead of the zombie's spawn direction, so turning does not disturb
    // the speed measured below.
    ASSERT_TRUE(manager->agent->setDestination({0, 0, 20}));
    frames(30);
    const Vector3 v = manager->agent->velocity();
    EXPECT_NEAR(v.magnitude(), 1.5f, 1e-3f);
    EXPECT_VEC3_NEAR(v.normalized(), zombie->transform().forward(), 1e-3f);
    const float z = zombie->transform().position().z;
    frames(60);
    // 60 frames are one second, so the walk of 1.5 units per second must cover 1.5 units. This
    // checks the real movement, not just the velocity the agent reports.
    EXPECT_NEAR(zombie->transform().position().z - z, 1.5f, 0.05f);
}

TEST_F(ZombieManagerTest, PursuitFollowsThePlayerExceptDuringAnAttackStep) {
    const Ref<GameObject> zombie = spawn({0, 0, 20});
    const Ref<ZombieManager> manager = zombie->getComponent<ZombieManager>();
    frames(2);
    ASSERT_EQ(manager->State, zombieState::presuit);
    EXPECT_EQ(manager->_target, Ref<Transform>(&player->transform()));
    // Pursuit uses Movement 2, where a patrolling zombie uses 1.
    EXPECT_FLOAT_EQ(manager->animator->getFloat("Movement"), 2.0f);
    EXPECT_VEC3_NEAR(manager->agent->destination(), player->transform().position(), 0.2f);

    // Set by hand to stand for an attack step in progress, since at 20 units the zombie does not
    // attack by itself.
    manager->isAttacking = true;
    const Vector3 before = manager->agent->destination();
    // About 22.4 units from the zombie, still within the pursuit distance of 40. The state stays
    // the same, so only the attack flag can hold the old destination.
    player->transform().setPosition({10, 0, 0});
    frames(2);
    EXPECT_VEC3_NEAR(manager->agent->destination(), before, 1e-4f);
    manager->isAttacking = false;
    // One frame after the flag clears is enough for the destination to catch up with the player's
    // new place.
    frames(1);
    EXPECT_VEC3_NEAR(manager->agent->destination(), Vector3(10, 0, 0), 0.2f);
}

}  // namespace
