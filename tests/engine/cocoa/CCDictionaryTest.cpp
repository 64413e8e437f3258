/*
 * Exercises a dictionary that keeps its entries in insertion order, holds one reference to each
 * stored object and accepts either text or integer keys, whichever came first. The fixture builds
 * four tracked objects and an empty dictionary; the tests set, replace, remove and copy entries,
 * then read the effects from retain counts, the order of keys and the list of destroyed tags.
 * Calls of the wrong key kind and null objects are refused with a log line, which the tests count.
 */
#include "cocoa/CCDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cocoa/CCArray.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"
#include "support/LogCapture.h"
#include "support/ObjectLeakCheck.h"
#include "support/TrackedObject.h"

using engine::CCArray;
using engine::CCDictElement;
using engine::CCDictionary;
using engine::CCInteger;
using engine::CCObject;
using engine::CCString;
using testsupport::TrackedObject;

namespace {

// The fixture keeps one reference to each of its objects, so a retain count of 2 means that the
// dictionary holds one as well, and 1 means that it has let go.
class DictionaryTest : public testsupport::ObjectLeakTest {
protected:
    void SetUp() override {
        ObjectLeakTest::SetUp();
        dict = new CCDictionary();
        for (int tag = 0; tag < 4; ++tag) objects.push_back(new TrackedObject(tag, &died));
    }
    void TearDown() override {
        // Everything the fixture made is released before the base class's TearDown runs, so none
        // of it is still alive at that point.
        dict->release();
        for (TrackedObject* object : objects) object->release();
        ObjectLeakTest::TearDown();
    }

    TrackedObject* at(int i) { return objects[static_cast<size_t>(i)]; }
    // Copies the keys out in iteration order, so the result stays valid when entries are removed
    // later.
    std::vector<std::string> textKeys() const {
        std::vector<std::string> keys;
        for (CCDictElement* element : *dict) keys.emplace_back(element->getStrKey());
        return keys;
    }

    CCDictionary* dict = nullptr;
    std::vector<TrackedObject*> objects;
    // Tags are appended as objects die, so this shows both which objects were destroyed and in
    // what order. The objects keep a pointer to it, which is why they are released in TearDown,
    // before the members go.
    std::vector<int> died;
};

using Keys = std::vector<std::string>;

}  // namespace

TEST_F(DictionaryTest, IteratesInInsertionOrder) {
    // The keys are not in alphabetical order, so a container that sorted them would fail here.
    const Keys keys = {"zeta", "alpha", "mid", "beta"};
    for (size_t i = 0; i < keys.size(); ++i) dict->setObject(at(int(i)), keys[i]);
    EXPECT_EQ(textKeys(), keys);
    EXPECT_EQ(dict->count(), 4u);
    int expectedTag = 0;
    for (CCDictElement* element : *dict) {
        EXPECT_EQ(static_cast<TrackedObject*>(element->getObject())->tag(), expectedTag++);
    }
}

TEST_F(DictionaryTest, SetRetainsAndRemoveReleases) {
    dict->setObject(at(0), "a");
    dict->setObject(at(1), "b");
    EXPECT_EQ(at(0)->retainCount(), 2u);
    EXPECT_EQ(dict->objectForKey("a"), at(0));
    dict->removeObjectForKey("a");
    EXPECT_EQ(at(0)->retainCount(), 1u);
    EXPECT_EQ(dict->objectForKey("a"), nullptr);
    // Removing a key that is not there leaves the other entries alone: the count stays 1 for "b".
    dict->removeObjectForKey("absent");
    EXPECT_EQ(dict->count(), 1u);
}

TEST_F(DictionaryTest, SettingTheSameObjectChangesNothing) {
    dict->setObject(at(0), "a");
    dict->setObject(at(1), "b");
    // Storing the object already held under a key neither takes another reference nor moves the
    // key, so the order stays a, b. A different object would move "a" to the end, as the next test
    // shows.
    dict->setObject(at(0), "a");
    EXPECT_EQ(textKeys(), (Keys{"a", "b"}));
    EXPECT_EQ(at(0)->retainCount(), 2u);
}

TEST_F(DictionaryTest, ReplacingAnObjectReleasesTheOldAndMovesTheKeyToTheEnd) {
    dict->setObject(at(0), "a");
    dict->setObject(at(1), "b");
    dict->setObject(at(2), "a");
    // A replacement drops the old entry and appends a new one: a, b becomes b, a.
    EXPECT_EQ(textKeys(), (Keys{"b", "a"}));
    EXPECT_EQ(dict->objectForKey("a"), at(2));
    EXPECT_EQ(at(0)->retainCount(), 1u);
    EXPECT_EQ(at(2)->retainCount(), 2u);
}

