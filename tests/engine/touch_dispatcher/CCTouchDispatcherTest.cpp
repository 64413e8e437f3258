/*
 * Drives a touch dispatcher with hand-built touches and checks which delegates are called, in what
 * order and with how many touches. Recorder and TouchNode append a line to the fixture's shared
 * log for the callbacks they receive, and send() wraps touches in a set and passes it to the
 * dispatcher for one phase. A typical test registers delegates, sends a phase and compares the
 * whole log, so an extra, absent or misplaced call fails it. Hooks on Recorder let a test change
 * the registrations while a dispatch is running. The fixture holds a reference to what its helpers
 * create until tear-down, and tests about lifetime take over that reference themselves.
 */
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base_nodes/CCNode.h"
#include "cocoa/CCPoolManager.h"
#include "cocoa/CCSet.h"
#include "support/ObjectLeakCheck.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"
#include "touch_dispatcher/CCTouchHandler.h"

using engine::CCEvent;
using engine::CCObject;
using engine::CCSet;
using engine::CCTouch;
using engine::CCTouchDelegate;
using engine::CCTouchDispatcher;

namespace {

using Log = std::vector<std::string>;

/// Writes "<name>.<call>" for every call it gets; touches calls add the set
/// size ("a.touchesBegan:2"). Claims a touch when told to.
class Recorder : public CCObject, public CCTouchDelegate {
public:
    // The log is borrowed and has to outlive the recorder. `claims` affects nothing but the answer
    // to ccTouchBegan, so it has no bearing on a standard registration.
    Recorder(std::string name, Log* log, bool claims = true)
        : name_(std::move(name)), log_(log), claims_(claims) {}

    // The entry is written before the hook runs, so the log shows the call ahead of whatever the
    // hook causes. `claims_` is read after the hook, which means the recorder must still exist
    // even if the hook has just removed it from the dispatcher.
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        record("began");
        if (onBegan) onBegan();
        return claims_;
    }
    void ccTouchMoved(CCTouch*, CCEvent*) override { record("moved"); }
    void ccTouchEnded(CCTouch*, CCEvent*) override {
        record("ended");
        if (onEnded) onEnded();
    }
    void ccTouchCancelled(CCTouch*, CCEvent*) override { record("cancelled"); }
    void ccTouchesBegan(CCSet* touches, CCEvent*) override { recordSet("touchesBegan", touches); }
    void ccTouchesMoved(CCSet* touches, CCEvent*) override { recordSet("touchesMoved", touches); }
    void ccTouchesEnded(CCSet* touches, CCEvent*) override { recordSet("touchesEnded", touches); }
    void ccTouchesCancelled(CCSet* touches, CCEvent*) override {
        recordSet("touchesCancelled", touches);
    }

    // Hooks run synchronously inside the dispatch. A test that sends a second event sets the hook
    // back to null first if the change must not be repeated.
    std::function<void()> onBegan;
    std::function<void()> onEnded;
    /// Runs inside every all-touches call, after it is recorded.
    std::function<void()> onTouches;

private:
    void record(const char* call) { log_->push_back(name_ + "." + call); }
    // Records the size of the set at the moment of the call: two touches handed to "a" give
    // "a.touchesBegan:2". The set is dereferenced, so it must not be null, while the event is
    // ignored and may be.
    void recordSet(const char* call, CCSet* touches) {
        log_->push_back(name_ + "." + call + ":" + std::to_string(touches->count()));
        if (onTouches) onTouches();
    }

    std::string name_;
    Log* log_;
    bool claims_;
};

class TouchDispatcherTest : public testsupport::ObjectLeakTest {
protected:
    // The base set-up runs first and the base tear-down last, so the dispatcher and the objects
    // made by the helpers are created and released inside the base fixture's span.
    void SetUp() override {
        ObjectLeakTest::SetUp();
        dispatcher_ = new CCTouchDispatcher();
        dispatcher_->init();
    }
    void TearDown() override {
        // Drops the references that the helpers created. A recorder that is still registered
        // survives this loop on the dispatcher's own reference and goes when the dispatcher is
        // released below.
        for (Recorder* recorder : recorders_) recorder->release();
        for (CCTouch* touch : touches_) touch->release();
        dispatcher_->release();
        ObjectLeakTest::TearDown();
    }

