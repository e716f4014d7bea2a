// Ray casts, sphere casts and overlaps.

#include "engine/physics/physics.h"

#include <cmath>

#include "engine/core/layers.h"
#include "engine/physics/character_controller.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using namespace engine;
using physics_test::PhysicsTest;

// Runs ray casts, sphere casts and overlap checks against colliders placed by the fixture and
// compares hits with distances worked out by hand. Many tests query straight after creating,
// moving or switching a collider, with no step between, so the queries have to see the current
// state by themselves. Frames are run where a deferred destroy, a changed hierarchy or repeated
// warnings are the point. Colliders of a test share one world, so loops destroy their target
// before the next case.
class Queries : public PhysicsTest {};

TEST_F(Queries, RaycastReportsClosestHitOfEachShape) {
    struct Case {
        const char* what;
        std::function<Collider&()> make;
        Vector3 origin, direction;
        float distance;
        Vector3 point, normal;
    };
    // Distances are in world units whatever the length of the direction: the sphere row passes (0,
    // 2, 0) and still expects 3 - 1 = 2.
    const std::vector<Case> cases = {
        {"box face", [&]() -> Collider& { return box("target", {0, 0, 5}, {2, 2, 2}); }, {0, 0, 0}, {0, 0, 1}, 4, {0, 0, 4}, {0, 0, -1}},
        {"rotated box", [&]() -> Collider& {
             auto& b = box("target", {5, 0, 0}, {2, 2, 2});
             // The face's plane lies 1 from the centre along a normal 30 degrees off the ray, so
             // the ray meets it 1 / cos 30 = 1.155 before the centre, at x = 3.845. That is 0.577
             // off the middle of the face, within its half width of 1.
             b.transform().setRotation(Quaternion::euler(0, 30, 0));
             return b;
         }, {0, 0, 0}, {1, 0, 0}, 5 - 1 / std::cos(30 * mathf::Deg2Rad), {5 - 1 / std::cos(30 * mathf::Deg2Rad), 0, 0},
         Quaternion::euler(0, 30, 0) * Vector3(-1, 0, 0)},
        {"sphere", [&]() -> Collider& { return sphere("target", {0, 3, 0}, 1); }, {0, 0, 0}, {0, 2, 0}, 2, {0, 2, 0}, {0, -1, 0}},
        {"capsule side", [&]() -> Collider& {
             auto& c = object("target", {0, 0, 4}).addComponent<CapsuleCollider>();
             c.setRadius(0.5f);
             c.setHeight(3);
             // Direction 0 lays the capsule along x. Height 3 includes the caps, so the straight
             // part runs 1.5 - 0.5 = 1 to each side, and the ray at x = 1 meets its very end, at 4
             // - 0.5 = 3.5.
             c.setDirection(0);
             return c;
         }, {1, 0, 0}, {0, 0, 1}, 3.5f, {1, 0, 3.5f}, {0, 0, -1}},
        {"capsule cap", [&]() -> Collider& {
             auto& c = object("target", {0, 0, 4}).addComponent<CapsuleCollider>();
             c.setHeight(3);
             // Direction 2 points the capsule along z, at the ray. The cap's tip is half the
             // height from the centre: 4 - 1.5 = 2.5.
             c.setDirection(2);
             return c;
         }, {0, 0, 0}, {0, 0, 1}, 2.5f, {0, 0, 2.5f}, {0, 0, -1}},
        {"scaled box", [&]() -> Collider& {
             auto& b = box("target", {0, 0, 10});
             // Scale 4 turns the unit depth into 4, so the near face is at 10 - 2 = 8.
             b.transform().setLocalScale({1, 1, 4});
             return b;
         }, {0, 0, 0}, {0, 0, 1}, 8, {0, 0, 8}, {0, 0, -1}},
        {"centre offset", [&]() -> Collider& {
             auto& b = box("target", {0, 0, 10});
             // The offset is in local units and scales with the object: -2 * 2 puts the centre at
             // z = 6, and the half size of 1 puts the near face at 5.
             b.setCenter({0, 0, -2});
             b.transform().setLocalScale({2, 2, 2});
             return b;
         }, {0, 0, 0}, {0, 0, 1}, 5, {0, 0, 5}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Collider& target = c.make();
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(c.origin, c.direction, hit));
        EXPECT_EQ(hit.collider, &target);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_VEC3_NEAR(hit.point, c.point, 1e-4f);
        EXPECT_VEC3_NEAR(hit.normal, c.normal, 1e-4f);
        EXPECT_EQ(hit.gameObject(), &target.gameObject());
        // With the limit 0.01 short of the surface the same ray must miss, which shows that the
        // maximum distance is measured like the reported one.
        EXPECT_FALSE(Physics::raycast(c.origin, c.direction, c.distance - 0.01f));
        // Several targets lie on the same axis, so one left behind could block the ray of a later
        // case.
        destroyImmediate(&target.gameObject());
    }
}