TEST_F(DictionaryTest, ReplacingTheOnlyOtherReferenceKeepsTheNewObjectAlive) {
    // The old object owns the new one: the new one must be retained before the
    // old one is released.
    auto* owner = new CCArray();
    auto* owned = new TrackedObject(7, &died);
    owner->addObject(owned);
    // From here the array holds the sole reference to the owned object, so the object lives
    // exactly as long as the array does.
    owned->release();
    dict->setObject(owner, "k");
    owner->release();
    // The dictionary is now the array's last owner, so replacing it destroys the array, which in
    // turn releases the owned object. Its count goes from 1 to 2 with the new retain, then back to
    // 1 as the array dies; in the other order it would reach 0 first.
    dict->setObject(owned, "k");
    EXPECT_EQ(dict->objectForKey("k"), owned);
    EXPECT_EQ(owned->retainCount(), 1u);
    EXPECT_TRUE(died.empty());
}

TEST_F(DictionaryTest, LongTextKeysAreKeptWhole) {
    const std::string prefixA(300, 'a');
    // The keys are 556 and 257 characters long and share their last 256. If only the tail were
    // kept, the second set would replace the first and the count would be 1.
    const std::string tail(256, 'x');
    dict->setObject(at(0), prefixA + tail);
    dict->setObject(at(1), "b" + tail);
    EXPECT_EQ(dict->count(), 2u);
    EXPECT_EQ(dict->objectForKey(prefixA + tail), at(0));
    EXPECT_EQ(dict->objectForKey("b" + tail), at(1));
    EXPECT_EQ(dict->objectForKey(tail), nullptr);
    // A default string_view has a null data pointer and length 0; looking it up is allowed and
    // finds nothing.
    EXPECT_EQ(dict->objectForKey(std::string_view()), nullptr);
    EXPECT_EQ(textKeys().front(), prefixA + tail);
}

