// Animators and navigation agents at the scale of a busy level: 1,000 animators with three layers
// whose scripts write parameters every frame, and 200 agents chasing moving destinations across a
// 100 x 100 unit level with obstacles.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/script_behaviour.h"

namespace {

using namespace engine;

// Driver depends on this text: the parameter names, the event function names and the layer order,
// since it addresses "Get Hit" as layer 2. That layer starts at weight 0 and Driver raises it.
// Attack and hit states return to "None" by exit time, not by a parameter.
constexpr const char* kController = R"({
  "parameters": [
    {"name": "Movement", "type": "float"}, {"name": "turn Speed", "type": "float"},
    {"name": "attack", "type": "int"}, {"name": "Get Hit", "type": "int"}, {"name": "Die", "type": "trigger"}
  ],
  "bodyParts": {"body": [0, 1, 0], "leftHand": [-0.4, 1.2, 0], "rightHand": [0.4, 1.2, 0]},
  "layers": [
    {"name": "Locomotion", "states": [
        {"name": "Idle", "length": 1.5, "loop": true},
        {"name": "Walk", "length": 1.1, "loop": true, "rootMotion": {"velocity": [0, 0, 1.4]}},
        {"name": "Run", "length": 0.7, "loop": true, "rootMotion": {"velocity": [0, 0, 4], "turnRate": 5}}],
     "transitions": [
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Movement", "mode": "greater", "threshold": 0.5}], "duration": 0.2},
        {"from": "Walk", "to": "Run", "conditions": [{"parameter": "Movement", "mode": "greater", "threshold": 1.5}], "duration": 0.2},
        {"from": "Run", "to": "Walk", "conditions": [{"parameter": "Movement", "mode": "less", "threshold": 1.5}], "duration": 0.2},
        {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Movement", "mode": "less", "threshold": 0.5}], "duration": 0.2}]},
    {"name": "Attack", "weight": 1, "ikPass": true, "states": [
        {"name": "None", "length": 1, "loop": true},
        {"name": "Attack1", "length": 0.9, "events": [{"time": 0.3, "function": "enableHitBox"}, {"time": 0.6, "function": "denableHitBox"}]},
        {"name": "Attack2", "length": 1.1, "events": [{"time": 0.3, "function": "enableHitBox"}, {"time": 0.6, "function": "denableHitBox"}]}],
     "transitions": [
        {"from": "any", "to": "Attack1", "conditions": [{"parameter": "attack", "mode": "equals", "threshold": 1}], "duration": 0.1},
        {"from": "any", "to": "Attack2", "conditions": [{"parameter": "attack", "mode": "equals", "threshold": 2}], "duration": 0.1},
        {"from": "Attack1", "to": "None", "exitTime": 1, "duration": 0.1},
        {"from": "Attack2", "to": "None", "exitTime": 1, "duration": 0.1}]},
    {"name": "Get Hit", "weight": 0, "states": [
        {"name": "None", "length": 1, "loop": true}, {"name": "Hit", "length": 0.7}],
     "transitions": [
        {"from": "None", "to": "Hit", "conditions": [{"parameter": "Get Hit", "mode": "greater", "threshold": 0}], "duration": 0.05},
        {"from": "Hit", "to": "None", "exitTime": 1, "duration": 0.05}]}
  ]
})";

// Writes parameters as the zombie scripts do: a damped locomotion float every frame, an attack now and
// then, and the inverse-kinematics goals when asked.
class Driver : public ScriptBehaviour {
    ENGINE_CLASS(Driver, ScriptBehaviour)
public:
    Ref<Animator> animator;
    // Shifts this driver's frame count, so that the animators do not all change state in the same
    // frame.
    int phase = 0;
    // Up at 0.3 and down at 0.6 of an attack's events, so it is back at its old value once both
    // have fired.
    int hitBoxes = 0;
    void enableHitBox() { ++hitBoxes; }
    void denableHitBox() { --hitBoxes; }
    ENGINE_METHODS(enableHitBox, denableHitBox)

protected:
    void update() override {
        const int f = Time::frameCount() + phase;
        // The target steps through 0, 1 and 2, 120 frames each, either side of the thresholds 0.5
        // and 1.5: at f = 250 it is 2, which leads to Run. The drop from 2 to 0 passes through
        // Walk, as Run has no transition to Idle.
        animator->setFloat("Movement", static_cast<float>((f / 120) % 3), 0.06f, Time::deltaTime());
        animator->setFloat("turn Speed", std::sin(static_cast<float>(f) * 0.01f), 0.1f, Time::deltaTime());
        // Non-zero for the first 5 of every 200 frames, with the two attacks in turn: f = 0 gives
        // 1, f = 200 gives 2, f = 400 gives 1 again. The 0 in between matches neither "any"
        // transition.
        animator->setInteger("attack", (f % 200) < 5 ? 1 + (f / 200) % 2 : 0);
        animator->setInteger("Get Hit", (f % 300) < 3 ? 1 : 0);
        // The weight stays up for 40 frames although the parameter is set for only 3, so the hit
        // state has time to show.
        animator->setLayerWeight(2, (f % 300) < 40 ? 1.0f : 0.0f);
    }
    void onAnimatorIK(int) override {
        animator->setIKPositionWeight(AvatarIKGoal::LeftHand, 1);
        // The offset is along the world axes; it does not turn with the object.
        animator->setIKPosition(AvatarIKGoal::LeftHand, transform().position() + Vector3(0, 1, 0.5f));
        animator->setLookAtWeight(0.5f);
    }
};

void makeAnimators(int count) {
    Ref<AnimatorController> controller = AnimatorController::fromJsonText(kController, "bench");
    for (int i = 0; i < count; ++i) {
        auto& go = GameObject::create("zombie");
        // Rows of 40, two units apart: number 41 stands at x = 2, z = 2.
        go.transform().setPosition({static_cast<float>(i % 40) * 2.0f, 0, static_cast<float>(i / 40) * 2.0f});
        auto& a = go.addComponent<Animator>();
        a.controller = controller;
        auto& d = go.addComponent<Driver>();
        d.animator = a;
        // Since 7 and 200 share no factor, 1,000 animators spread evenly over the 200-frame attack
        // cycle, and 25 of them have a non-zero attack in any frame.
        d.phase = i * 7;
    }
}

// A 100 x 100 floor with a 5 x 5 grid of 4 x 4 pillars.
void buildLevel() {
    std::vector<Vector3> v;
    std::vector<int> idx;
    // Appends a box's 8 corners and 12 triangles to the shared buffers.
    auto box = [&](Vector3 c, Vector3 size) {
        const Vector3 h = size * 0.5f;
        // Read before the corners go in, as the face indices below are relative to it; the second
        // box starts at 8.
        const int base = static_cast<int>(v.size());
        // Bits 0, 1 and 2 of i choose the positive side in x, y and z: corner 5 is (+x, -y, +z).
        for (int i = 0; i < 8; ++i) v.push_back(c + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
        // Each row goes round a face's edge, so the two triangles 0-1-2 and 0-2-3 of it cover the
        // face.
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& f : faces)
            for (const auto& t : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
                const Vector3 a = v[size_t(base + t[0])], b = v[size_t(base + t[1])], cc = v[size_t(base + t[2])];
                // Compares the triangle's normal with the direction from the box's centre to the
                // triangle. If they disagree, the last two indices are swapped, so the winding in
                // the table does not matter.
                const bool out = Vector3::dot(Vector3::cross(b - a, cc - a), (a + b + cc) / 3.0f - c) > 0;
                idx.insert(idx.end(), {base + t[0], base + (out ? t[1] : t[2]), base + (out ? t[2] : t[1])});
            }
    };
    // The slab's top lies at y = 0, the height at which agents and destinations are placed.
    box({0, -0.1f, 0}, {100, 0.2f, 100});
    // Pillar centres run from -40 to 40 in steps of 20, with their feet at y = 0. With the floor
    // that makes 26 boxes, or 312 triangles.
    for (int x = 0; x < 5; ++x)
        for (int z = 0; z < 5; ++z) box({-40.0f + 20.0f * x, 1.5f, -40.0f + 20.0f * z}, {4, 3, 4});
    NavMesh::buildFromTriangles(v, idx);
}

// Agents chase one of ten targets that circle the level, setting their destination every frame.
class Chaser : public ScriptBehaviour {
    ENGINE_CLASS(Chaser, ScriptBehaviour)
public:
    Ref<NavMeshAgent> agent;
    int target = 0;

protected:
    void update() override {
        // 0.628 is about a tenth of a full turn, which spaces the ten targets evenly. At 0.2
        // radians a second and radius 35 they move at 7 units a second, faster than any agent from
        // makeAgents, and the circle passes between the pillars.
        const float t = static_cast<float>(Time::time()) * 0.2f + static_cast<float>(target) * 0.628f;
        agent->setDestination({std::cos(t) * 35.0f, 0, std::sin(t) * 35.0f});
    }
};

// Agents under way at the end of a run: a check that the benchmark measured real work.
int movingAgents() {
    int n = 0;
    // A path alone is not enough: an agent that has one but stands still is left out.
    for (const Ref<NavMeshAgent>& a : findObjectsOfType<NavMeshAgent>())
        if (a->hasPath() && a->velocity().magnitude() > 0.1f) ++n;
    return n;
}

void makeAgents(int count) {
    // A fixed seed, set before any position is drawn, gives the same starting places in every run.
    Random::initState(7);
    for (int i = 0; i < count; ++i) {
        auto& go = GameObject::create("chaser");
        go.transform().setPosition({Random::range(-48.0f, 48.0f), 0, Random::range(-48.0f, 48.0f)});
        auto& agent = go.addComponent<NavMeshAgent>();
        // Five speeds from 3.0 to 4.2.
        agent.speed = 3.0f + static_cast<float>(i % 5) * 0.3f;
        auto& c = go.addComponent<Chaser>();
        c.agent = agent;
        c.target = i % 10;
    }
}

void BM_Animators(benchmark::State& state) {
    Runtime runtime;
    const int n = static_cast<int>(state.range(0));
    makeAnimators(n);
    // Ten frames outside the timed loop keep first-frame work out of the measurement.
    runtime.run(10);
    for (auto _ : state) runtime.step();
    // One item is one animator for one frame.
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["layers"] = 3;
}
BENCHMARK(BM_Animators)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Agents(benchmark::State& state) {
    Runtime runtime;
    // The navigation mesh is built before the agents that walk on it are created.
    buildLevel();
    const int n = static_cast<int>(state.range(0));
    makeAgents(n);
    runtime.run(10);
    for (auto _ : state) runtime.step();
    state.SetItemsProcessed(state.iterations() * n);
    // Counted after the loop, so the search is not timed.
    state.counters["moving"] = movingAgents();
}
BENCHMARK(BM_Agents)->Arg(200)->Unit(benchmark::kMillisecond);

// The whole load of the issue: both at once, one frame per iteration.
void BM_AnimatorsAndAgents(benchmark::State& state) {
    // Uses the counts of the two separate benchmarks, so its time can be set against their sum.
    Runtime runtime;
    buildLevel();
    makeAnimators(1000);
    makeAgents(200);
    runtime.run(10);
    for (auto _ : state) runtime.step();
    state.counters["moving"] = movingAgents();
}
BENCHMARK(BM_AnimatorsAndAgents)->Unit(benchmark::kMillisecond);

void BM_NavMeshBuild(benchmark::State& state) {
    Runtime runtime;
    // Times the filling of the vertex and index buffers as well as the mesh build itself.
    for (auto _ : state) buildLevel();
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace
