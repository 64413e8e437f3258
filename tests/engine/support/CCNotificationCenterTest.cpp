/*
 * Tests a notification centre that keeps one selector for each pair of target and name and calls
 * the selectors when a name is posted. Most tests use a fixture with its own centre and two
 * listeners, so registrations do not carry over; the last one works on the shared instance and
 * purges it itself. Results are read through observerExisted or from a log that Recorder objects
 * append to. The fixture releases its objects before the ObjectLeakTest teardown, which has to
 * come last.
 */
#include "support/CCNotificationCenter.h"

#include <string>

#include <gtest/gtest.h>

#include "support/ObjectLeakCheck.h"

#include "support/CCNotificationObserver.h"

using namespace engine;

namespace {

constexpr const char* kForeground = "event_come_to_foreground";

class Listener : public CCObject {
public:
    void onEvent(CCObject*) {}
    void onOther(CCObject*) {}
};

// A pointer to a member of a derived class does not convert to a base-class one by itself, hence
// the cast. Calling through it is valid only on an object that really is a Listener.
const CallFuncOSelector kOnEvent = static_cast<CallFuncOSelector>(&Listener::onEvent);
const CallFuncOSelector kOnOther = static_cast<CallFuncOSelector>(&Listener::onOther);

class NotificationCenterTest : public testsupport::ObjectLeakTest {
protected:
    void SetUp() override {
        ObjectLeakTest::SetUp();
        centre = new CCNotificationCenter();
        target = new Listener();
        other = new Listener();
    }
    void TearDown() override {
        // The centre goes first, so the count read next shows only references that outlive it; one
        // is the fixture's own from new.
        centre->release();
        EXPECT_EQ(1u, target->retainCount()) << "the centre must not retain targets";
        target->release();
        other->release();
        ObjectLeakTest::TearDown();
    }