TEST_F(Queries, DegenerateRaysHitNothing) {
    // The wall's near face at z = 4.5 stands in the way of a good ray along +z, so each miss below
    // comes from the bad argument and not from an empty world.
    box("wall", {0, 0, 5}, {10, 10, 1});
    const float nan = std::nanf("");
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 0.0f));
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, -3.0f));
    EXPECT_FALSE(Physics::raycast({nan, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, nan, 1}));
    RaycastHit hit;
    // A radius of zero is refused and does not turn the cast into a plain ray, which would hit the
    // wall.
    EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0.0f, {0, 0, 1}, hit));
    // The centre lies inside the wall, so just the negative radius can make this false.
    EXPECT_FALSE(Physics::checkSphere({0, 0, 5}, -1.0f));
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 3}));  // not normalised
}

TEST_F(Queries, RayStartingInsideAColliderPassesThroughIt) {
    box("room", {0, 0, 0}, {4, 4, 4});
    auto& far = box("far", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &far);
    // Neither the entry nor the exit side of the room counts, so the list holds the far box alone.
    EXPECT_EQ(Physics::raycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
}

TEST_F(Queries, LayerMaskAndTriggerRuleFilterHits) {
    auto& near = box("near", {0, 0, 2});
    near.gameObject().setLayer(8);
    auto& trigger = box("trigger", {0, 0, 4});
    trigger.setTrigger(true);
    auto& wall = box("wall", {0, 0, 6});

    // Gives the closest collider that passes both filters, or null. The three boxes stand in line
    // at z = 2, 4 and 6, so the answer tells which of them were filtered out.
    auto first = [](LayerMask mask, QueryTriggerInteraction q) -> Collider* {
        RaycastHit hit;
        return Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, mask, q) ? hit.collider.get() : nullptr;
    };
    const int notEight = ~(1 << 8);
    EXPECT_EQ(first(Physics::AllLayers, QueryTriggerInteraction::UseGlobal), &near);
    EXPECT_EQ(first(notEight, QueryTriggerInteraction::UseGlobal), &trigger);  // triggers are hit by default
    EXPECT_EQ(first(notEight, QueryTriggerInteraction::Ignore), &wall);
    EXPECT_EQ(first(1 << 8, QueryTriggerInteraction::UseGlobal), &near);
    // Asking for triggers does not get round the mask: an empty mask hits nothing.
    EXPECT_EQ(first(0, QueryTriggerInteraction::Collide), nullptr);
    // The global switch decides for UseGlobal alone; a query that names Collide still gets the
    // trigger.
    Physics::setQueriesHitTriggers(false);
    EXPECT_EQ(first(notEight, QueryTriggerInteraction::UseGlobal), &wall);
    EXPECT_EQ(first(notEight, QueryTriggerInteraction::Collide), &trigger);

    // The default mask leaves out "Ignore Raycast".
    wall.gameObject().setLayer(Physics::IgnoreRaycastLayer);
    // The mask drops the near box and Ignore drops the trigger, so the wall is the one candidate
    // left, and its new layer takes it out too.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, notEight & Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
}

TEST_F(Queries, RaycastAllListsEachColliderNearestFirst) {
    // Made in the order far, near, middle, so that a list in creation order would fail the checks
    // below.
    auto& c = box("c", {0, 0, 9});
    auto& a = box("a", {0, 0, 3});
    auto& b = sphere("b", {0, 0, 6}, 0.5f);
    const auto hits = Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 20);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, &a);
    EXPECT_EQ(hits[1].collider, &b);
    EXPECT_EQ(hits[2].collider, &c);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-4f);
    // The surfaces are at 2.5, 5.5 and 8.5, so a limit of 7 leaves out the last.
    EXPECT_EQ(Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 7).size(), 2u);
}

