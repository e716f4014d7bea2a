// Navigation-mesh agents on meshes built from triangles: paths around obstacles, snapping, partial
// paths, velocity written from outside, and bad input.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/runtime/script_behaviour.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Collects triangles for one mesh build. Each box adds to the same two lists, so a floor and the
// walls on it are built together, and a later build() still includes the boxes added before it.
struct Geometry {
    std::vector<Vector3> vertices;
    std::vector<int> indices;

    // A solid box; every face is wound so that its normal points out of the box.
    void box(Vector3 centre, Vector3 size) {
        // The bits of i pick the corner: bit 0 is the x side, bit 1 the y side, bit 2 the z side.
        // Corner 5 (binary 101) is therefore +x, -y, +z.
        const Vector3 h = size * 0.5f;
        // Indices count from the first corner of this box, since earlier boxes already hold the
        // lower numbers.
        const int base = static_cast<int>(vertices.size());
        for (int i = 0; i < 8; ++i)
            vertices.push_back(centre + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
        // Each row goes round the rim of one face, so corners 0-1-2 and 0-2-3 of a row split it in
        // two without overlap. The direction round the rim doesn't matter, because the loop below
        // corrects the winding.
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& f : faces) {
            for (const auto& t : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
                const Vector3 a = vertices[size_t(base + t[0])], b = vertices[size_t(base + t[1])],
                              c = vertices[size_t(base + t[2])];
                const Vector3 n = Vector3::cross(b - a, c - a);
                // The vector from the box centre to the triangle's centre always leans outward, so
                // a negative dot product means the normal points in, and the last two corners are
                // swapped. On the top face, corners 2, 3, 7 give a normal along -y and are stored
                // as 2, 7, 3.
                const bool outward = Vector3::dot(n, (a + b + c) / 3.0f - centre) > 0;
                indices.insert(indices.end(), {base + t[0], outward ? base + t[1] : base + t[2],
                                               outward ? base + t[2] : base + t[1]});
            }
        }
    }
    void floor(float minX, float maxX, float minZ, float maxZ) {
        // The slab is 0.2 thick and centred at y = -0.1, which puts its walking surface exactly at
        // y = 0.
        box({(minX + maxX) * 0.5f, -0.1f, (minZ + maxZ) * 0.5f}, {maxX - minX, 0.2f, maxZ - minZ});
    }
    bool build() const { return NavMesh::buildFromTriangles(vertices, indices); }
};

// Positions on the mesh are compared across the ground: heights come from voxels a cell high.
Vector3 flat(Vector3 v) { return {v.x, 0, v.z}; }

// Moves as the main zombie does: the animation's root motion becomes the agent's velocity, and the
// script turns the body toward the agent's steering target.
class RootMotionWalker : public ScriptBehaviour {
    ENGINE_CLASS(RootMotionWalker, ScriptBehaviour)
public:
    Ref<NavMeshAgent> agent;
    Ref<Animator> animator;

protected:
    // Turning is taken from the agent here because update() sets the rotation itself; with both at
    // work they would compete for the same transform.
    void start() override {
        agent = getComponent<NavMeshAgent>();
        animator = getComponent<Animator>();
        agent->updateRotation = false;
    }
    void update() override {
        // Without a path the steering target is the agent's own position, so the direction can
        // shrink to nothing. The length check keeps such a vector out of lookRotation, which needs
        // a direction.
        Vector3 d = agent->steeringTarget() - transform().position();
        d.y = 0;
        if (d.magnitude() > 1e-5f)
            transform().setRotation(Quaternion::rotateTowards(transform().rotation(), Quaternion::lookRotation(d),
                                                              150.0f * Time::deltaTime()));
        // Walking ends half a unit before the destination, which is why the test using this script
        // accepts a final error of 0.6.
        animator->setFloat("Movement", agent->hasPath() && agent->remainingDistance() > 0.5f ? 1.0f : 0.0f);
    }
    // Root motion arrives as a distance per frame, so dividing by the frame time gives a velocity.
    // An agent at rest is left alone: it has to start moving by itself before the clip sets its
    // pace. The second check avoids dividing by zero.
    void onAnimatorMove() override {
        if (agent->velocity().magnitude() > 0 && Time::deltaTime() > 0)
            agent->setVelocity(animator->deltaPosition() / Time::deltaTime());
    }
};