    CCNotificationCenter* centre = nullptr;
    Listener* target = nullptr;
    Listener* other = nullptr;
};

TEST_F(NotificationCenterTest, SameTargetAddedTwiceUnderOneNameKeepsOneObserver) {
    centre->addObserver(target, kOnEvent, kForeground, nullptr);
    // Target and name alone decide what is a duplicate. This call adds nothing, so a single
    // removal empties the pair.
    centre->addObserver(target, kOnOther, kForeground, other);  // other selector and filter
    EXPECT_TRUE(centre->observerExisted(target, kForeground));

    centre->removeObserver(target, kForeground);
    EXPECT_FALSE(centre->observerExisted(target, kForeground))
        << "a second observer was kept for the same target and name";
}

TEST_F(NotificationCenterTest, NamesCompareByContent) {
    std::string added = kForeground;
    std::string asked = kForeground;
    // Two buffers with equal text are needed here; with one shared address a plain pointer
    // comparison would pass as well.
    ASSERT_NE(added.c_str(), asked.c_str());

    centre->addObserver(target, kOnEvent, added.c_str(), nullptr);
    // The new text is longer than the name, so the old buffer is overwritten or given up. The
    // lookup works only if the centre made its own copy.
    added.assign("scribbled over after registration");
    EXPECT_TRUE(centre->observerExisted(target, asked.c_str()));

    // A third buffer checks that the duplicate test on adding compares content too.
    std::string again = kForeground;
    centre->addObserver(target, kOnEvent, again.c_str(), nullptr);
    centre->removeObserver(target, asked.c_str());
    EXPECT_FALSE(centre->observerExisted(target, kForeground));
}

TEST_F(NotificationCenterTest, OneTargetUnderTwoNamesHasTwoObservers) {
    centre->addObserver(target, kOnEvent, kForeground, nullptr);
    centre->addObserver(target, kOnEvent, "another_event", nullptr);
    centre->removeObserver(target, "another_event");
    EXPECT_TRUE(centre->observerExisted(target, kForeground));
    EXPECT_FALSE(centre->observerExisted(target, "another_event"));
}

TEST_F(NotificationCenterTest, ObserversAreKeptPerTarget) {
    centre->addObserver(target, kOnEvent, kForeground, nullptr);
    centre->addObserver(other, kOnEvent, kForeground, nullptr);
    centre->removeObserver(target, kForeground);
    EXPECT_FALSE(centre->observerExisted(target, kForeground));
    EXPECT_TRUE(centre->observerExisted(other, kForeground));
}

TEST_F(NotificationCenterTest, RemovingAnUnknownObserverChangesNothing) {
    centre->addObserver(target, kOnEvent, kForeground, nullptr);
    centre->removeObserver(other, kForeground);
    // The name lacks its last letter: a prefix is not a match.
    centre->removeObserver(target, "event_come_to_foregroun");
    centre->removeObserver(target, nullptr);
    EXPECT_TRUE(centre->observerExisted(target, kForeground));
}

/// Records the order of its calls and, once, removes a victim's observer.
class Recorder : public CCObject {
public:
    Recorder(std::string* log, char mark) : m_log(log), m_mark(mark) {}
    void onEvent(CCObject*) {
        *m_log += m_mark;
        if (m_centre) m_centre->removeObserver(m_victim, kForeground);
        // Clearing the centre makes the removal a one-off; later calls only append the mark.
        m_centre = nullptr;
    }
    void removeOnCall(CCNotificationCenter* centre, CCObject* victim) {
        m_centre = centre;
        m_victim = victim;
    }

private:
    std::string* m_log;
    char m_mark;
    CCNotificationCenter* m_centre = nullptr;
    CCObject* m_victim = nullptr;
};

TEST_F(NotificationCenterTest, APostCallsInRegistrationOrderAndRemovalsCountFromTheNextPost) {
    std::string log;
    Recorder a(&log, 'a'), b(&log, 'b'), c(&log, 'c');
    const auto onEvent = static_cast<CallFuncOSelector>(&Recorder::onEvent);
    centre->addObserver(&a, onEvent, kForeground, nullptr);
    // b joins under another name before c, but under kForeground after it. The expected order is
    // a, c, b, because only registrations for the posted name count.
    centre->addObserver(&b, onEvent, "another_event", nullptr);
    centre->addObserver(&c, onEvent, kForeground, nullptr);
    centre->addObserver(&b, onEvent, kForeground, nullptr);
    a.removeOnCall(centre, &c);
    centre->postNotification(kForeground);
    EXPECT_EQ("acb", log) << "c is removed during the post, yet called by it";
    // This post adds "ab", since c is gone by now.
    centre->postNotification(kForeground);
    EXPECT_EQ("acbab", log);
    centre->postNotification("another_event");
    EXPECT_EQ("acbabb", log);
    // Each registration of b goes with its own name.
    centre->removeObserver(&b, kForeground);
    centre->postNotification(kForeground);
    centre->postNotification("another_event");
    EXPECT_EQ("acbabbab", log);
    // The recorders die with this function while the centre lives until TearDown, so the
    // registrations still left are taken out first.
    centre->removeObserver(&a, kForeground);
    centre->removeObserver(&b, "another_event");
}

TEST_F(NotificationCenterTest, NullNameIsRefused) {
    centre->addObserver(target, kOnEvent, nullptr, nullptr);
    EXPECT_FALSE(centre->observerExisted(target, nullptr));
    // A refused null must not end up stored as the empty name either.
    EXPECT_FALSE(centre->observerExisted(target, ""));
}

TEST_F(NotificationCenterTest, ScriptHandlerStaysZero) {
    EXPECT_EQ(0, centre->getScriptHandler());
    centre->unregisterScriptObserver();
    EXPECT_EQ(0, centre->getScriptHandler());
}

TEST(NotificationObserver, KeepsItsOwnCopyOfTheName) {
    Listener target;
    char name[] = "event_come_to_foreground";
    // The same object serves as target and as filter, so the retain count of one below covers both
    // pointers.
    auto* observer = new CCNotificationObserver(&target, kOnEvent, name, &target);
    name[0] = 'X';
    EXPECT_STREQ(kForeground, observer->getName());
    EXPECT_EQ(&target, observer->getTarget());
    EXPECT_EQ(&target, observer->getObject());
    EXPECT_TRUE(observer->getSelector() == kOnEvent);
    EXPECT_EQ(1u, target.retainCount());
    observer->release();
}

using SharedNotificationCenter = testsupport::ObjectLeakTest;

TEST_F(SharedNotificationCenter, PurgeForgetsTheObservers) {
    Listener target;
    CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
    EXPECT_EQ(centre, CCNotificationCenter::sharedNotificationCenter());
    centre->addObserver(&target, kOnEvent, kForeground, nullptr);

    CCNotificationCenter::purgeNotificationCenter();
    CCNotificationCenter::purgeNotificationCenter();  // nothing left to purge
    // Asking for the shared centre builds a new one, which must not know the old registration.
    EXPECT_FALSE(CCNotificationCenter::sharedNotificationCenter()->observerExisted(&target,
                                                                                   kForeground));
    // The check above created another instance, which has to go before the leak check at teardown.
    CCNotificationCenter::purgeNotificationCenter();
}

}  // namespace
