// Start and stop modules that react at once: the host's start and enable, visibility and particle
// hits, and the layer and tag filter of the contact modules.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "shared/tools/QMExecuteOnBecameInvisible.h"
#include "shared/tools/QMExecuteOnBecameVisible.h"
#include "shared/tools/QMExecuteOnCollisionEnter.h"
#include "shared/tools/QMExecuteOnEnable.h"
#include "shared/tools/QMExecuteOnParticleCollision.h"
#include "shared/tools/QMExecuteOnTriggerEnter.h"
#include "shared/tools/QMExecuteOnTriggerExit.h"
#include "shared/tools/QMExecuteStart.h"
#include "shared/tools/QMStopOnBecameInvisible.h"
#include "shared/tools/QMStopOnCollisionEnter.h"
#include "shared/tools/QMStopOnTriggerEnter.h"
#include "shared/tools/QMStopOnTriggerExit.h"
#include "tests/shared/tools/trigger_test_host.h"
#include "tests/support/engine_test.h"

using namespace Quillmarsh::Shared::Tools::QMInspector;
using engine::GameObject;
using Calls = std::vector<std::string>;

namespace {

// Checks modules that call back the moment an event arrives, against a host that logs its calls as
// "name@frame". The first test brings up an inactive host to trigger enable and start, then feeds
// visibility and particle events to the modules by hand. The second gives six contact modules the
// same layer and tag settings, passes them contacts from two colliders and counts the logged
// calls. The log is shared by all modules of a host, so it is cleared before each measurement.
class QMContactFilterTest : public testing_support::EngineTest {
protected:
    shared_test::TriggerTestHost& host = GameObject::create("host").addComponent<shared_test::TriggerTestHost>();

    engine::Collider& contact(int layer, const char* tag) {
        GameObject& o = GameObject::create("contact");
        o.setLayer(layer);
        o.setTag(tag);
        return o.addComponent<engine::BoxCollider>();
    }
};

TEST_F(QMContactFilterTest, ImmediateModulesCallBackAtEachEventWhateverTheHostsState) {
    // The host begins inactive so that both modules are in place before its enable and start; a
    // module added after activation would miss the enable.
    auto& late = shared_test::TriggerTestHost::createInactive("late host");
    late.addStart<QMExecuteStart>();
    late.addStart<QMExecuteOnEnable>();
    late.gameObject().setActive(true);
    frames(1);
    EXPECT_EQ(late.calls, (Calls{"execute@0", "execute@1"}));  // enabled now, started before frame 1

    host.addStart<QMExecuteOnBecameVisible>();
    host.addStart<QMExecuteOnParticleCollision>();
    host.addStop<QMStopOnBecameInvisible>();
    // Pausing first shows that these modules do not wait for a running host. The clear that
    // follows keeps the expected list down to what the modules themselves call.
    host.Pause();
    host.calls.clear();
    // Both start modules receive the event, but just the one made for visibility may answer, so
    // each of the first three loops adds a single entry.
    for (auto& m : host.startModules) m->ComponentOnBecameVisible(host, host.execute);
    for (auto& m : host.stopModules) m->ComponentOnBecameInvisible(host, host.stop);
    for (auto& m : host.startModules) m->ComponentOnParticleCollision(host, host.execute);
    for (auto& m : host.startModules) m->ComponentOnBecameInvisible(host, host.execute);  // not theirs
    EXPECT_EQ(host.calls, (Calls{"execute@1", "stop@1", "execute@1"}));
    EXPECT_EQ(QMExecuteOnBecameInvisible().ModuleInfo(),
              "Starts when an attached renderer is no longer visible by any camera.");
    EXPECT_EQ(QMExecuteStart().ModuleInfo(), "Starts automatically with Start().");
    EXPECT_EQ(QMExecuteOnEnable().ModuleName(), "OnEnable");
}

TEST_F(QMContactFilterTest, TheTagDecidesWhenBothFiltersAreOn) {
    struct Case {
        bool useLayer;
        // Bit n stands for layer n. Layer 31 is the sign bit, so its mask is a negative int32_t,
        // and a test such as "mask > 0" would lose it.
        int32_t mask;
        bool useTag;
        bool passes;
    };
    // The contact is on layer 31 and tagged "Enemy".
    const Case cases[] = {
        {false, 0, false, true},                 // no filter
        {true, int32_t(1u << 31), false, true},  // its layer
        {true, 1 << 3, false, false},            // another layer
        {true, 0, false, false},                 // an empty mask
        {false, 0, true, true},                  // a listed tag
        {true, 1 << 3, true, true},              // both on: a listed tag passes on any layer
    };
    engine::Collider& enemy = contact(31, "Enemy");
    engine::Collider& player = contact(31, "Player");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.useLayer << " " << c.mask << " " << c.useTag);
        // Without clearing, modules of earlier cases would stay in the lists and raise the count
        // above six.
        host.startModules.clear();
        host.stopModules.clear();
        const auto configure = [&](auto& m) {
            m.useLayerFilter = c.useLayer;
            m.matchingLayers = c.mask;
            m.useTagFilter = c.useTag;
            // "Enemy" is second in the list, so a filter that compares just the first tag fails
            // here.
            m.matchingTags = {"Item", "Enemy"};
        };
        configure(host.addStart<QMExecuteOnCollisionEnter>());
        configure(host.addStart<QMExecuteOnTriggerEnter>());
        configure(host.addStart<QMExecuteOnTriggerExit>());
        configure(host.addStop<QMStopOnCollisionEnter>());
        configure(host.addStop<QMStopOnTriggerEnter>());
        configure(host.addStop<QMStopOnTriggerExit>());
        for (engine::Collider* other : {&enemy, &player}) {
            host.calls.clear();
            const engine::Collision collision{other, &other->gameObject()};
            // Each module gets all three events and may answer its own kind alone: six modules
            // give 6 calls, not 18.
            host.each([&](QMTriggerClassBase& m, const QMTriggerClassBase::Action& cb) {
                m.ComponentOnCollisionEnter(host, cb, collision);
                m.ComponentOnTriggerEnter(host, cb, *other);
                m.ComponentOnTriggerExit(host, cb, *other);
            });
            // A listed tag decides when the tag filter is on; "Player" is not listed.
            const bool passes = c.useTag && other == &player ? false : c.passes;
            // With the tag filter off, both colliders give the same count, since both are on layer
            // 31. In the last case "Enemy" gives 6 although the mask names layer 3, and "Player"
            // gives 0.
            EXPECT_EQ(host.calls.size(), passes ? 6u : 0u) << other->gameObject().tag();
        }
    }
    // The modules left over are those of the last case, with both filters on, so the collision
    // module has to look for an object's tag and layer and finds no object.
    host.calls.clear();
    host.startModules.front()->ComponentOnCollisionEnter(host, host.execute, engine::Collision{});
    EXPECT_TRUE(host.calls.empty());  // a contact whose object is gone
}

}  // namespace