    // The returned pointer is borrowed, because the creation reference belongs to `recorders_`. A
    // test that wants to give it up must take the entry out of the list before calling release(),
    // or TearDown would release it a second time.
    Recorder* recorder(const std::string& name, bool claims = true) {
        recorders_.push_back(new Recorder(name, &log_, claims));
        return recorders_.back();
    }
    // The position follows from the id: touch 2 lies at (20, 20). The touch is kept until
    // TearDown, so a test can send the same object through several phases, which is how a claim is
    // followed from began to ended.
    CCTouch* touch(int id) {
        auto* t = new CCTouch();
        t->setTouchInfo(id, 10.0f * id, 20.0f);
        touches_.push_back(t);
        return t;
    }
    /// Runs one phase with the given touches; the set lives only for the call.
    void send(unsigned int phase, std::initializer_list<CCTouch*> touches) {
        CCSet* set = new CCSet();
        for (CCTouch* t : touches) set->addObject(t);
        // The cancelled phase has no case of its own and is served by the default branch, as any
        // other value would be. The event is null throughout, which suits delegates that ignore
        // it.
        switch (phase) {
            case engine::CCTOUCHBEGAN: dispatcher_->touchesBegan(set, nullptr); break;
            case engine::CCTOUCHMOVED: dispatcher_->touchesMoved(set, nullptr); break;
            case engine::CCTOUCHENDED: dispatcher_->touchesEnded(set, nullptr); break;
            default: dispatcher_->touchesCancelled(set, nullptr); break;
        }
        set->release();
    }

    CCTouchDispatcher* dispatcher_ = nullptr;
    Log log_;
    std::vector<Recorder*> recorders_;
    std::vector<CCTouch*> touches_;
};

// Registration order is 0, -128, 10 and the expected order is -128, 0, 10. All three refuse the
// touch, so each one gets asked.
TEST_F(TouchDispatcherTest, LowerPriorityIsAskedFirstWhateverTheRegistrationOrder) {
    dispatcher_->addTargetedDelegate(recorder("zero", false), 0, false);
    dispatcher_->addTargetedDelegate(recorder("menu", false), -128, false);
    dispatcher_->addTargetedDelegate(recorder("late", false), 10, false);
    send(engine::CCTOUCHBEGAN, {touch(0)});
    EXPECT_EQ(log_, (Log{"menu.began", "zero.began", "late.began"}));
}

// Both kinds of delegate are checked in one event: the targeted pair comes first, newest before
// oldest, then the standard pair in the same manner. The targeted ones refuse, which leaves the
// touch in the set, hence the ":1".
TEST_F(TouchDispatcherTest, AmongEqualPrioritiesTheLaterRegisteredIsAskedFirst) {
    dispatcher_->addTargetedDelegate(recorder("first", false), 0, false);
    dispatcher_->addTargetedDelegate(recorder("second", false), 0, false);
    dispatcher_->addStandardDelegate(recorder("s1"), 0);
    dispatcher_->addStandardDelegate(recorder("s2"), 0);
    send(engine::CCTOUCHBEGAN, {touch(0)});
    EXPECT_EQ(log_, (Log{"second.began", "first.began", "s2.touchesBegan:1", "s1.touchesBegan:1"}));
}

TEST_F(TouchDispatcherTest, SwallowedTouchIsHiddenFromLaterTargetedAndStandardHandlers) {
    dispatcher_->addTargetedDelegate(recorder("swallower"), -1, true);
    dispatcher_->addTargetedDelegate(recorder("later"), 0, false);
    dispatcher_->addStandardDelegate(recorder("standard"), 0);
    CCTouch* a = touch(0);
    send(engine::CCTOUCHBEGAN, {a});
    // Every touch swallowed: the standard handlers are not called at all.
    EXPECT_EQ(log_, (Log{"swallower.began"}));

    // With the began entry cleared, the log shows that the later phases go to the claimer alone.
    // The same touch object has to be sent again, since the claim belongs to it.
    log_.clear();
    send(engine::CCTOUCHMOVED, {a});
    send(engine::CCTOUCHENDED, {a});
    EXPECT_EQ(log_, (Log{"swallower.moved", "swallower.ended"}));
}