class NavMeshAgentTest : public testing_support::EngineTest {
protected:
    // The object is placed before the agent is added, so the agent begins life at p.
    NavMeshAgent& agentAt(Vector3 p) {
        auto& go = GameObject::create("zombie");
        go.transform().setPosition(p);
        return go.addComponent<NavMeshAgent>();
    }
    // Steps until the agent stops moving or the frames run out; returns the frames used.
    int walk(NavMeshAgent& agent, int maxFrames, std::vector<Vector3>* trail = nullptr) {
        int n = 0;
        for (; n < maxFrames; ++n) {
            frames(1);
            if (trail) trail->push_back(agent.transform().position());
            // An agent starts from rest, so its low speed in the first frames must not count as
            // arrival; at least twelve frames run. A result equal to maxFrames means it never
            // settled.
            if (n > 10 && agent.velocity().magnitude() < 1e-4f) break;
        }
        return n;
    }
};

TEST_F(NavMeshAgentTest, AgentWalksAroundAnObstacleToItsDestination) {
    Geometry g;
    g.floor(-10, 10, -10, 10);
    // The wall covers x from -6 to 6 and z from -0.5 to 0.5, leaving four units of floor open at
    // either end.
    g.box({0, 1, 0}, {12, 2, 1});  // a wall across the straight line
    ASSERT_TRUE(g.build());
    NavMeshAgent& agent = agentAt({0, 0, -5});
    EXPECT_VEC3_NEAR(agent.steeringTarget(), Vector3(0, 0, -5), 1e-4f);  // no path yet

    ASSERT_TRUE(agent.setDestination({0, 0, 5}));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    const Vector3 corner = agent.steeringTarget();
    EXPECT_GT(std::fabs(corner.x), 6.0f);  // the first corner is at an end of the wall
    EXPECT_LT(std::fabs(corner.z), 1.5f);
    // The straight line is 10 long. Round an end of the wall it is about 7.5 + 1 + 7.5 = 16 even
    // before the agent's radius is added, so 12 clearly tells the two apart.
    EXPECT_GT(agent.remainingDistance(), 10.0f + 2.0f);

    std::vector<Vector3> trail;
    walk(agent, 1200, &trail);
    EXPECT_VEC3_NEAR(flat(agent.transform().position()), Vector3(0, 0, 5), 0.05f);
    EXPECT_LT(agent.remainingDistance(), 0.05f);
    // A point counts as inside the wall only when both x and z lie within its footprint; passing
    // beside an end is allowed.
    for (const Vector3& p : trail) EXPECT_FALSE(std::fabs(p.x) < 6.0f && std::fabs(p.z) < 0.5f) << p;
    // It moved no faster than its speed.
    for (size_t i = 1; i < trail.size(); ++i)
        EXPECT_LE(Vector3::distance(flat(trail[i]), flat(trail[i - 1])), agent.speed / 60.0f + 1e-4f);
}

TEST_F(NavMeshAgentTest, TheSameDestinationSetEveryFrameWalksTheSamePathAsSetOnce) {
    Geometry g;
    g.floor(-10, 10, -10, 10);
    g.box({0, 1, 0}, {12, 2, 1});
    ASSERT_TRUE(g.build());
    NavMeshAgent& once = agentAt({0, 0, -5});
    NavMeshAgent& everyFrame = agentAt({0, 0, -5});
    ASSERT_TRUE(once.setDestination({0, 0, 5}));
    for (int f = 0; f < 600; ++f) {
        // Setting an unchanged destination must not restart the path or cost any speed. The
        // comparisons below are exact, so a tiny drift fails, as would two agents on one spot
        // pushing each other apart.
        ASSERT_TRUE(everyFrame.setDestination({0, 0, 5}));
        frames(1);
        ASSERT_EQ(once.transform().position(), everyFrame.transform().position()) << "frame " << f;
        ASSERT_EQ(once.steeringTarget(), everyFrame.steeringTarget()) << "frame " << f;
    }
    EXPECT_VEC3_NEAR(flat(everyFrame.transform().position()), Vector3(0, 0, 5), 0.05f);
}

