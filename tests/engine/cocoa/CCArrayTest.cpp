/*
 * Checks the reference counting, ordering, growth and refusal of bad input of a retaining object
 * array, and of the plain C arrays from ccCArray.h. The fixture gives its tests an empty array and
 * five tagged objects; a test changes the array, then compares the order through tags() and
 * ownership through retainCounts(). An object's expected count is one for the test plus one for
 * each array slot holding it. Tests must hand back that balance, because TearDown releases the
 * array and each object exactly once.
 */
#include "cocoa/CCArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocoa/CCString.h"
#include "cocoa/ccCArray.h"
#include "support/LogCapture.h"
#include "support/ObjectLeakCheck.h"
#include "support/TrackedObject.h"

using engine::CC_INVALID_INDEX;
using engine::CCArray;
using engine::CCObject;
using engine::CCString;
using testsupport::TrackedObject;

namespace {

// An owned array and five objects a..e whose only other reference is the test's.
class ArrayTest : public testsupport::ObjectLeakTest {
protected:
    void SetUp() override {
        ObjectLeakTest::SetUp();
        array = new CCArray();
        // The tag equals the index in objects, so an expected list such as {3, 0, 2} can be read
        // directly as at(3), at(0), at(2).
        for (int tag = 0; tag < 5; ++tag) objects.push_back(new TrackedObject(tag, &died));
    }
    // Needs array to be non-null and each object to still carry the test's own reference. The base
    // class runs last, once the fixture has given up everything it holds.
    void TearDown() override {
        array->release();
        for (TrackedObject* object : objects) object->release();
        ObjectLeakTest::TearDown();
    }

    TrackedObject* at(int i) { return objects[static_cast<size_t>(i)]; }
    void addAll() {
        for (TrackedObject* object : objects) array->addObject(object);
    }
    std::vector<int> tags() const {
        std::vector<int> result;
        // The downcast is valid only while array holds nothing but TrackedObject instances.
        for (CCObject* object : *array) result.push_back(static_cast<TrackedObject*>(object)->tag());
        return result;
    }
    std::vector<unsigned int> retainCounts() const {
        std::vector<unsigned int> result;
        for (TrackedObject* object : objects) result.push_back(object->retainCount());
        return result;
    }

    CCArray* array = nullptr;
    std::vector<TrackedObject*> objects;
    // Tags in order of destruction, filled in by the objects through the pointer they receive in
    // SetUp.
    std::vector<int> died;
};

using Counts = std::vector<unsigned int>;

}  // namespace

TEST_F(ArrayTest, CapacityZeroGivesOneAndFullArrayDoubles) {
    array->initWithCapacity(0);
    EXPECT_EQ(array->capacity(), 1u);
    array->initWithCapacity(4);
    for (int i = 0; i < 4; ++i) array->addObject(at(i));
    EXPECT_EQ(array->capacity(), 4u);
    // Filling all four slots left the capacity at 4; it is the fifth object that doubles it to 8.
    array->addObject(at(4));
    EXPECT_EQ(array->capacity(), 8u);
    EXPECT_EQ(array->count(), 5u);
}

TEST_F(ArrayTest, AddRetainsAndArrayDestructionReleases) {
    addAll();
    // Parentheses matter here: Counts(5, 2) is five elements of value 2, while braces would give
    // the two elements 5 and 2.
    EXPECT_EQ(retainCounts(), Counts(5, 2));
    EXPECT_EQ(array->lastObject(), at(4));
    array->release();
    // TearDown releases array, so a fresh one has to replace the one destroyed here.
    array = new CCArray();
    EXPECT_EQ(retainCounts(), Counts(5, 1));
}

TEST_F(ArrayTest, CreateWithListStopsAtFirstNull) {
    CCArray* listed = CCArray::create(at(0), at(1), nullptr, at(2));
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->count(), 2u);
    EXPECT_EQ(listed->objectAtIndex(1), at(1));
    // at(2) comes after the null and is never reached, so it keeps a count of 1.
    EXPECT_EQ(retainCounts(), (Counts{2, 2, 1, 1, 1}));
    EXPECT_EQ(CCArray::create(static_cast<CCObject*>(nullptr), at(0)), nullptr);
    // Still 2 because listed holds it; had the call that returned null retained its later
    // argument, this would be 3.
    EXPECT_EQ(at(0)->retainCount(), 2u);
}