// A targeted delegate is asked once per touch, so "picky.began" appears twice for a and b. It
// swallows b, and the standard delegate then receives a set of one.
TEST_F(TouchDispatcherTest, StandardHandlersGetOnlyTheTouchesNobodySwallowed) {
    CCTouch* a = touch(0);
    CCTouch* b = touch(1);
    // Claims (and swallows) only touch b.
    class FirstOnly : public Recorder {
    public:
        using Recorder::Recorder;
        CCTouch* wanted = nullptr;
        // The base call is made for its log entry and its answer is dropped. The claim depends on
        // the identity of the touch, not on its id or position.
        bool ccTouchBegan(CCTouch* touch, CCEvent* event) override {
            Recorder::ccTouchBegan(touch, event);
            return touch == wanted;
        }
    };
    auto* firstOnly = new FirstOnly("picky", &log_);
    firstOnly->wanted = b;
    dispatcher_->addTargetedDelegate(firstOnly, 0, true);
    // This recorder is not in `recorders_`, so the test gives up its own reference here and the
    // registration keeps the object alive until the dispatcher goes.
    firstOnly->release();
    dispatcher_->addStandardDelegate(recorder("standard"), 0);
    send(engine::CCTOUCHBEGAN, {a, b});
    EXPECT_EQ(log_, (Log{"picky.began", "picky.began", "standard.touchesBegan:1"}));
}

// With swallowing off, a claim by "a" does not stop "b" or "refuser" from being asked. The refuser
// hears began and nothing more, and the fourth send adds no entry because the end has dissolved
// both claims.
TEST_F(TouchDispatcherTest, NonSwallowingClaimersAllGetTheTouchThroughItsEnd) {
    dispatcher_->addTargetedDelegate(recorder("a"), 0, false);
    dispatcher_->addTargetedDelegate(recorder("b"), 1, false);
    dispatcher_->addTargetedDelegate(recorder("refuser", false), 2, false);
    CCTouch* t = touch(0);
    send(engine::CCTOUCHBEGAN, {t});
    send(engine::CCTOUCHMOVED, {t});
    send(engine::CCTOUCHENDED, {t});
    send(engine::CCTOUCHMOVED, {t});  // after its end nobody holds it
    EXPECT_EQ(log_, (Log{"a.began", "b.began", "refuser.began", "a.moved", "b.moved", "a.ended",
                         "b.ended"}));
}

TEST_F(TouchDispatcherTest, TheClaimObserverHearsTheFirstClaimerOfEachNewTouchOnly) {
    // A shield above a menu takes the tap; without targeted receivers, or
    // when none claims, the observer hears null; moves and ends say nothing.
    struct Case {
        const char* what;
        bool shieldClaims;
        bool withTargeted;
    };
    for (const Case c : {Case{"the shield takes it", true, true}, Case{"the menu takes it", false, true},
                         Case{"only standard receivers", false, false}}) {
        // Each case has its own dispatcher, so registrations and the observer do not carry over to
        // the next one. The fixture's dispatcher takes no part.
        CCTouchDispatcher* dispatcher = new CCTouchDispatcher();
        dispatcher->init();
        Recorder* shield = recorder("shield", c.shieldClaims);
        // The menu claims exactly when the shield does not, so in the cases with targeted
        // delegates there is one possible claimer.
        Recorder* menu = recorder("menu", !c.shieldClaims);
        if (c.withTargeted) {
            // The menu is registered first but ranks second: -129 is asked before -128. The
            // outcome therefore rests on priority and not on the order of these two lines.
            dispatcher->addTargetedDelegate(menu, -128, true);
            dispatcher->addTargetedDelegate(shield, -129, true);
        }
        std::vector<engine::CCTouchDelegate*> heard;
        // The lambda writes to `heard` by reference, so the dispatcher must be released before the
        // vector leaves scope at the end of the iteration.
        dispatcher->setClaimObserver([&](engine::CCTouchDelegate* claimer) { heard.push_back(claimer); });
        CCTouch* t = touch(0);
        CCSet* set = new CCSet();
        set->addObject(t);
        dispatcher->touchesBegan(set, nullptr);
        dispatcher->touchesMoved(set, nullptr);
        dispatcher->touchesEnded(set, nullptr);
        set->release();
        engine::CCTouchDelegate* expected = !c.withTargeted ? nullptr : c.shieldClaims ? shield : menu;
        // Comparing with a one-element list checks the count as well as the claimer. An observer
        // call for the move or the end would make the list longer, and in the case without
        // targeted delegates the single element is null.
        EXPECT_EQ(heard, std::vector<engine::CCTouchDelegate*>{expected}) << c.what;
        dispatcher->release();
    }
}

