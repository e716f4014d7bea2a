// The pool event component: the order and delays of its entries, the random pick, destroying after
// firing (also from inside a release), and the despawn operations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/script_behaviour.h"
#include "shared/tools/QMOnPoolable.h"
#include "shared/tools/QMPool.h"
#include "tests/shared/utility/scripted_random.h"
#include "tests/support/engine_test.h"

using namespace Quillmarsh::Shared::Tools;
using engine::GameObject;
using engine::Ref;
using Delay = QMOnPoolable::DelayEnum;

namespace {

// Checks the events a pooled object fires when its pool hands it out or takes it back. Each test
// fills the entry lists of a template, and QMPool::Get or Release then runs the hooks on a copy,
// whose entries call a probe by method name. The probe appends the letter and the frame to this
// shared log. Entries have to be set before Get, because the copy is made from the template.
std::vector<std::string>& fired() {
    static std::vector<std::string> log;
    return log;
}

// The listener of the entries: notes which one fired, and in which frame.
class PoolProbe : public engine::ScriptBehaviour {
    ENGINE_CLASS(PoolProbe, engine::ScriptBehaviour)
public:
    void A() { note("A"); }
    void B() { note("B"); }
    void C() { note("C"); }
    // The entries name their target as a string, so a method has to be listed here to be found.
    ENGINE_METHODS(A, B, C)

private:
    static void note(const char* what) {
        fired().push_back(std::string(what) + "@" + std::to_string(engine::Time::frameCount()));
    }
};

class QMOnPoolableTest : public testing_support::EngineTest {
protected:
    QMOnPoolableTest() : EngineTest(testing_support::exactFrames()) {
        // The log is static and outlives a test, so it is emptied before any entry can fire.
        fired().clear();
        runtime.step();  // frame 1
    }
    // The probe sits on an object of its own, so deactivating or destroying a pooled copy does not
    // silence it.
    PoolProbe& probe = GameObject::create("probe").addComponent<PoolProbe>();
    GameObject& templateObject = GameObject::create("pooled");
    QMOnPoolable& events = templateObject.addComponent<QMOnPoolable>();

    engine::EventList calls(const char* method) {
        engine::EventList list;
        list.persistent.push_back({Ref<engine::Object>(&probe), method, {}});
        return list;
    }
    QMOnPoolable::OnPoolSpawnClass spawn(const char* method, Delay delay = Delay::None, float seconds = 0,
                                         int frameCount = 0) {
        return {delay, seconds, frameCount, calls(method)};
    }
    QMOnPoolable::OnPoolOnPoolUnSpawnClass unspawn(const char* method, Delay delay = Delay::None, float seconds = 0) {
        return {delay, seconds, 0, calls(method)};
    }
};

TEST_F(QMOnPoolableTest, UndelayedEntriesFireAtTheHookAndDelayedOnesAfterTheirDelays) {
    // A second is 64 frames here, so the entry asked for in frame 1 with a delay of 1 s fires in
    // frame 65. The list order does not hold back B, which follows the delayed A.
    events.m_OnPoolSpawn = {spawn("A", Delay::Seconds, 1), spawn("B"), spawn("C", Delay::Frames, 0, 2)};
    QMPool::Get(templateObject);
    EXPECT_EQ(fired(), std::vector<std::string>{"B@1"});
    frames(70);
    // A frames entry waits its zero seconds (until the next frame) and then two frames.
    EXPECT_EQ(fired(), (std::vector<std::string>{"B@1", "C@4", "A@65"}));
}

TEST_F(QMOnPoolableTest, ARandomPickFiresOneEntryMissingWeightsCountingOne) {
    events.randomInvoke = true;
    // Two weights serve three entries. The third counts as 1, which makes the weights 0, 0, 1, so
    // a draw of 0.5 can land on C alone. The picked entry still keeps its own delay.
    events.eventInstancesWeights = {0, 0};
    events.m_OnPoolSpawn = {spawn("A"), spawn("B"), spawn("C", Delay::Seconds, 1)};
    shared_test::ForcedDraws draws({0.5f});
    QMPool::Get(templateObject);
    EXPECT_TRUE(fired().empty());
    frames(70);
    EXPECT_EQ(fired(), std::vector<std::string>{"C@65"});
    EXPECT_EQ(draws.draws(), 1);
}

TEST_F(QMOnPoolableTest, DestroyingAfterUndelayedEntriesIsRequestedInTheHookAfterTheListeners) {
    events.destroyAfterExecute = true;
    events.m_OnPoolSpawn = {spawn("A"), spawn("B")};
    Ref<GameObject> object = QMPool::Get(templateObject);
    EXPECT_EQ(fired(), (std::vector<std::string>{"A@1", "B@1"}));
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->isDestroyPending());
    // Destruction is deferred: Get still returns a live object, and the reference turns null once
    // the frame has run.
    runtime.step();
    EXPECT_FALSE(object);
}