TEST_F(DictionaryTest, IntegerKindIsFixedByFirstSetAndSurvivesEmptying) {
    testsupport::LogCapture log;
    // The first successful set fixes the key kind. Negative numbers and zero are ordinary keys.
    dict->setObject(at(0), -5);
    dict->setObject(at(1), 0);
    EXPECT_EQ(dict->keyKind(), CCDictionary::KeyKind::Integer);
    EXPECT_EQ(dict->objectForKey(-5), at(0));
    EXPECT_EQ(dict->objectForKey(0), at(1));
    // Emptying removes the entries but keeps the kind, so the dictionary does not go back to Unset
    // and still refuses text keys below.
    dict->removeAllObjects();
    EXPECT_EQ(dict->count(), 0u);
    EXPECT_EQ(dict->keyKind(), CCDictionary::KeyKind::Integer);
    EXPECT_TRUE(log.lines().empty());

    // A text key is now refused: nothing is stored, the object is not retained and one line is
    // logged.
    dict->setObject(at(2), "text");
    EXPECT_EQ(dict->count(), 0u);
    EXPECT_EQ(at(2)->retainCount(), 1u);
    dict->setObject(at(2), 3);
    EXPECT_EQ(dict->objectForKey("3"), nullptr);
    // The text "3" is not converted to the integer 3, so this removes nothing and the entry is
    // still found below.
    dict->removeObjectForKey("3");
    EXPECT_EQ(dict->objectForKey(3), at(2));
    // One line each for the refused set, lookup and removal.
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(DictionaryTest, NeverSetDictionaryAnswersNull) {
    EXPECT_EQ(dict->objectForKey("a"), nullptr);
    EXPECT_EQ(dict->objectForKey(1), nullptr);
    // Lookups and removals do not fix the kind, whichever key type they use; it stays Unset until
    // an object is stored.
    dict->removeObjectForKey(1);
    EXPECT_EQ(dict->keyKind(), CCDictionary::KeyKind::Unset);
    EXPECT_EQ(dict->count(), 0u);
    EXPECT_FALSE(dict->begin() != dict->end());
}

TEST_F(DictionaryTest, ValueForKeyAnswersStringsOrAnEmptyString) {
    dict->setObject(CCString::create("5"), "number");
    dict->setObject(at(0), "object");
    EXPECT_EQ(dict->valueForKey("number")->intValue(), 5);
    // A stored object that is not a string gives an empty string, not null, and so does an absent
    // key. Callers can therefore chain a conversion without a null check, but cannot tell the two
    // cases apart this way.
    const CCString* notString = dict->valueForKey("object");
    ASSERT_NE(notString, nullptr);
    EXPECT_EQ(notString->length(), 0u);
    ASSERT_NE(dict->valueForKey("absent"), nullptr);
    EXPECT_EQ(dict->valueForKey("absent")->length(), 0u);
}

TEST_F(DictionaryTest, RemoveObjectsForKeysAndRemoveAllReleaseInOrder) {
    auto* a = new TrackedObject(10, &died);
    auto* b = new TrackedObject(11, &died);
    auto* c = new TrackedObject(12, &died);
    dict->setObject(a, "a");
    dict->setObject(b, "b");
    dict->setObject(c, "c");
    // After these releases the dictionary is the sole owner, so removing an entry destroys its
    // object at once.
    a->release();
    b->release();
    c->release();
    // Objects die in the order of the key array, not of the dictionary: c gives 12, the absent x
    // is skipped, and a gives 10. The trailing null ends the argument list.
    dict->removeObjectsForKeys(CCArray::create(CCString::create("c"), CCString::create("x"),
                                               CCString::create("a"), nullptr));
    EXPECT_EQ(died, (std::vector<int>{12, 10}));
    dict->setObject(new TrackedObject(13, &died), "d");
    // The new object was stored while its creator still held a reference. This gives that one back
    // through the lookup and leaves the dictionary as sole owner.
    dict->objectForKey("d")->release();
    dict->removeAllObjects();
    // Removing everything goes in insertion order: b (11) was left from before, then d (13).
    EXPECT_EQ(died, (std::vector<int>{12, 10, 11, 13}));
}

TEST_F(DictionaryTest, EntryInHandMayBeRemovedWhileWalking) {
    for (int i = 0; i < 4; ++i) dict->setObject(at(i), std::to_string(i));
    std::vector<std::string> seen;
    for (CCDictElement* element : *dict) {
        // The key is copied before the entry goes. The walk must still reach the next entry after
        // the removal, so all four keys are seen.
        seen.emplace_back(element->getStrKey());
        dict->removeObjectForKey(element->getStrKey());
    }
    EXPECT_EQ(seen, (Keys{"0", "1", "2", "3"}));
    EXPECT_EQ(dict->count(), 0u);
}

TEST_F(DictionaryTest, CopyHoldsCopiesUnderTheSameKeysInOrder) {
    dict->setObject(CCString::create("one"), "b");
    dict->setObject(at(0), "a");
    // The copy belongs to the caller with one reference and is in no autorelease pool, so it must
    // be released by hand.
    auto* copied = static_cast<CCDictionary*>(dict->copy());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->retainCount(), 1u);
    EXPECT_EQ(copied->autoreleaseCount(), 0u);
    EXPECT_EQ(copied->keyKind(), CCDictionary::KeyKind::Text);
    std::vector<std::string> keys;
    for (CCDictElement* element : *copied) keys.emplace_back(element->getStrKey());
    EXPECT_EQ(keys, (Keys{"b", "a"}));
    CCObject* text = copied->objectForKey("b");
    // A string can be copied, so the new dictionary holds a separate, equal object and is its sole
    // owner.
    EXPECT_NE(text, dict->objectForKey("b"));
    EXPECT_TRUE(text->isEqual(dict->objectForKey("b")));
    EXPECT_EQ(text->retainCount(), 1u);
    EXPECT_EQ(copied->objectForKey("a"), at(0));  // cannot be copied: shared
    copied->release();
    // The shared object is back to the references of the fixture and the original; the copy gave
    // up its own when it died.
    EXPECT_EQ(at(0)->retainCount(), 2u);

    // An emptied dictionary still passes its key kind on to a copy, although there are no entries
    // to take it from.
    auto* integers = new CCDictionary();
    integers->setObject(CCInteger::create(4), 4);
    integers->removeAllObjects();
    auto* emptyCopy = static_cast<CCDictionary*>(integers->copy());
    EXPECT_EQ(emptyCopy->keyKind(), CCDictionary::KeyKind::Integer);
    emptyCopy->release();
    integers->release();
}

TEST_F(DictionaryTest, NullObjectIsRefused) {
    testsupport::LogCapture log;
    // A refused set must not fix the kind. The two calls use different key types, and the
    // dictionary is still Unset after both, with one log line for each.
    dict->setObject(nullptr, "a");
    dict->setObject(nullptr, 1);
    EXPECT_EQ(dict->count(), 0u);
    EXPECT_EQ(dict->keyKind(), CCDictionary::KeyKind::Unset);
    EXPECT_EQ(log.lines().size(), 2u);
}