// The second cancel of the same touch finds no claimer left, so "claimer.cancelled" appears once.
// The refuser gets no cancel at all.
TEST_F(TouchDispatcherTest, CancelReachesOnlyClaimersAndReleasesTheClaim) {
    dispatcher_->addTargetedDelegate(recorder("claimer"), 0, false);
    dispatcher_->addTargetedDelegate(recorder("refuser", false), 1, false);
    CCTouch* t = touch(0);
    send(engine::CCTOUCHBEGAN, {t});
    send(engine::CCTOUCHCANCELLED, {t});
    send(engine::CCTOUCHCANCELLED, {t});
    EXPECT_EQ(log_, (Log{"claimer.began", "refuser.began", "claimer.cancelled"}));
}

TEST_F(TouchDispatcherTest, DelegateRemovingItselfInItsCallbackIsSafeAndGoneAfterTheDispatch) {
    // This must be the first recorder made, because the erase below drops the first entry of the
    // list.
    Recorder* self = recorder("self");
    dispatcher_->addTargetedDelegate(self, 0, false);
    dispatcher_->addTargetedDelegate(recorder("other", false), 1, false);
    // The dispatcher holds the only other reference: without the deferral the
    // delegate would die inside its own callback.
    recorders_.erase(recorders_.begin());
    // The lambda captures a raw pointer and so adds no reference that would keep the delegate
    // alive.
    self->onBegan = [this, self] { dispatcher_->removeDelegate(self); };
    self->release();
    // Emptying the autorelease pool first keeps objects still waiting there from blurring the live
    // count taken next.
    engine::CCPoolManager::sharedPoolManager()->pop();
    // The count is taken before touch(0) exists. That touch stays alive in `touches_` and adds
    // one, so a strictly lower count afterwards needs at least two objects gone: the handler and
    // its delegate.
    const unsigned int before = CCObject::liveObjectCount();

    send(engine::CCTOUCHBEGAN, {touch(0)});
    EXPECT_EQ(log_, (Log{"self.began", "other.began"}));
    EXPECT_LT(CCObject::liveObjectCount(), before) << "the handler and its delegate are freed";

    log_.clear();
    // A second event proves that the removal took effect, while the first log above shows that it
    // did not disturb the delegates still to be called.
    send(engine::CCTOUCHBEGAN, {touch(1)});
    EXPECT_EQ(log_, (Log{"other.began"}));
}

// The same check for the all-touches path, where the hook runs from recordSet() once the entry is
// written. "other" at priority 1 must still get the event during which "self" leaves.
TEST_F(TouchDispatcherTest, StandardDelegateRemovingItselfInItsCallbackIsSafeAndGoneAfterwards) {
    Recorder* self = recorder("self");
    dispatcher_->addStandardDelegate(self, 0);
    dispatcher_->addStandardDelegate(recorder("other"), 1);
    // As above: the dispatcher holds the last reference while the call runs.
    recorders_.erase(recorders_.begin());
    self->onTouches = [this, self] { dispatcher_->removeDelegate(self); };
    self->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
    const unsigned int before = CCObject::liveObjectCount();

    send(engine::CCTOUCHBEGAN, {touch(0)});
    EXPECT_EQ(log_, (Log{"self.touchesBegan:1", "other.touchesBegan:1"}));
    EXPECT_LT(CCObject::liveObjectCount(), before) << "the handler and its delegate are freed";

    log_.clear();
    send(engine::CCTOUCHBEGAN, {touch(1)});
    EXPECT_EQ(log_, (Log{"other.touchesBegan:1"}));
}

TEST_F(TouchDispatcherTest, DelegateAddedInsideACallbackDoesNotSeeTheCurrentEvent) {
    Recorder* adder = recorder("adder", false);
    Recorder* newcomer = recorder("newcomer", false);
    // At priority -5 the newcomer ranks ahead of the adder at 0. It misses the first event because
    // the list being walked is left as it was, and comes first in the second one.
    adder->onBegan = [this, newcomer] { dispatcher_->addTargetedDelegate(newcomer, -5, false); };
    dispatcher_->addTargetedDelegate(adder, 0, false);
    send(engine::CCTOUCHBEGAN, {touch(0)});
    EXPECT_EQ(log_, (Log{"adder.began"}));
    log_.clear();
    adder->onBegan = nullptr;
    send(engine::CCTOUCHBEGAN, {touch(1)});
    EXPECT_EQ(log_, (Log{"newcomer.began", "adder.began"}));
}

