/*
 * Checks how long objects live under reference counting and autorelease pools. A new object starts
 * with one reference; autorelease hands a reference to the current pool, which gives it back when
 * the pool is drained by a pop. The tests share one pool manager, reached through pools(), and
 * watch lifetimes through tracked objects that write their tag to a vector on destruction. Those
 * vectors must outlive the objects, including ones still waiting in a pool.
 */
#include "cocoa/CCObject.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCPoolManager.h"
#include "cocoa/CCZone.h"
#include "support/ObjectLeakCheck.h"
#include "support/TrackedObject.h"

using engine::CCAutoreleasePool;
using engine::CCObject;
using engine::CCPoolManager;
using testsupport::TrackedObject;

namespace {

// Asks for the manager on each call instead of keeping a pointer, because a purge replaces it.
CCPoolManager* pools() { return CCPoolManager::sharedPoolManager(); }

// Autoreleases a new object from its destructor, as a factory call inside a
// destructor would.
class AutoreleasesWhenDying : public CCObject {
public:
    explicit AutoreleasesWhenDying(std::vector<int>* log) : log_(log) {}
    ~AutoreleasesWhenDying() override { (new TrackedObject(99, log_))->autorelease(); }

private:
    // Not owned. It must outlive this object as well as the one its destructor creates, which
    // writes here at a later drain.
    std::vector<int>* log_;
};

}  // namespace

class ObjectTest : public testsupport::ObjectLeakTest {};

TEST_F(ObjectTest, NewObjectHasOneReferenceAndConsecutiveUniqueId) {
    auto* first = new CCObject();
    auto* second = new CCObject();
    // Holds as long as nothing else creates an object between the two lines above.
    EXPECT_EQ(second->uniqueId(), first->uniqueId() + 1);
    EXPECT_GT(first->uniqueId(), 0u);
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(first->autoreleaseCount(), 0u);
    EXPECT_EQ(first->scriptId(), 0);
    first->release();
    second->release();
}

TEST_F(ObjectTest, LastReleaseDestroysThroughVirtualDestructor) {
    std::vector<int> died;
    auto* object = new TrackedObject(1, &died);
    object->retain();
    object->release();
    EXPECT_TRUE(died.empty());
    EXPECT_EQ(object->retainCount(), 1u);
    object->release();
    EXPECT_EQ(died, std::vector<int>{1});
}

TEST_F(ObjectTest, CopyOfClassWithoutCopySupportIsNull) {
    auto* object = new CCObject();
    // A class that does not support copying answers null instead of failing, so callers must check
    // the result of copy.
    EXPECT_EQ(object->copy(), nullptr);
    engine::CCZone zone(object);
    EXPECT_EQ(object->copyWithZone(&zone), nullptr);
    object->release();
}

TEST_F(ObjectTest, IsEqualOnlyToItselfByDefault) {
    auto* a = new CCObject();
    auto* b = new CCObject();
    EXPECT_TRUE(a->isEqual(a));
    EXPECT_FALSE(a->isEqual(b));
    EXPECT_FALSE(a->isEqual(nullptr));
    a->release();
    b->release();
}

TEST_F(ObjectTest, CountsStayBalancedAcrossThreads) {
    auto* shared = new CCObject();
    std::vector<std::thread> workers;
    std::vector<unsigned int> ids(4);
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([shared, &ids, t] {
            for (int i = 0; i < 20000; ++i) {
                // The main thread keeps its reference until the join, so no release here can reach
                // zero. If the count were not updated atomically, lost updates would leave it at
                // something other than 1.
                shared->retain();
                shared->release();
            }
            auto* own = new CCObject();
            // The vector already has its full size and each thread writes its own slot, so no lock
            // is needed; the values are read after the join.
            ids[t] = own->uniqueId();
            own->release();
        });
    }
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(shared->retainCount(), 1u);
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) EXPECT_NE(ids[i], ids[j]);
    }
    shared->release();
}

class PoolTest : public testsupport::ObjectLeakTest {};

TEST_F(PoolTest, AutoreleaseWithoutPoolPushesOne) {
    // Needs a start without pools, so no earlier test may leave one behind.
    EXPECT_EQ(pools()->getCurrentPool(), nullptr);
    auto* object = new CCObject();
    EXPECT_EQ(object->autorelease(), object);
    ASSERT_NE(pools()->getCurrentPool(), nullptr);
    EXPECT_EQ(pools()->poolCount(), 1u);
    // Autoreleasing does not change the retain count; it just makes the pool responsible for one
    // of the references.
    EXPECT_EQ(object->retainCount(), 1u);
    EXPECT_EQ(object->autoreleaseCount(), 1u);
}

TEST_F(PoolTest, AutoreleasedObjectLivesUntilTheDrain) {
    std::vector<int> died;
    (new TrackedObject(1, &died))->autorelease();
    EXPECT_TRUE(died.empty());
    pools()->pop();
    EXPECT_EQ(died, std::vector<int>{1});
}

