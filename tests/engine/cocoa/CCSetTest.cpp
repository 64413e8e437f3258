/*
 * Checks a set that holds each object once, takes one reference per member and iterates by
 * address. The tests add, remove and copy members, then read retain counts and destroyed tags to
 * see who still owns what. Removing an object that is not in the set must leave its count alone
 * and be logged.
 */
#include "cocoa/CCSet.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/LogCapture.h"
#include "support/ObjectLeakCheck.h"
#include "support/TrackedObject.h"

using engine::CCObject;
using engine::CCSet;
using testsupport::TrackedObject;

class SetTest : public testsupport::ObjectLeakTest {};

TEST_F(SetTest, AddsOnceAndIteratesByAddress) {
    std::vector<TrackedObject*> objects;
    for (int i = 0; i < 4; ++i) objects.push_back(new TrackedObject(i));
    CCSet* set = CCSet::create();
    for (int i = 3; i >= 0; --i) set->addObject(objects[i]);
    // Adding a member again takes no second reference, so the count stays at 2: the test's and the
    // set's.
    set->addObject(objects[0]);
    EXPECT_EQ(set->count(), 4u);
    EXPECT_EQ(objects[0]->retainCount(), 2u);
    EXPECT_TRUE(set->containsObject(objects[2]));
    const CCObject* previous = nullptr;
    for (CCObject* member : *set) {
        // Null compares below the first member, and the strict comparison also rules out
        // duplicates.
        EXPECT_LT(previous, member);
        previous = member;
    }
    for (TrackedObject* object : objects) object->release();
}

TEST_F(SetTest, RemovingANonMemberReleasesNothing) {
    testsupport::LogCapture log;
    auto* member = new TrackedObject();
    auto* outsider = new TrackedObject();
    auto* set = new CCSet();
    set->addObject(member);
    set->removeObject(outsider);
    // The outsider's one reference belongs to the test; a release by the set would have destroyed
    // it.
    EXPECT_EQ(outsider->retainCount(), 1u);
    EXPECT_EQ(set->count(), 1u);
    EXPECT_TRUE(log.contains("non-member"));
    set->removeObject(member);
    EXPECT_EQ(member->retainCount(), 1u);
    EXPECT_EQ(set->count(), 0u);
    set->release();
    member->release();
    outsider->release();
}

TEST_F(SetTest, MutableCopyRetainsEachMemberOnceMoreUntilItDies) {
    std::vector<int> died;
    auto* set = new CCSet();
    auto* a = new TrackedObject(1, &died);
    set->addObject(a);
    a->release();
    CCSet* copied = set->mutableCopy();
    EXPECT_EQ(copied->retainCount(), 1u);
    EXPECT_TRUE(copied->containsObject(a));
    // The test gave up its reference, so the two counted here are the set's and the copy's. When
    // the copy dies the count returns to 1, and emptying the original then destroys the object.
    EXPECT_EQ(a->retainCount(), 2u);
    copied->release();
    EXPECT_EQ(a->retainCount(), 1u);
    set->removeAllObjects();
    EXPECT_EQ(died, std::vector<int>{1});
    EXPECT_EQ(set->count(), 0u);
    set->release();
}