// Removing and re-adding within one dispatch leaves the original registration in force, so the new
// priority 10 and the swallow flag are ignored. If 10 had been taken over, "middle" at 5 would be
// asked first.
TEST_F(TouchDispatcherTest, RemoveThenAddInsideOneDispatchKeepsTheFirstRegistration) {
    Recorder* flip = recorder("flip", false);
    dispatcher_->addTargetedDelegate(recorder("middle", false), 5, false);
    dispatcher_->addTargetedDelegate(flip, 0, false);
    flip->onBegan = [this, flip] {
        dispatcher_->removeDelegate(flip);
        dispatcher_->addTargetedDelegate(flip, 10, true);
    };
    send(engine::CCTOUCHBEGAN, {touch(0)});
    // Without this the second event would run the remove and add again.
    flip->onBegan = nullptr;
    log_.clear();
    send(engine::CCTOUCHBEGAN, {touch(1)});
    // Still once, still at priority 0 ahead of "middle".
    EXPECT_EQ(log_, (Log{"flip.began", "middle.began"}));
}

TEST_F(TouchDispatcherTest, RemoveAllInsideACallbackEmptiesBothListsAfterTheDispatch) {
    Recorder* quitter = recorder("quitter", false);
    dispatcher_->addTargetedDelegate(quitter, 0, false);
    dispatcher_->addStandardDelegate(recorder("standard"), 0);
    Recorder* added = recorder("added", false);
    // The delegate is added first and everything is removed afterwards, so the clear has to cover
    // the pending addition too. The running event still reaches "standard", and the next one
    // reaches nobody.
    quitter->onBegan = [this, added] {
        dispatcher_->addTargetedDelegate(added, 0, false);
        dispatcher_->removeAllDelegates();
    };
    send(engine::CCTOUCHBEGAN, {touch(0)});
    EXPECT_EQ(log_, (Log{"quitter.began", "standard.touchesBegan:1"}));
    log_.clear();
    send(engine::CCTOUCHBEGAN, {touch(1)});
    EXPECT_TRUE(log_.empty());
}

// The second call asks for priority -10 and swallowing. Were either the flag or a second entry
// accepted, "next" would go unasked or "twice" would be logged twice.
TEST_F(TouchDispatcherTest, DuplicateRegistrationKeepsTheFirstSettings) {
    Recorder* twice = recorder("twice");
    dispatcher_->addTargetedDelegate(twice, 0, false);
    dispatcher_->addTargetedDelegate(twice, -10, true);
    dispatcher_->addTargetedDelegate(recorder("next", false), 1, false);
    send(engine::CCTOUCHBEGAN, {touch(0)});
    EXPECT_EQ(log_, (Log{"twice.began", "next.began"}));
}

// The duplicate rule applies within one kind of registration, not across the two. The delegate
// refuses the touch so that its standard side sees it as well, and a single removeDelegate() ends
// both registrations.
TEST_F(TouchDispatcherTest, DelegateMayHoldOneTargetedAndOneStandardRegistration) {
    Recorder* both = recorder("both", false);
    dispatcher_->addTargetedDelegate(both, 0, false);
    dispatcher_->addStandardDelegate(both, 0);
    send(engine::CCTOUCHBEGAN, {touch(0)});
    EXPECT_EQ(log_, (Log{"both.began", "both.touchesBegan:1"}));
    dispatcher_->removeDelegate(both);
    log_.clear();
    send(engine::CCTOUCHBEGAN, {touch(1)});
    EXPECT_TRUE(log_.empty());
}

TEST_F(TouchDispatcherTest, WithDispatchEventsOffNoDelegateIsCalled) {
    dispatcher_->addTargetedDelegate(recorder("t"), 0, false);
    dispatcher_->addStandardDelegate(recorder("s"), 0);
    dispatcher_->setDispatchEvents(false);
    CCTouch* t = touch(0);
    // Walks the phase values from 0 up to ccTouchMax, relying on send() to map each one to its
    // dispatcher call.
    for (unsigned int phase = 0; phase < engine::ccTouchMax; ++phase) send(phase, {t});
    EXPECT_TRUE(log_.empty());
}