TEST_F(Queries, SphereCastReportsTravelAndContactPoint) {
    auto& b = box("box", {0, 0, 0}, {2, 2, 2});
    RaycastHit hit;
    // Face.
    ASSERT_TRUE(Physics::sphereCast({0, 0, -5}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &b);
    // The distance is how far the centre travels: it stops at z = -1.5, one radius before the face
    // at -1, while the hit point lies on the face.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    EXPECT_VEC3_NEAR(hit.point, Vector3(0, 0, -1), 1e-4f);
    EXPECT_VEC3_NEAR(hit.normal, Vector3(0, 0, -1), 1e-4f);
    // A vertical edge: the sphere passes 0.3 beside the face and meets the rounded edge.
    ASSERT_TRUE(Physics::sphereCast({1.3f, 0, -5}, 0.5f, {0, 0, 1}, hit));
    // The centre line is 0.3 outside the edge, so contact comes when the centre is sqrt(0.5² -
    // 0.3²) = 0.4 before it, at z = -1.4. The normal runs from the edge to the centre: (0.3, 0,
    // -0.4) / 0.5.
    EXPECT_NEAR(hit.distance, 3.6f, 1e-4f);
    EXPECT_VEC3_NEAR(hit.point, Vector3(1, 0, -1), 1e-4f);
    EXPECT_VEC3_NEAR(hit.normal, Vector3(0.6f, 0, -0.8f), 1e-4f);
    // Just clear of the edge.
    EXPECT_FALSE(Physics::sphereCast({1.51f, 0, -5}, 0.5f, {0, 0, 1}, hit));
    // Against a sphere and a capsule.
    auto& s = sphere("ball", {10, 0, 0}, 1);
    ASSERT_TRUE(Physics::sphereCast({10, 5, 0}, 0.5f, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &s);
    // The centre stops at y = 1 + 0.5 = 1.5, after travelling 3.5 from 5.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    EXPECT_VEC3_NEAR(hit.point, Vector3(10, 1, 0), 1e-4f);
}

TEST_F(Queries, SphereCastSkipsCollidersOverlappingItsStart) {
    box("around", {0, 0, 0}, {2, 2, 2});
    auto& ahead = box("ahead", {0, 0, 5});
    RaycastHit hit;
    // The start point is outside the first box, whose face is at z = 1, but only 0.2 away, less
    // than the radius. Overlap of the whole sphere counts here, not just of its centre.
    ASSERT_TRUE(Physics::sphereCast({0, 0, 1.2f}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &ahead);
}

TEST_F(Queries, OverlapSphereListsCollidersInCreationOrder) {
    auto& a = box("a", {2, 0, 0});
    auto& b = sphere("b", {0, 2, 0}, 0.5f);
    auto& c = box("c", {-1.9f, 0, 0});
    auto& far = box("far", {5, 0, 0});
    c.gameObject().setLayer(3);
    // The nearest points are 1.5, 1.5 and 1.4 away, and the far box starts at 4.5. The third
    // collider is the closest and still comes last, since the list is not sorted by distance.
    const auto all = Physics::overlapSphere({0, 0, 0}, 1.6f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], &a);
    EXPECT_EQ(all[1], &b);
    EXPECT_EQ(all[2], &c);
    EXPECT_EQ(Physics::overlapSphere({0, 0, 0}, 1.6f, 1 << 3).size(), 1u);
    EXPECT_TRUE(Physics::checkSphere({0, 0, 0}, 1.5f));  // touching counts
    EXPECT_FALSE(Physics::checkSphere({0, 0, 0}, 1.3f));
    // Against the box's corner, not its bounds: the corner is sqrt(3)/2 from the box centre.
    EXPECT_FALSE(Physics::checkSphere(far.transform().position() + Vector3(0.9f, 0.9f, 0.9f), 0.6f));
    // The query centre is 0.9 * sqrt(3) = 1.559 from the box centre and the corner 0.866, which
    // leaves 0.693: more than the 0.6 that misses, less than the 0.7 that hits.
    EXPECT_TRUE(Physics::checkSphere(far.transform().position() + Vector3(0.9f, 0.9f, 0.9f), 0.7f));
}

TEST_F(Queries, OnlyCollidersInTheWorldAreHit) {
    auto& b = box("wall", {0, 0, 5});
    auto hits = [] { return Physics::raycast({0, 0, 0}, {0, 0, 1}); };
    ASSERT_TRUE(hits());
    b.setEnabled(false);
    // No frame runs between the switch and the query: enabling and activating take effect at once.
    EXPECT_FALSE(hits());
    EXPECT_FALSE(b.isInWorld());
    b.setEnabled(true);
    EXPECT_TRUE(hits());
    b.gameObject().setActive(false);
    EXPECT_FALSE(hits());
    b.gameObject().setActive(true);
    EXPECT_TRUE(hits());
    destroy(&b);
    // Plain destroy is deferred, so the collider is gone after the next frame.
    frames(1);
    EXPECT_FALSE(hits());
}

TEST_F(Queries, CollidersFollowTheirTransform) {
    auto& b = box("mover", {0, 0, 5});
    b.transform().setPosition({0, 10, 5});
    // The query follows the move without a step in between.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::raycast({0, 10, 0}, {0, 0, 1}));
    // A parent's scale and the next fixed step.
    auto& parent = object("parent", {0, 20, 0});
    b.transform().setParent(&parent.transform(), false);
    b.transform().setLocalPosition({0, 0, 5});
    parent.transform().setLocalScale({3, 3, 3});
    frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 20, 0}, {0, 0, 1}, hit));
    // The parent's scale of 3 applies to the local offset and to the box: the centre is at z = 5 *
    // 3 = 15 and the half depth is 1.5.
    EXPECT_NEAR(hit.distance, 15 - 1.5f, 1e-4f);
    EXPECT_VEC3_NEAR(b.bounds().size(), Vector3(3, 3, 3), 1e-4f);
    // A move further up the hierarchy, after the world caught up, reaches it as well.
    auto& grand = object("grand", {0, 0, 0});
    parent.transform().setParent(&grand.transform());
    frames(1);
    // This moves neither the collider nor its parent directly, yet lifts the box from y = 20 to
    // 50, and the very next query has to know.
    grand.transform().setPosition({0, 30, 0});
    EXPECT_FALSE(Physics::raycast({0, 20, 0}, {0, 0, 1}));
    ASSERT_TRUE(Physics::raycast({0, 50, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 15 - 1.5f, 1e-4f);
}

TEST_F(Queries, InfiniteRayReachesDistantColliders) {
    auto& far = box("far", {0, 0, 5000});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &far);
    // The tolerance is wider than elsewhere because floats near 5000 are about 0.0005 apart, too
    // coarse for 1e-4.
    EXPECT_NEAR(hit.distance, 4999.5f, 1e-2f);
}