TEST_F(PoolTest, ObjectAutoreleasedTwiceLosesTwoReferencesAtDrain) {
    auto* object = new CCObject();
    object->retain();
    object->retain();
    object->autorelease();
    object->autorelease();
    EXPECT_EQ(object->autoreleaseCount(), 2u);
    EXPECT_EQ(object->retainCount(), 3u);
    // The same object has two entries in the pool, one per call. The drain takes one reference for
    // each: 3 - 2 = 1, which leaves the test's own.
    EXPECT_EQ(pools()->getCurrentPool()->count(), 2u);
    pools()->pop();
    EXPECT_EQ(object->retainCount(), 1u);
    EXPECT_EQ(object->autoreleaseCount(), 0u);
    object->release();
}

TEST_F(PoolTest, ObjectRetainedAfterAutoreleaseSurvivesDrainWithOneReferenceLess) {
    std::vector<int> died;
    auto* object = new TrackedObject(1, &died);
    object->autorelease();
    // The pool took over the creator's reference, so this retain is the one that keeps the object
    // alive after the drain.
    object->retain();
    EXPECT_EQ(object->retainCount(), 2u);
    pools()->pop();
    EXPECT_TRUE(died.empty());
    EXPECT_EQ(object->retainCount(), 1u);
    object->release();
    EXPECT_EQ(died, std::vector<int>{1});
}

TEST_F(PoolTest, ObjectDestroyedWhileInPoolIsTakenOutBeforeTheDrain) {
    std::vector<int> died;
    auto* object = new TrackedObject(1, &died);
    object->autorelease();
    object->autorelease();
    // The owner gives up the references the pool holds: the object dies now
    // and the drain must not touch it (ASan reports it otherwise).
    object->release();
    EXPECT_EQ(died, std::vector<int>{1});
    // Both entries must be gone, not just one: the object had a single reference but was put in
    // the pool twice.
    EXPECT_EQ(pools()->getCurrentPool()->count(), 0u);
    pools()->pop();
}

TEST_F(PoolTest, DrainReleasesFromTheLastObjectToTheFirst) {
    std::vector<int> died;
    for (int tag = 1; tag <= 3; ++tag) (new TrackedObject(tag, &died))->autorelease();
    pools()->pop();
    EXPECT_EQ(died, (std::vector<int>{3, 2, 1}));
}

TEST_F(PoolTest, ObjectsAutoreleasedDuringADrainWaitForTheNextDrain) {
    std::vector<int> died;
    (new AutoreleasesWhenDying(&died))->autorelease();
    // The drain destroys the object, whose destructor autoreleases tag 99. That one is added to
    // the pool while it is being emptied and must stay there, alive, until the second pop.
    pools()->pop();
    EXPECT_TRUE(died.empty());
    EXPECT_EQ(pools()->getCurrentPool()->count(), 1u);
    pools()->pop();
    EXPECT_EQ(died, std::vector<int>{99});
}

TEST_F(PoolTest, PopWithOnePoolClearsItAndKeepsItCurrent) {
    (new CCObject())->autorelease();
    CCAutoreleasePool* pool = pools()->getCurrentPool();
    // Popping the last pool empties it but keeps it in place, so later autoreleases use the same
    // pool.
    pools()->pop();
    EXPECT_EQ(pools()->getCurrentPool(), pool);
    EXPECT_EQ(pools()->poolCount(), 1u);
    EXPECT_EQ(pool->count(), 0u);
}

TEST_F(PoolTest, PopWithTwoPoolsDrainsAndRemovesTheTopOne) {
    std::vector<int> died;
    (new TrackedObject(1, &died))->autorelease();
    CCAutoreleasePool* bottom = pools()->getCurrentPool();
    // New autoreleases go to the pushed pool, so the first pop destroys object 2 alone and object
    // 1 waits for its own pool.
    pools()->push();
    ASSERT_NE(pools()->getCurrentPool(), bottom);
    (new TrackedObject(2, &died))->autorelease();
    pools()->pop();
    EXPECT_EQ(died, std::vector<int>{2});
    EXPECT_EQ(pools()->getCurrentPool(), bottom);
    EXPECT_EQ(pools()->poolCount(), 1u);
    pools()->pop();
    EXPECT_EQ(died, (std::vector<int>{2, 1}));
}

TEST_F(PoolTest, PopWithoutPoolDoesNothing) {
    pools()->pop();
    EXPECT_EQ(pools()->getCurrentPool(), nullptr);
    EXPECT_EQ(pools()->poolCount(), 0u);
}

TEST_F(PoolTest, PurgeDrainsEveryPoolAndNextAccessMakesAFreshManager) {
    std::vector<int> died;
    (new TrackedObject(1, &died))->autorelease();
    pools()->push();
    (new TrackedObject(2, &died))->autorelease();
    CCPoolManager::purgePoolManager();
    // Pools are drained from the bottom up, so object 1 in the older pool dies first. Within one
    // pool the order is the reverse, last to first.
    EXPECT_EQ(died, (std::vector<int>{1, 2}));
    // This call creates a new manager, which starts without a pool.
    EXPECT_EQ(pools()->poolCount(), 0u);
}
