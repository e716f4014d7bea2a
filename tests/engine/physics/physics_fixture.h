/*
 * Gives physics tests a world in which time and contacts are easy to predict. PhysicsTest starts
 * the runtime with equal frame and physics steps, and its builders place an object first and then
 * add a collider, returning the component for further setup. Scripts of type ContactLog write
 * trigger events to one shared list, which tests read through `contacts()`. The list outlives a
 * test, so the fixture's constructor empties it.
 */
#pragma once
// Shared by the physics tests: a runtime with one fixed step per frame, object builders and a script
// that logs the contacts it receives.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/script_behaviour.h"
#include "tests/support/engine_test.h"

namespace physics_test {

// Appends "<own object>.<callback>(<other object>)" to a shared log.
class ContactLog : public engine::ScriptBehaviour {
    ENGINE_CLASS(ContactLog, engine::ScriptBehaviour)
public:
    static std::vector<std::string>& log() {
        static std::vector<std::string> l;
        return l;
    }
    void onTriggerEnter(engine::Collider& other) override { note("enter", other); }
    void onTriggerStay(engine::Collider& other) override { note("stay", other); }
    void onTriggerExit(engine::Collider& other) override { note("exit", other); }

private:
    void note(const char* what, engine::Collider& other) {
        // The receiver comes first: when `ball` enters the trigger of `zone`, the script on `zone`
        // writes "zone.enter(ball)".
        log().push_back(gameObject().name() + "." + what + "(" + other.gameObject().name() + ")");
    }
};

// With both steps at 0.02 s, `frames(n)` runs n physics steps, so 50 frames simulate one second.
inline engine::RuntimeConfig oneStepPerFrame() {
    engine::RuntimeConfig c;
    c.frameTime = 0.02f;
    c.fixedDeltaTime = 0.02f;
    return c;
}

class PhysicsTest : public testing_support::EngineTest {
protected:
    PhysicsTest() : EngineTest(oneStepPerFrame()) { ContactLog::log().clear(); }

    static engine::GameObject& object(const char* name, engine::Vector3 pos) {
        auto& go = engine::GameObject::create(name);
        go.transform().setPosition(pos);
        return go;
    }
    static engine::BoxCollider& box(const char* name, engine::Vector3 pos, engine::Vector3 size = engine::Vector3::one()) {
        // The object already stands at `pos` when the collider is added, so the collider never
        // exists at the origin first.
        auto& b = object(name, pos).addComponent<engine::BoxCollider>();
        b.setSize(size);
        return b;
    }
    static engine::SphereCollider& sphere(const char* name, engine::Vector3 pos, float radius) {
        auto& s = object(name, pos).addComponent<engine::SphereCollider>();
        s.setRadius(radius);
        return s;
    }
    static std::vector<std::string>& contacts() { return ContactLog::log(); }
};

}  // namespace physics_test