TEST_F(Queries, BadShapesWarnOnceAndTakePartInNothing) {
    struct Case {
        const char* what;
        std::function<void(BoxCollider&)> spoil;
    };
    const float nan = std::nanf("");
    const std::vector<Case> cases = {
        {"zero size", [](BoxCollider& b) { b.setSize({1, 0, 1}); }},
        {"negative size", [](BoxCollider& b) { b.setSize({-1, 1, 1}); }},
        {"zero scale", [](BoxCollider& b) { b.transform().setLocalScale({1, 1, 0}); }},
        {"NaN position", [nan](BoxCollider& b) { b.transform().setPosition({nan, 0, 5}); }},
    };
    // Stands behind the spoiled box on the same ray, so hitting it proves that the ray went
    // through the bad one.
    auto& healthy = box("healthy", {0, 0, 9});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count below is for this case alone, so warnings of the case before must go.
        log.clear();
        auto& b = box("bad", {0, 0, 5});
        c.spoil(b);
        // The second step would bring a second warning if the bad shape were reported each time it
        // is looked at.
        frames(2);
        EXPECT_FALSE(b.isInWorld());
        EXPECT_EQ(log.count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.contains("takes part in no physics"));
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.collider, &healthy);
        destroyImmediate(&b.gameObject());
    }
    // Fixing the shape brings the collider back.
    auto& b = box("fixed", {0, 0, 5}, {1, 0, 1});
    EXPECT_FALSE(b.isInWorld());
    // The collider returns as soon as the size is valid, without waiting for a step.
    b.setSize({1, 1, 1});
    EXPECT_TRUE(b.isInWorld());
}

}  // namespace