TEST_F(ArrayTest, InsertShiftsLaterObjectsAndRetains) {
    array->addObject(at(0));
    array->addObject(at(1));
    // The order develops as 0 1, then 0 2 1, then 3 0 2 1. The last insert uses index 4, equal to
    // the count, which is allowed and appends.
    array->insertObject(at(2), 1);
    array->insertObject(at(3), 0);
    array->insertObject(at(4), array->count());
    EXPECT_EQ(tags(), (std::vector<int>{3, 0, 2, 1, 4}));
    EXPECT_EQ(retainCounts(), Counts(5, 2));
}

TEST_F(ArrayTest, InsertPastCountIsRefusedAndLogged) {
    testsupport::LogCapture log;
    array->addObject(at(0));
    // With one object held, index 1 would append; 2 is the first index refused, and the refused
    // object is not retained.
    array->insertObject(at(1), 2);
    EXPECT_EQ(array->count(), 1u);
    EXPECT_EQ(at(1)->retainCount(), 1u);
    EXPECT_FALSE(log.lines().empty());
}

TEST_F(ArrayTest, RemoveOperationsReleaseOnlyWhenAsked) {
    addAll();
    // Removal closes the gap: 0 2 3 4 after this line, 0 2 4 after the next, then 0 2.
    array->removeObjectAtIndex(1);
    array->removeObject(at(3));
    array->removeLastObject();
    EXPECT_EQ(tags(), (std::vector<int>{0, 2}));
    EXPECT_EQ(retainCounts(), (Counts{2, 1, 2, 1, 1}));

    array->removeObject(at(0), false);
    // at(2) has moved down to index 0 after the previous removal.
    array->removeObjectAtIndex(0, false);
    EXPECT_EQ(array->count(), 0u);
    // Taken out without release: the array's references now belong to the test.
    EXPECT_EQ(retainCounts(), (Counts{2, 1, 2, 1, 1}));
    at(0)->release();
    at(2)->release();
}

TEST_F(ArrayTest, RemovingAnAbsentObjectChangesNothing) {
    array->addObject(at(0));
    array->removeObject(at(1));
    EXPECT_EQ(array->count(), 1u);
    EXPECT_EQ(retainCounts(), (Counts{2, 1, 1, 1, 1}));
    // The literal pins the numeric value of CC_INVALID_INDEX, the largest 32-bit unsigned number.
    EXPECT_EQ(array->indexOfObject(at(1)), 4294967295u);
    EXPECT_EQ(array->indexOfObject(at(1)), CC_INVALID_INDEX);
    EXPECT_FALSE(array->containsObject(at(1)));
}

TEST_F(ArrayTest, RemoveAllObjectsReleasesLastToFirstAndKeepsCapacity) {
    array->addObject(new TrackedObject(10, &died));
    array->addObject(new TrackedObject(11, &died));
    array->addObject(new TrackedObject(12, &died));
    // Drops the creation references, leaving the array as sole owner, so that removing the objects
    // destroys them and records their order in died.
    for (CCObject* object : *array) object->release();
    const unsigned int capacity = array->capacity();
    array->removeAllObjects();
    EXPECT_EQ(died, (std::vector<int>{12, 11, 10}));
    EXPECT_EQ(array->count(), 0u);
    EXPECT_EQ(array->capacity(), capacity);
}

TEST_F(ArrayTest, ExchangeSwapsFirstOccurrencesAndKeepsReferences) {
    addAll();
    // A second at(1) in slot 5 shows that only the first match moves: 0 1 2 3 4 1 becomes 0 3 2 1
    // 4 1. It also explains the count of 3 for at(1) below.
    array->addObject(at(1));
    array->exchangeObject(at(1), at(3));
    EXPECT_EQ(tags(), (std::vector<int>{0, 3, 2, 1, 4, 1}));
    array->exchangeObjectAtIndex(0, 4);
    EXPECT_EQ(tags(), (std::vector<int>{4, 3, 2, 1, 0, 1}));
    EXPECT_EQ(retainCounts(), (Counts{2, 3, 2, 2, 2}));
}