TEST_F(QMOnPoolableTest, AnObjectItsUnspawnEntriesDestroyIsDroppedByItsPool) {
    events.destroyAfterExecute = true;
    events.m_OnPoolUnSpawn = {unspawn("A")};
    Ref<GameObject> first = QMPool::Get(templateObject);
    // The unspawn hook requests destruction in the middle of the release. The pool has to notice
    // this afterwards and forget the object, or a later Get could hand out one that is about to
    // vanish.
    QMPool::Release(first);
    EXPECT_EQ(fired(), std::vector<std::string>{"A@1"});
    EXPECT_EQ(QMPool::GetCountActive(templateObject), 0);
    EXPECT_EQ(QMPool::GetCountInactive(templateObject), 0);
    EXPECT_EQ(QMPool::TryGetExistingPool(templateObject)->countAll(), 0);
    runtime.step();
    Ref<GameObject> second = QMPool::Get(templateObject);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->activeSelf());
}

TEST_F(QMOnPoolableTest, DelayedUnspawnEntriesEndUnfiredWhenThePoolDeactivatesTheObject) {
    events.m_OnPoolUnSpawn = {unspawn("A", Delay::Seconds, 0.5f), unspawn("B")};
    // The release runs the hooks first and deactivates the object last, which ends the routine
    // that waits for A. The 60 frames below go well past its 32.
    QMPool::Release(QMPool::Get(templateObject));
    frames(60);
    EXPECT_EQ(fired(), std::vector<std::string>{"B@1"});
}

TEST_F(QMOnPoolableTest, DespawningReturnsTheObjectAtOnceOrAfterItsDelay) {
    Ref<GameObject> object = QMPool::Get(templateObject);
    Ref<QMOnPoolable> own = object->getComponent<QMOnPoolable>();
    own->DespawnObject(0.5f);
    // 0.5 s is 32 frames: after 31 the object is still out, and the next one returns it.
    frames(31);
    EXPECT_TRUE(object->activeSelf());
    frames(1);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(QMPool::GetCountInactive(templateObject), 1);

    // Through data: one named operation reaches the forms by their argument.
    Ref<GameObject> again = QMPool::Get(templateObject);
    Ref<GameObject> other = QMPool::Get(templateObject);
    const engine::MethodInfo* despawn = again->getComponent<QMOnPoolable>()->classInfo().findMethod("DespawnObject");
    ASSERT_NE(despawn, nullptr);
    // The operation runs on one object's component but returns the object given as argument, so
    // "again" stays handed out.
    despawn->invoke(*again->getComponent<QMOnPoolable>(), Ref<engine::Object>(other.get()));
    EXPECT_FALSE(other->activeSelf());
    // A number is taken as a delay for the component's own object: 0.25 s is 16 frames, hence 15
    // and then 1.
    despawn->invoke(*again->getComponent<QMOnPoolable>(), 0.25f);
    frames(15);
    EXPECT_TRUE(again->activeSelf());
    frames(1);
    EXPECT_FALSE(again->activeSelf());
    Ref<GameObject> third = QMPool::Get(templateObject);
    despawn->invoke(*third->getComponent<QMOnPoolable>(), {});
    EXPECT_FALSE(third->activeSelf());
    // Text fits none of the forms, so the call ends in a logged message.
    despawn->invoke(*third->getComponent<QMOnPoolable>(), std::string("now"));
    EXPECT_TRUE(log.contains("DespawnObject takes nothing, an object or a delay"));
}

TEST_F(QMOnPoolableTest, ADelayedDespawnIsDroppedWhenTheObjectIsDeactivatedMeanwhile) {
    Ref<GameObject> object = QMPool::Get(templateObject);
    object->getComponent<QMOnPoolable>()->DespawnObject(0.5f);
    object->setActive(false);
    object->setActive(true);
    // 64 frames are twice the delay. Reactivating the object does not revive the dropped despawn,
    // so it is still handed out at the end.
    frames(64);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(QMPool::GetCountActive(templateObject), 1);
}

}  // namespace