TEST_F(TouchDispatcherTest, StandardOnlyDispatchPassesTheWholeSet) {
    dispatcher_->addStandardDelegate(recorder("s"), 0);
    // The elements of a braced list are evaluated from left to right, so `touches_[0]` below is
    // the touch with id 0.
    send(engine::CCTOUCHBEGAN, {touch(0), touch(1), touch(2)});
    send(engine::CCTOUCHENDED, {touches_[0]});
    EXPECT_EQ(log_, (Log{"s.touchesBegan:3", "s.touchesEnded:1"}));
}

TEST_F(TouchDispatcherTest, RegisteredDelegateStaysAliveUntilRemoved) {
    auto* held = new Recorder("held", &log_);
    dispatcher_->addTargetedDelegate(held, 0, true);
    // Emptying the pool makes the count exact: one reference from the test and one from the
    // registration. Outside a dispatch the removal takes effect at once, and the count falls to 1
    // without another event.
    engine::CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(held->retainCount(), 2u);
    dispatcher_->removeDelegate(held);
    EXPECT_EQ(held->retainCount(), 1u);
    held->release();
}

/// A node that takes touches one by one, claiming every touch it is offered.
class TouchNode : public engine::CCNode, public CCTouchDelegate {
public:
    explicit TouchNode(Log* log) : log_(log) {}
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        log_->push_back("node.began");
        return true;
    }
    void ccTouchEnded(CCTouch*, CCEvent*) override { log_->push_back("node.ended"); }

private:
    Log* log_;
};

TEST_F(TouchDispatcherTest, ANodeHiddenByItselfOrAnAncestorIsNotOfferedNewTouches) {
    enum Hidden { kNothing, kItself, kParent, kGrandparent };
    struct Case {
        Hidden hidden;
        Log expected;
    } cases[] = {
        {kNothing, {"node.began", "node.ended"}},
        {kItself, {"behind.began", "behind.ended"}},
        {kParent, {"behind.began", "behind.ended"}},
        {kGrandparent, {"behind.began", "behind.ended"}},
    };
    // Registered once for all four cases, behind the node at priority 0. A visible node swallows
    // the touch and "behind" stays silent, while a hidden one is passed over and "behind" takes
    // it.
    dispatcher_->addTargetedDelegate(recorder("behind"), 1, true);
    for (const Case& c : cases) {
        auto* grandparent = new engine::CCNode();
        auto* parent = new engine::CCNode();
        auto* node = new TouchNode(&log_);
        grandparent->addChild(parent);
        parent->addChild(node);
        // At most one of the three levels is hidden in each case, so a failure points to the level
        // at which the check went wrong.
        node->setVisible(c.hidden != kItself);
        parent->setVisible(c.hidden != kParent);
        grandparent->setVisible(c.hidden != kGrandparent);
        dispatcher_->addTargetedDelegate(node, 0, true);
        log_.clear();
        CCTouch* t = touch(static_cast<int>(c.hidden));
        send(engine::CCTOUCHBEGAN, {t});
        send(engine::CCTOUCHENDED, {t});
        EXPECT_EQ(log_, c.expected) << "hidden: " << c.hidden;
        // The node must be unregistered before the next case, or the dispatcher would keep it
        // alive and offer it the next touch as well.
        dispatcher_->removeDelegate(node);
        node->release();
        parent->release();
        grandparent->release();
    }
}

// Visibility decides whether a new touch is offered, not whether a held one is followed through.
// The parent is hidden between began and ended, and the end must still arrive so that the node is
// not left in its pressed state.
TEST_F(TouchDispatcherTest, ANodeHiddenWhileItHoldsATouchStillGetsItsEnd) {
    auto* parent = new engine::CCNode();
    auto* node = new TouchNode(&log_);
    parent->addChild(node);
    dispatcher_->addTargetedDelegate(node, 0, true);
    CCTouch* t = touch(0);
    send(engine::CCTOUCHBEGAN, {t});
    parent->setVisible(false);
    send(engine::CCTOUCHENDED, {t});
    EXPECT_EQ(log_, (Log{"node.began", "node.ended"}));
    dispatcher_->removeDelegate(node);
    node->release();
    parent->release();
}

}  // namespace
