// Engine object pools: counts, the maximum size, refused releases, and the pool of plain records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object_pool.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Items are numbers; the callbacks append to an event log.
struct NumberPool {
    // Declared before the pool, as is the counter, because the callbacks reach both through this:
    // they are ready before the pool is built and outlive it when the struct is destroyed.
    std::vector<std::string> log;
    int next = 1;
    ObjectPool<int> pool;

    // The callbacks keep the address of this struct, so a copied or moved one would still write to
    // the original's log.
    explicit NumberPool(int maxSize)
        : pool({.create = [this] { log.push_back("create " + std::to_string(next)); return next++; },
                .onGet = [this](int& i) { log.push_back("get " + std::to_string(i)); },
                .onRelease = [this](int& i) { log.push_back("release " + std::to_string(i)); },
                .onDestroy = [this](int& i) { log.push_back("destroy " + std::to_string(i)); },
                .collectionCheck = true,
                .defaultCapacity = 10,
                .maxSize = maxSize}) {}
};

// Active items are handed out, inactive ones wait in the pool, and all is the sum of the two.
void expectCounts(const ObjectPool<int>& p, int active, int inactive, int all) {
    EXPECT_EQ(p.countActive(), active);
    EXPECT_EQ(p.countInactive(), inactive);
    EXPECT_EQ(p.countAll(), all);
}

TEST(ObjectPoolTest, CountsFollowGetsAndReleasesPastTheMaximumDestroy) {
    NumberPool n(2);
    // The three are created from left to right, so a is 1, b is 2 and c is 3.
    const int a = n.pool.get(), b = n.pool.get(), c = n.pool.get();
    expectCounts(n.pool, 3, 0, 3);

    EXPECT_TRUE(n.pool.release(a));
    EXPECT_TRUE(n.pool.release(b));
    EXPECT_TRUE(n.pool.release(c));  // two already wait: this one is destroyed
    expectCounts(n.pool, 0, 2, 2);

    // The log shows "get 2" without a "create": a waiting item is reused before a new one is made.
    EXPECT_EQ(n.pool.get(), b);  // the most recently kept one comes back first
    expectCounts(n.pool, 1, 1, 2);
    EXPECT_EQ(n.log, (std::vector<std::string>{"create 1", "get 1", "create 2", "get 2", "create 3", "get 3",
                                               "release 1", "release 2", "release 3", "destroy 3", "get 2"}));

    // Clearing destroys what waits, here item 1. Item 2 is still handed out and stays counted.
    n.pool.clear();
    expectCounts(n.pool, 1, 0, 1);
    EXPECT_EQ(n.log.back(), "destroy 1");
}

TEST(ObjectPoolTest, RefusedReleasesLeaveThePoolAsItWas) {
    // One refused release per row. The check setting decides whether a double release is reported;
    // it is refused either way. A foreign item is reported in both modes.
    struct Case {
        const char* what;
        bool collectionCheck;
        bool secondRelease;  // otherwise: an item the pool never gave out
        int errors;
        const char* message;
    };
    const Case cases[] = {
        {"double release, checked", true, true, 1, "released again"},
        {"double release, unchecked", false, true, 0, ""},
        {"foreign item, checked", true, false, 1, "not handed out by this pool"},
        {"foreign item, unchecked", false, false, 1, "not handed out by this pool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture per case, so the error count starts at zero.
        LogCapture log;
        int next = 1;
        ObjectPool<int>::Settings settings;
        settings.create = [&] { return next++; };
        settings.collectionCheck = c.collectionCheck;
        ObjectPool<int> pool(settings);
        const int item = pool.get();
        // A second item stays out. After the good release one is active and one waits, and the
        // refused release must leave it at that.
        pool.get();
        ASSERT_TRUE(pool.release(item));
        EXPECT_FALSE(pool.release(c.secondRelease ? item : 99));
        expectCounts(pool, 1, 1, 2);
        EXPECT_EQ(log.count(LogLevel::Error), c.errors);
        if (c.errors) {
            EXPECT_TRUE(log.contains(c.message));
        }
        // The refused item is not handed out twice.
        EXPECT_EQ(pool.get(), item);
        // Items 1 and 2 are both out by now, so a new one is created. Had the refused item been
        // stored, it would come back here.
        EXPECT_EQ(pool.get(), 3);
    }
}

TEST(ObjectPoolTest, ADroppedItemIsNoLongerCountedAndNeverHandedOutAgain) {
    NumberPool n(10);
    const int a = n.pool.get();
    n.pool.get();
    // Dropping takes back nothing: the item leaves the count, and a later drop or release of it is
    // refused.
    EXPECT_TRUE(n.pool.drop(a));
    expectCounts(n.pool, 1, 0, 1);
    EXPECT_FALSE(n.pool.drop(a));  // no longer handed out
    EXPECT_FALSE(n.pool.release(a));
    EXPECT_EQ(n.pool.get(), 3);
    // No release or destroy entry appears for item 1, so dropping runs no callback. Item 3 is
    // created because nothing waits.
    EXPECT_EQ(n.log, (std::vector<std::string>{"create 1", "get 1", "create 2", "get 2", "create 3", "get 3"}));
}

using ScenePoolTest = testing_support::EngineTest;

TEST_F(ScenePoolTest, PooledObjectsActivateAndAWaitingObjectDestroyedMeanwhileIsNotHandedOut) {
    ObjectPool<Ref<GameObject>> pool({
        .create = [] { return Ref<GameObject>(GameObject::create("Part")); },
        .onGet = [](Ref<GameObject>& o) { o->setActive(true); },
        .onRelease = [](Ref<GameObject>& o) { o->setActive(false); },
        .onDestroy = [](Ref<GameObject>& o) { destroy(o); },
    });
    Ref<GameObject> first = pool.get();
    Ref<GameObject> second = pool.get();
    pool.release(first);
    pool.release(second);
    EXPECT_FALSE(first->activeSelf());

    // The second object was released last and would be the next one out, so get() has to come
    // across the dead one.
    destroy(second);  // e.g. unloaded with its scene
    runtime.step();
    // The pool does not notice the destruction by itself; the dead object is still counted until
    // get() passes over it.
    EXPECT_EQ(pool.countInactive(), 2);
    Ref<GameObject> again = pool.get();
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeSelf());
    // The dead object has left the total, and the one just handed out remains.
    EXPECT_EQ(pool.countAll(), 1);

    // A second release of the same object is refused.
    pool.release(again);
    EXPECT_FALSE(pool.release(again));
    EXPECT_TRUE(log.contains("'Part' was released again"));
}

struct Scratch {
    int uses = 0;
    std::vector<int> items;
};

TEST(RecordPoolTest, HandsOutDefaultRecordsWhenEmptyAndReusesReleasedOnes) {
    LogCapture log;
    RecordPool<Scratch> pool;
    auto a = pool.get();
    EXPECT_EQ(a->uses, 0);
    a->uses = 5;
    // Releasing moves ownership to the pool, so the address is noted first to recognise the record
    // later.
    Scratch* address = a.get();
    pool.release(std::move(a));
    EXPECT_EQ(pool.countInactive(), 1);
    auto b = pool.get();
    EXPECT_EQ(b.get(), address);
    EXPECT_EQ(b->uses, 5);  // the pool does not reset; its user does
    EXPECT_EQ(pool.countInactive(), 0);

    pool.release(nullptr);
    // A null record is reported and not stored; otherwise a later get() could return it.
    EXPECT_EQ(pool.countInactive(), 0);
    EXPECT_TRUE(log.contains("null record"));
}

}  // namespace