TEST_F(ArrayTest, ExchangeWithAnAbsentObjectOrBadIndexChangesNothing) {
    testsupport::LogCapture log;
    array->addObject(at(0));
    array->addObject(at(1));
    // The absent object is tried in both argument positions, since either lookup can be the one
    // that fails. Index 2 below equals the count and is just out of range.
    array->exchangeObject(at(0), at(2));
    array->exchangeObject(at(2), at(0));
    array->exchangeObjectAtIndex(0, 2);
    EXPECT_EQ(tags(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(log.contains("ccArray"));
}

TEST_F(ArrayTest, ReplaceRetainsNewReleasesOldAndKeepsCount) {
    addAll();
    array->replaceObjectAtIndex(2, at(0));
    EXPECT_EQ(tags(), (std::vector<int>{0, 1, 0, 3, 4}));
    // at(0) now fills two slots and has the test's reference, giving 3; at(2) is back to the
    // test's alone.
    EXPECT_EQ(retainCounts(), (Counts{3, 2, 1, 2, 2}));
    // Replacing an object with itself must leave its count unchanged.
    array->replaceObjectAtIndex(2, at(0));
    EXPECT_EQ(retainCounts(), (Counts{3, 2, 1, 2, 2}));
    // The false flag affects only the old object: at(2) is still retained and rises to 2, while
    // at(1) stays at 2 despite having left the array.
    array->replaceObjectAtIndex(1, at(2), false);
    EXPECT_EQ(retainCounts(), (Counts{3, 2, 2, 2, 2}));
    at(1)->release();  // the reference the array gave up without releasing
    testsupport::LogCapture log;
    array->replaceObjectAtIndex(5, at(1));
    EXPECT_EQ(array->count(), 5u);
    EXPECT_FALSE(log.lines().empty());
}

TEST_F(ArrayTest, ReverseObjects) {
    struct Case {
        int count;
        std::vector<int> expected;
    };
    // Covers empty, single, even and odd lengths; in the odd one the middle object stays in place.
    const Case cases[] = {{0, {}}, {1, {0}}, {2, {1, 0}}, {5, {4, 3, 2, 1, 0}}};
    for (const Case& c : cases) {
        array->removeAllObjects();
        for (int i = 0; i < c.count; ++i) array->addObject(at(i));
        array->reverseObjects();
        EXPECT_EQ(tags(), c.expected) << c.count << " objects";
    }
}

TEST_F(ArrayTest, OutOfRangeAccessAnswersNullAndLogs) {
    testsupport::LogCapture log;
    array->addObject(at(0));
    EXPECT_EQ(array->objectAtIndex(1), nullptr);
    array->removeObjectAtIndex(7);
    EXPECT_EQ(array->count(), 1u);
    // One line for each refused call above, the read at index 1 and the removal at 7.
    EXPECT_EQ(log.lines().size(), 2u);
    array->removeAllObjects();
    EXPECT_EQ(array->lastObject(), nullptr);
    array->removeLastObject();
    EXPECT_EQ(at(0)->retainCount(), 1u);
}

TEST_F(ArrayTest, AddObjectsFromArrayAppendsAndRetainsEach) {
    array->addObject(at(0));
    array->addObject(at(1));
    // Appending an array to itself must add only the objects held at the start: 0 1 becomes 0 1 0
    // 1.
    array->addObjectsFromArray(array);
    CCArray* other = CCArray::create(at(2), at(3), nullptr);
    array->addObjectsFromArray(other);
    EXPECT_EQ(tags(), (std::vector<int>{0, 1, 0, 1, 2, 3}));
    // at(0) and at(1) each fill two slots; at(2) and at(3) are held once by array and once by
    // other.
    EXPECT_EQ(retainCounts(), (Counts{3, 3, 3, 3, 1}));
}

TEST_F(ArrayTest, CopyIsDeepAndOwnedByTheCaller) {
    CCArray* texts = CCArray::create(CCString::create("one"), CCString::create("two"), nullptr);
    texts->addObject(at(0));  // cannot be copied: shared instead
    auto* copied = static_cast<CCArray*>(texts->copy());
    ASSERT_NE(copied, nullptr);
    // A count of 1 with no pending autorelease means the caller must release the copy, unlike the
    // result of createWithArray below.
    EXPECT_EQ(copied->retainCount(), 1u);
    EXPECT_EQ(copied->autoreleaseCount(), 0u);
    EXPECT_EQ(copied->count(), 3u);
    EXPECT_EQ(copied->capacity(), 3u);
    for (unsigned int i = 0; i < 2; ++i) {
        EXPECT_NE(copied->objectAtIndex(i), texts->objectAtIndex(i));
        EXPECT_TRUE(copied->objectAtIndex(i)->isEqual(texts->objectAtIndex(i)));
        // The copied strings belong to the new array alone, whereas at(0) is shared and counts the
        // test, texts and copied.
        EXPECT_EQ(copied->objectAtIndex(i)->retainCount(), 1u);
    }
    EXPECT_EQ(copied->objectAtIndex(2), at(0));
    EXPECT_EQ(at(0)->retainCount(), 3u);
    copied->release();
    EXPECT_EQ(at(0)->retainCount(), 2u);

    CCArray* viaCreate = CCArray::createWithArray(texts);
    EXPECT_EQ(viaCreate->count(), 3u);
    EXPECT_EQ(viaCreate->autoreleaseCount(), 1u);
}

TEST_F(ArrayTest, InitDropsTheObjectsHeld) {
    addAll();
    EXPECT_TRUE(array->init());
    EXPECT_EQ(array->count(), 0u);
    EXPECT_EQ(array->capacity(), 1u);
    EXPECT_EQ(retainCounts(), Counts(5, 1));
}

// Unlike CCArray, which grows on the add after it is full, this array doubles with the append that
// fills it. Its values are bare pointers, here to local ints.
TEST(CArray, GrowsAsSoonAsItFillsAndNeverRetains) {
    engine::_ccCArray* values = engine::ccCArrayNew(2);
    int a = 0, b = 0, c = 0;
    engine::ccCArrayAppendValue(values, &a);
    EXPECT_EQ(values->capacity, 2u);
    engine::ccCArrayAppendValue(values, &b);
    EXPECT_EQ(values->capacity, 4u);
    engine::ccCArrayAppendValue(values, &c);
    engine::ccCArrayRemoveValue(values, &b);
    EXPECT_EQ(values->count, 2u);
    // Removing the middle value moved the later one down, keeping the order.
    EXPECT_EQ(values->items[1], &c);
    EXPECT_TRUE(engine::ccCArrayContainsValue(values, &a));
    EXPECT_FALSE(engine::ccCArrayContainsValue(values, &b));
    engine::ccCArrayRemoveValue(values, &b);
    EXPECT_EQ(values->count, 2u);
    engine::ccCArrayFree(values);
    EXPECT_EQ(values, nullptr);
    // The first free set the pointer to null, and freeing null must be harmless.
    engine::ccCArrayFree(values);
}

TEST(CArray, ZeroCapacityGivesOne) {
    engine::_ccCArray* values = engine::ccCArrayNew(0);
    EXPECT_EQ(values->capacity, 1u);
    engine::ccCArrayFree(values);
}

TEST_F(ArrayTest, RetainingArrayFreeReleasesAndClearsThePointer) {
    engine::_ccArray* raw = engine::ccArrayNew(0);
    engine::ccArrayAppendObjectWithResize(raw, at(0));
    engine::ccArrayAppendObjectWithResize(raw, at(1));
    // Two objects held plus five extra need 7 slots; capacity grows by doubling, so it lands on 8.
    engine::ccArrayEnsureExtraCapacity(raw, 5);
    EXPECT_EQ(raw->capacity, 8u);
    EXPECT_EQ(retainCounts(), (Counts{2, 2, 1, 1, 1}));
    engine::ccArrayFree(raw);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(retainCounts(), Counts(5, 1));
}