TEST_F(NavMeshAgentTest, RootMotionDrivesAnAgentAroundAnObstacle) {
    Geometry g;
    g.floor(-10, 10, -10, 10);
    g.box({0, 1, 0}, {12, 2, 1});
    ASSERT_TRUE(g.build());
    auto& go = GameObject::create("zombie");
    go.transform().setPosition({0, 0, -5});
    auto& animator = go.addComponent<Animator>();
    // Movement is only ever 0 or 1, so the threshold of 0.5 separates the states cleanly. Walk
    // moves the body 1.5 units per second along its own forward axis, which means the path is
    // followed only if the script turns it.
    animator.controller = AnimatorController::fromJsonText(R"({
        "parameters": [{"name": "Movement", "type": "float"}],
        "layers": [{"name": "Base", "states": [
            {"name": "Idle", "length": 1, "loop": true},
            {"name": "Walk", "length": 1, "loop": true, "rootMotion": {"velocity": [0, 0, 1.5]}}],
          "transitions": [
            {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Movement", "mode": "greater", "threshold": 0.5}], "duration": 0.2},
            {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Movement", "mode": "less", "threshold": 0.5}], "duration": 0.2}]}]
    })");
    auto& agent = go.addComponent<NavMeshAgent>();
    go.addComponent<RootMotionWalker>();
    frames(1);
    ASSERT_TRUE(agent.setDestination({0, 0, 5}));

    float fastest = 0;
    Vector3 last = go.transform().position();
    for (int i = 0; i < 1500; ++i) {
        frames(1);
        const Vector3 p = go.transform().position();
        EXPECT_FALSE(std::fabs(p.x) < 6.0f && std::fabs(p.z) < 0.5f) << p;
        // Distance per frame times 60 frames per second gives units per second.
        fastest = std::max(fastest, Vector3::distance(flat(p), flat(last)) * 60.0f);
        last = p;
    }
    EXPECT_VEC3_NEAR(flat(go.transform().position()), Vector3(0, 0, 5), 0.6f);
    EXPECT_NEAR(fastest, 1.5f, 0.05f);  // the clip's pace, not the agent's speed of 3.5
}

TEST_F(NavMeshAgentTest, DestinationOffTheMeshSnapsAndUnreachableGivesAPartialPath) {
    Geometry g;
    g.floor(-10, 10, -10, 0);
    g.floor(-10, 10, 3, 10);  // across a gap the agent cannot cross
    ASSERT_TRUE(g.build());
    NavMeshAgent& agent = agentAt({0, 0, -5});

    // The point lies 20 units past the floor's edge, yet the call succeeds, and the path to the
    // snapped point counts as complete.
    ASSERT_TRUE(agent.setDestination({30, 0, -5}));
    EXPECT_NEAR(agent.destination().x, 9.5f, 0.3f);  // the mesh's edge, inset by the agent radius
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);

    ASSERT_TRUE(agent.setDestination({0, 0, 8}));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
    const int used = walk(agent, 600);
    // Fewer than 600 frames shows that the agent came to rest at the end of its partial path
    // rather than pushing on toward the gap.
    EXPECT_LT(used, 600);
    EXPECT_NEAR(agent.transform().position().z, -0.5f, 0.3f);  // as close as the first floor allows
    EXPECT_NEAR(agent.transform().position().x, 0.0f, 0.3f);
}

TEST_F(NavMeshAgentTest, WrittenVelocityDrivesTheAgentAndUpdateSwitchesHold) {
    Geometry g;
    g.floor(-10, 10, -10, 10);
    ASSERT_TRUE(g.build());
    NavMeshAgent& agent = agentAt({0, 0, 0});
    agent.updateRotation = false;
    ASSERT_TRUE(agent.setDestination({0, 0, 8}));
    frames(1);
    EXPECT_GT(agent.desiredVelocity().z, 0.0f);

    // Root motion writes the velocity each frame; the agent moves by exactly that.
    for (int i = 0; i < 30; ++i) {
        agent.setVelocity({0, 0, 1.5f});
        frames(1);
    }
    // The single frame before the loop starts from rest: it gains acceleration / 60 of speed and
    // covers 1/60 of that, hence acceleration / 3600. The 30 written frames add 1.5 * 30 / 60 =
    // 0.75.
    EXPECT_NEAR(agent.transform().position().z, agent.acceleration / 3600.0f + 1.5f * 30 / 60.0f, 1e-3f);
    EXPECT_QUAT_NEAR(agent.transform().rotation(), Quaternion::identity(), 1e-3f);

    agent.updatePosition = false;
    const Vector3 before = agent.transform().position();
    // The agent keeps simulating while the transform stays put; the progress shows only in
    // nextPosition().
    frames(30);
    EXPECT_VEC3_NEAR(agent.transform().position(), before, 1e-6f);
    EXPECT_GT(agent.nextPosition().z, before.z + 0.5f);

    agent.updatePosition = true;
    agent.updateRotation = true;
    // With the path dropped the agent slows to rest, so the next destination can be set level with
    // it on z. That makes the new heading exactly +x, a yaw of 90 degrees.
    agent.resetPath();
    walk(agent, 400);
    EXPECT_VEC3_NEAR(agent.transform().position(), agent.nextPosition(), 1e-6f);
    ASSERT_TRUE(agent.setDestination({8, 0, agent.nextPosition().z}));
    // The turn takes 90 / 120 = 0.75 seconds, or 45 frames, leaving 15 to spare.
    frames(60);  // a quarter turn at 120 degrees per second, then straight on
    EXPECT_NEAR(agent.transform().eulerAngles().y, 90.0f, 0.5f);
}

TEST_F(NavMeshAgentTest, StoppingDistanceAndSwitchingOffAndOn) {
    Geometry g;
    g.floor(-10, 10, -10, 10);
    ASSERT_TRUE(g.build());
    NavMeshAgent& agent = agentAt({0, 0, -8});
    agent.stoppingDistance = 2;
    ASSERT_TRUE(agent.setDestination({0, 0, 4}));
    walk(agent, 600);
    EXPECT_NEAR(agent.transform().position().z, 2.0f, 0.05f);
    // The remaining distance is measured to the destination at z = 4, not to the place where the
    // agent halts.
    EXPECT_NEAR(agent.remainingDistance(), 2.0f, 0.05f);

    agent.setEnabled(false);
    EXPECT_FALSE(agent.hasPath());
    // Disabling drops the path, and a destination given meanwhile is refused with the warning
    // counted at the end of the test.
    EXPECT_FALSE(agent.setDestination({0, 0, -8}));
    frames(5);
    agent.setEnabled(true);
    agent.stoppingDistance = 0;
    // No frame runs after enabling, so the agent has to be ready for a destination at once.
    ASSERT_TRUE(agent.setDestination({3, 0, -4}));
    walk(agent, 600);
    EXPECT_VEC3_NEAR(flat(agent.transform().position()), Vector3(3, 0, -4), 0.05f);
    EXPECT_EQ(log.count("needs an enabled agent"), 1);
}

TEST_F(NavMeshAgentTest, BadDestinationsWarnAndChangeNothing) {
    // This agent exists before any mesh is built, so its request must fail with a warning.
    NavMeshAgent& early = agentAt({0, 0, 0});
    EXPECT_FALSE(early.setDestination({1, 0, 1}));
    EXPECT_TRUE(log.contains("no navigation mesh"));

    Geometry g;
    g.floor(-10, 10, -10, 10);
    ASSERT_TRUE(g.build());
    NavMeshAgent& agent = agentAt({0, 0, 0});
    ASSERT_TRUE(agent.setDestination({4, 0, 0}));
    const Vector3 before = agent.destination();
    for (float bad : {NAN, INFINITY}) {
        EXPECT_FALSE(agent.setDestination({bad, 0, 0}));
        EXPECT_VEC3_NEAR(agent.destination(), before, 0);
    }
    // Two bad values were passed but the warning appears once, so a script repeating the mistake
    // each frame doesn't flood the log.
    EXPECT_EQ(log.count("not finite"), 1);
    agent.setVelocity({NAN, 0, 0});
    frames(1);
    EXPECT_TRUE(agent.velocity().isFinite());

    // A new mesh: agents find their place again and keep their destination.
    g.box({2, 1, 0}, {1, 2, 6});
    ASSERT_TRUE(g.build());
    walk(agent, 600);
    EXPECT_VEC3_NEAR(flat(agent.transform().position()), Vector3(4, 0, 0), 0.05f);

    // Forty units beyond the floor's corner on both axes is too far to snap, so the object must
    // stay exactly where it was put.
    NavMeshAgent& lost = agentAt({50, 0, 50});
    frames(2);
    EXPECT_FALSE(lost.isOnNavMesh());
    EXPECT_VEC3_NEAR(lost.transform().position(), Vector3(50, 0, 50), 0);
    EXPECT_TRUE(log.contains("not close enough to the navigation mesh"));
}

}  // namespace
