/*
 * Drives a CCScheduler frame by frame and checks which callbacks it makes, in what order and with
 * what time. Probes serve as targets: they log each call in their own vectors and, when given one,
 * in a shared order list, and their hooks call back into the scheduler from inside a callback. The
 * fixture holds one reference to each probe it makes and, once the scheduler is released, expects
 * that to be the last one. In the traces below, a timer's first step only starts its clock, so
 * calls begin with the second step at the earliest.
 */
#include "CCScheduler.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ObjectLeakCheck.h"

using namespace engine;

namespace {

/// A target that records its timer firings and per-frame updates, and can
/// run a hook inside either callback.
class Probe : public CCObject {
public:
    // The order list is borrowed, so it must outlive the probe. With a null list the probe fills
    // only its own vectors.
    explicit Probe(std::vector<std::string>* order = nullptr, std::string name = "")
        : m_order(order), m_name(std::move(name)) {}

    void tick(float dt) {
        ticks.push_back(dt);
        if (m_order) m_order->push_back(m_name + ".tick");
        // The hook runs after the call is logged, so a hook that unschedules this probe still
        // leaves a record of the call that ran it.
        if (onTick) onTick(dt);
    }
    void tock(float dt) {
        tocks.push_back(dt);
        if (m_order) m_order->push_back(m_name + ".tock");
        if (onTock) onTock(dt);
    }
    // Logs the bare name, while timers add ".tick" or ".tock", so one order list can show how
    // updates and timers interleave.
    void update(float dt) override {
        updates.push_back(dt);
        if (m_order) m_order->push_back(m_name);
        if (onUpdate) onUpdate(dt);
    }

    std::vector<float> ticks;
    std::vector<float> tocks;
    std::vector<float> updates;
    std::function<void(float)> onTick;
    std::function<void(float)> onTock;
    std::function<void(float)> onUpdate;

private:
    std::vector<std::string>* m_order;
    std::string m_name;
};

// The casts turn Probe members into the scheduler's general selector type. Calling through them is
// valid only on objects that really are Probes, so these selectors must be paired with Probe
// targets.
const ScheduleSelector kTick = static_cast<ScheduleSelector>(&Probe::tick);
const ScheduleSelector kTock = static_cast<ScheduleSelector>(&Probe::tock);

/// A scheduler and probes, all checked for balanced references at the end.
class SchedulerTest : public testsupport::ObjectLeakTest {
protected:
    void SetUp() override {
        ObjectLeakTest::SetUp();
        scheduler = new CCScheduler();
    }
    // The scheduler goes first so that its references are dropped before the counts are read. What
    // remains must be the single reference from makeProbe. A test that gives that reference up
    // early must also take the probe out of probes, or this loop would read a freed object.
    void TearDown() override {
        scheduler->release();
        for (Probe* probe : probes) {
            EXPECT_EQ(1u, probe->retainCount()) << "scheduler kept a reference";
            probe->release();
        }
        ObjectLeakTest::TearDown();
    }

    // The fixture keeps the reference that comes from new; callers borrow the pointer and must not
    // release it while it is in probes.
    Probe* makeProbe(const std::string& name = "") {
        probes.push_back(new Probe(&order, name));
        return probes.back();
    }

    void step(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) scheduler->update(dt);
    }

    CCScheduler* scheduler = nullptr;
    std::vector<Probe*> probes;
    std::vector<std::string> order;
};

TEST_F(SchedulerTest, TimerWithDelayFiresThreeTimes) {
    Probe* probe = makeProbe();
    scheduler->scheduleSelector(kTick, probe, 1.0f, 2, 0.5f, false);
    EXPECT_EQ(2u, probe->retainCount());

    step(0.25f, 40);

    // The first step only starts the clock; the delay's call gets the time
    // accumulated so far, later calls at least the interval.
    EXPECT_EQ((std::vector<float>{0.5f, 1.0f, 1.0f}), probe->ticks);
    EXPECT_EQ(1u, probe->retainCount()) << "the spent timer should be gone";
}

TEST_F(SchedulerTest, FirstStepAfterSchedulingOnlyStartsTheClock) {
    Probe* probe = makeProbe();
    // Interval 0 means a call on every step once the clock runs, each passing just that step's
    // time.
    scheduler->scheduleSelector(kTick, probe, 0.0f, false);

    step(5.0f);  // time that passed before the timer existed
    EXPECT_TRUE(probe->ticks.empty());

    step(0.016f);
    step(0.02f);
    EXPECT_EQ((std::vector<float>{0.016f, 0.02f}), probe->ticks);
}

TEST_F(SchedulerTest, LimitedTimersFireRepeatPlusOneTimes) {
    struct Case {
        float interval;
        unsigned int repeat;
        float delay;
        std::vector<float> expected;
    };
    // In the last row, 0.75 s have gathered when the 0.625 delay is passed, so 0.125 is carried
    // over. Two more steps make 0.375 and then 0.625, which passes the 0.5 interval. All values
    // are sums of binary fractions, so exact float comparison works.
    const Case cases[] = {
        {0.5f, 0, 0.0f, {0.5f}},
        {0.0f, 3, 0.0f, {0.25f, 0.25f, 0.25f, 0.25f}},
        {0.5f, 1, 0.75f, {0.75f, 0.5f}},
        // The time beyond the delay carries into the first interval.
        {0.5f, 1, 0.625f, {0.75f, 0.625f}},
    };
    for (const Case& c : cases) {
        Probe* probe = makeProbe();
        scheduler->scheduleSelector(kTick, probe, c.interval, c.repeat, c.delay, false);
        // The longest case needs 6 steps, so each timer is spent well before the next case begins
        // on the same scheduler.
        step(0.25f, 30);
        EXPECT_EQ(c.expected, probe->ticks)
            << "interval " << c.interval << " repeat " << c.repeat << " delay " << c.delay;
    }
}

// The surplus over an interval is dropped, unlike the surplus over a delay. If the extra 0.5 s
// were kept, the four steps would give calls of 1.5, 1.25 and 1.0 instead of two calls of 1.5.
TEST_F(SchedulerTest, TimerPassesTimeSinceItsPreviousCall) {
    Probe* probe = makeProbe();
    scheduler->scheduleSelector(kTick, probe, 1.0f, false);
    step(0.0f);
    step(0.75f, 4);
    // 1.5 s accumulated at the second step; elapsed restarts from 0 after a call.
    EXPECT_EQ((std::vector<float>{1.5f, 1.5f}), probe->ticks);
}

TEST_F(SchedulerTest, SchedulingTheSameSelectorAgainOnlyChangesTheInterval) {
    Probe* probe = makeProbe();
    scheduler->scheduleSelector(kTick, probe, 1.0f, 0, 0.0f, false);
    step(0.0f);
    step(0.5f);
    // Repeat, delay and the elapsed time stay; only the interval changes.
    scheduler->scheduleSelector(kTick, probe, 0.75f, kCCRepeatForever, 5.0f, false);
    // Brings the elapsed time from 0.5 to 0.75, which meets the new interval. Had the second
    // call's 5 s delay been taken over, nothing would fire here.
    step(0.25f);
    EXPECT_EQ((std::vector<float>{0.75f}), probe->ticks);
    step(0.25f, 10);
    EXPECT_EQ(1u, probe->ticks.size()) << "the repeat count of the first call must hold";
}

TEST_F(SchedulerTest, PausedTargetKeepsItsTimeUntilResumed) {
    Probe* probe = makeProbe();
    scheduler->scheduleSelector(kTick, probe, 1.0f, false);
    scheduler->scheduleUpdateForTarget(probe, 0, false);
    // A zero step starts the timer's clock without adding time, but it still counts as an update,
    // which is why two updates are expected before the pause.
    step(0.0f);
    step(0.75f);

    scheduler->pauseTarget(probe);
    step(10.0f, 3);
    EXPECT_TRUE(probe->ticks.empty());
    EXPECT_EQ(2u, probe->updates.size());

    scheduler->resumeTarget(probe);
    // The 0.75 s from before the pause plus 0.25 reach the interval of 1.0; the 30 s spent paused
    // add nothing.
    step(0.25f);
    EXPECT_EQ((std::vector<float>{1.0f}), probe->ticks);
    EXPECT_EQ(3u, probe->updates.size());
}

// Pausing belongs to the target, not to a single timer. Paused steps do not even start the clock,
// so after the resume the first step starts it and the second makes the one expected call.
TEST_F(SchedulerTest, TimersScheduledPausedWaitForResume) {
    Probe* probe = makeProbe();
    scheduler->scheduleSelector(kTick, probe, 0.0f, true);
    // A later timer on the same target keeps the entry's paused flag.
    scheduler->scheduleSelector(kTock, probe, 0.0f, false);
    step(0.1f, 3);
    EXPECT_TRUE(probe->ticks.empty());
    EXPECT_TRUE(probe->tocks.empty());

    scheduler->resumeTarget(probe);
    step(0.1f, 2);
    EXPECT_EQ(1u, probe->ticks.size());
    EXPECT_EQ(1u, probe->tocks.size());
}

// The registrations are deliberately unsorted and include ties (c and g, a and e, b and f) as well
// as both ends of the range. Updates have no clock to start, so a single step shows the whole
// order.
TEST_F(SchedulerTest, UpdatesRunLowestPriorityFirstAndEqualOnesInSchedulingOrder) {
    const struct {
        const char* name;
        int priority;
    } registrations[] = {
        {"a", 0},  {"b", 5},  {"c", -1}, {"d", kCCPrioritySystem},
        {"e", 0},  {"f", 5},  {"g", -1}, {"h", 1},
        {"i", -7}, {"j", INT_MAX},
    };
    for (const auto& r : registrations) {
        scheduler->scheduleUpdateForTarget(makeProbe(r.name), r.priority, false);
    }
    step(0.016f);
    EXPECT_EQ((std::vector<std::string>{"d", "i", "c", "g", "a", "e", "h", "b", "f", "j"}),
              order);
}

// The timer is registered first, yet the update leads in each step. The timer is missing from the
// first step because that one only starts its clock.
TEST_F(SchedulerTest, UpdatesRunBeforeTimersAndGetTheFrameTime) {
    Probe* timerFirst = makeProbe("t");
    Probe* updated = makeProbe("u");
    scheduler->scheduleSelector(kTick, timerFirst, 0.0f, false);
    scheduler->scheduleUpdateForTarget(updated, 3, false);
    step(0.5f);
    step(0.5f);
    EXPECT_EQ((std::vector<std::string>{"u", "u", "t.tick"}), order);
    EXPECT_EQ((std::vector<float>{0.5f, 0.5f}), updated->updates);
}

TEST_F(SchedulerTest, SchedulingAnUpdateTwiceKeepsTheFirstPriority) {
    Probe* a = makeProbe("a");
    Probe* b = makeProbe("b");
    scheduler->scheduleUpdateForTarget(a, 10, false);
    scheduler->scheduleUpdateForTarget(b, 0, false);
    // Neither the new priority nor the paused flag takes effect: a still runs, and still after b.
    // The count of 2 also shows that the repeated call takes no second reference.
    scheduler->scheduleUpdateForTarget(a, -10, true);
    step(0.1f);
    EXPECT_EQ((std::vector<std::string>{"b", "a"}), order);
    EXPECT_EQ(2u, a->retainCount());
}

// Step 1 logs p's update and starts the clocks. In step 2 p updates and ticks, and that tick
// cancels the tock due right after it, while the later target still gets its turn. Step 3 reaches
// only the later target.
TEST_F(SchedulerTest, TimerThatUnschedulesItselfThenItsTargetFinishesCleanly) {
    Probe* probe = makeProbe("p");
    Probe* later = makeProbe("later");
    scheduler->scheduleSelector(kTick, probe, 0.0f, false);
    scheduler->scheduleSelector(kTock, probe, 0.0f, false);
    scheduler->scheduleUpdateForTarget(probe, 0, false);
    scheduler->scheduleSelector(kTick, later, 0.0f, false);
    probe->onTick = [&](float) {
        scheduler->unscheduleSelector(kTick, probe);
        scheduler->unscheduleAllForTarget(probe);
    };
    // The only holder of the target is the scheduler: dropping the entry
    // after its turn must not touch anything freed.
    probes.erase(probes.begin());
    // Gives up the fixture's own reference, so the scheduler has to keep the probe alive until the
    // callback that unschedules it has returned.
    probe->release();

    step(0.1f);
    step(0.1f);

    EXPECT_EQ((std::vector<std::string>{"p", "p", "p.tick", "later.tick"}), order);
    step(0.1f);
    EXPECT_EQ((std::vector<std::string>{"p", "p", "p.tick", "later.tick", "later.tick"}),
              order);
}

// Removing an element from the list being walked can make the walk skip its neighbour. That would
// lose the tock of step 2 and leave one "p.tock" instead of two.
TEST_F(SchedulerTest, RemovingTheRunningTimerStillRunsTheNextOneInTheSameStep) {
    Probe* probe = makeProbe("p");
    scheduler->scheduleSelector(kTick, probe, 0.0f, false);
    scheduler->scheduleSelector(kTock, probe, 0.0f, false);
    probe->onTick = [&](float) { scheduler->unscheduleSelector(kTick, probe); };
    step(0.1f, 3);
    EXPECT_EQ((std::vector<std::string>{"p.tick", "p.tock", "p.tock"}), order);
}

// In step 2 the second target's update has already run when the first target's timer removes it,
// so "second" appears twice. Its own timer, due later in that step, must not fire.
TEST_F(SchedulerTest, CallbackRemovingALaterTargetStopsItInTheSameStep) {
    Probe* first = makeProbe("first");
    Probe* second = makeProbe("second");
    scheduler->scheduleSelector(kTick, first, 0.0f, false);
    scheduler->scheduleSelector(kTick, second, 0.0f, false);
    scheduler->scheduleUpdateForTarget(second, 0, false);
    first->onTick = [&](float) { scheduler->unscheduleAllForTarget(second); };
    step(0.1f, 3);
    EXPECT_EQ((std::vector<std::string>{"second", "second", "first.tick", "first.tick"}), order);
    EXPECT_EQ(1u, second->retainCount());
}

TEST_F(SchedulerTest, TimerScheduledDuringAStepOnALaterTargetStartsItsClockThere) {
    Probe* first = makeProbe("first");
    Probe* second = makeProbe("second");
    scheduler->scheduleSelector(kTick, first, 0.0f, false);
    first->onTick = [&](float) { scheduler->scheduleSelector(kTick, second, 0.0f, false); };
    step(0.1f);  // first starts its clock
    step(0.1f);  // first fires and schedules second, whose clock starts in this step
    EXPECT_TRUE(second->ticks.empty());
    // The hook runs again here and schedules a timer that already exists. This leaves its clock
    // alone, so second still fires in this step.
    step(0.1f);
    EXPECT_EQ((std::vector<float>{0.1f}), second->ticks);
}

TEST_F(SchedulerTest, UpdateRemovedDuringAStepIsSkippedAndRevivedWithItsOldSettings) {
    Probe* a = makeProbe("a");
    Probe* b = makeProbe("b");
    Probe* c = makeProbe("c");
    scheduler->scheduleUpdateForTarget(a, -5, false);
    scheduler->scheduleUpdateForTarget(b, 0, false);
    scheduler->scheduleUpdateForTarget(c, 0, false);
    bool done = false;
    a->onUpdate = [&](float) {
        if (done) return;
        done = true;
        scheduler->unscheduleUpdateForTarget(b);
        scheduler->unscheduleUpdateForTarget(c);
        scheduler->scheduleUpdateForTarget(c, 9, false);  // revives c at priority 0
    };
    step(0.1f);
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), order);
    EXPECT_EQ(1u, b->retainCount()) << "b's entry is removed at the end of the step";

    order.clear();
    // The old entry is gone by now, so this is a fresh registration and its priority of -9 counts,
    // placing b ahead of a.
    scheduler->scheduleUpdateForTarget(b, -9, false);
    step(0.1f);
    EXPECT_EQ((std::vector<std::string>{"b", "a", "c"}), order);
}

TEST_F(SchedulerTest, UpdateThatUnschedulesItselfIsNotCalledAgain) {
    Probe* probe = makeProbe("p");
    scheduler->scheduleUpdateForTarget(probe, 0, false);
    probe->onUpdate = [&](float) { scheduler->unscheduleUpdateForTarget(probe); };
    step(0.1f, 3);
    EXPECT_EQ(1u, probe->updates.size());
}

// A spent timer must remove only itself. Its replacement has the same target and selector, so
// clean-up by that pair after the callback would delete the new timer too. The first timer fires
// in step 2 and the replacement in steps 3 to 5, making four calls.
TEST_F(SchedulerTest, LimitedTimerReplacedInItsLastCallbackKeepsTheReplacement) {
    Probe* probe = makeProbe();
    scheduler->scheduleSelector(kTick, probe, 0.0f, 0, 0.0f, false);
    bool replaced = false;
    probe->onTick = [&](float) {
        if (replaced) return;
        replaced = true;
        scheduler->unscheduleSelector(kTick, probe);
        scheduler->scheduleSelector(kTick, probe, 0.0f, false);
    };
    step(0.1f, 5);
    // One call from the first timer; the replacement starts its clock in the
    // same step and then fires every frame.
    EXPECT_EQ(4u, probe->ticks.size());
}

// The priority limit protects only targets without timers. A target that has one is dropped whole,
// so negativeWithTimer loses its update as well, although its priority of -1 lies below the limit
// of 0.
TEST_F(SchedulerTest, UnscheduleAllWithMinPriorityZeroKeepsNegativeUpdatesOfTargetsWithoutTimers) {
    Probe* system = makeProbe("system");
    Probe* negative = makeProbe("negative");
    Probe* negativeWithTimer = makeProbe("negativeWithTimer");
    Probe* zero = makeProbe("zero");
    Probe* positive = makeProbe("positive");
    scheduler->scheduleUpdateForTarget(system, kCCPrioritySystem, false);
    scheduler->scheduleUpdateForTarget(negative, -1, false);
    scheduler->scheduleUpdateForTarget(negativeWithTimer, -1, false);
    scheduler->scheduleSelector(kTick, negativeWithTimer, 0.0f, false);
    scheduler->scheduleUpdateForTarget(zero, 0, false);
    scheduler->scheduleUpdateForTarget(positive, 1, false);
    scheduler->scheduleSelector(kTick, positive, 0.0f, false);

    scheduler->unscheduleAllWithMinPriority(0);
    step(0.1f, 2);
    EXPECT_EQ((std::vector<std::string>{"system", "negative", "system", "negative"}), order);

    order.clear();
    // The limit is inclusive: an update at exactly -1 goes, while the system priority, being
    // lower, stays.
    scheduler->unscheduleAllWithMinPriority(-1);
    step(0.1f);
    EXPECT_EQ((std::vector<std::string>{"system"}), order);

    // Unlike the calls with a limit above it, this one also removes the update at system priority.
    scheduler->unscheduleAll();
    order.clear();
    step(0.1f);
    EXPECT_TRUE(order.empty());
}

// Step 1 logs both updates and starts the clocks. In step 2 the updates run again, a ticks, and
// b's tick clears everything, so b's tock and c's tick never come. The targets must outlive the
// callback even though the scheduler held their last references.
TEST_F(SchedulerTest, UnscheduleAllInsideACallbackFinishesTheStepSafely) {
    Probe* a = makeProbe("a");
    Probe* b = makeProbe("b");
    Probe* c = makeProbe("c");
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleUpdateForTarget(c, 1, false);
    scheduler->scheduleSelector(kTick, a, 0.0f, false);
    scheduler->scheduleSelector(kTick, b, 0.0f, false);
    scheduler->scheduleSelector(kTock, b, 0.0f, false);
    scheduler->scheduleSelector(kTick, c, 0.0f, false);
    b->onTick = [&](float) { scheduler->unscheduleAll(); };
    // Only the scheduler holds the targets now.
    probes.clear();
    a->release();
    b->release();
    c->release();
    step(0.1f);
    step(0.1f);
    EXPECT_EQ((std::vector<std::string>{"a", "c", "a", "c", "a.tick", "b.tick"}), order);
    step(0.1f);
    EXPECT_EQ(6u, order.size());
}

TEST_F(SchedulerTest, TargetDestroyedByItsRemovalMayUnscheduleOthers) {
    // A target whose destructor unschedules another target: the registry must
    // not be walking a freed entry when the release runs.
    struct Owner : Probe {
        CCScheduler* scheduler = nullptr;
        CCObject* other = nullptr;
        ~Owner() override { scheduler->unscheduleAllForTarget(other); }
    };
    Probe* other = makeProbe("other");
    auto* owner = new Owner();
    owner->scheduler = scheduler;
    owner->other = other;
    scheduler->scheduleSelector(kTick, owner, 0.0f, false);
    scheduler->scheduleSelector(kTick, other, 0.0f, false);
    owner->onTick = [&](float) { scheduler->unscheduleAllForTarget(owner); };
    owner->release();

    // Step 1 starts both clocks. In step 2 owner unschedules itself and other still gets its tick.
    // The owner's destructor then removes other, so step 3 calls nothing.
    step(0.1f, 3);
    // owner is released when the step ends, and other goes with it.
    EXPECT_EQ(1u, other->ticks.size());
    EXPECT_EQ(1u, other->retainCount());

    // Repeats the case with per-frame updates and outside a step: unscheduleAll drops the last
    // reference to owner2, whose destructor then calls back into the scheduler.
    auto* owner2 = new Owner();
    owner2->scheduler = scheduler;
    owner2->other = other;
    scheduler->scheduleUpdateForTarget(owner2, 0, false);
    scheduler->scheduleUpdateForTarget(other, 0, false);
    owner2->release();
    scheduler->unscheduleAll();
    EXPECT_EQ(1u, other->retainCount());
}

// The scale applies once, before the time reaches updates and timers alike: a step of 0.5 arrives
// as 0.25 in both.
TEST_F(SchedulerTest, TimeScaleMultipliesTheFrameTime) {
    Probe* probe = makeProbe();
    scheduler->setTimeScale(0.5f);
    scheduler->scheduleUpdateForTarget(probe, 0, false);
    scheduler->scheduleSelector(kTick, probe, 0.0f, false);
    step(0.5f, 2);
    EXPECT_EQ((std::vector<float>{0.25f, 0.25f}), probe->updates);
    EXPECT_EQ((std::vector<float>{0.25f}), probe->ticks);
}

TEST_F(SchedulerTest, NullTargetsAndSelectorsAreIgnored) {
    Probe* probe = makeProbe();
    scheduler->scheduleSelector(nullptr, probe, 0.0f, false);
    scheduler->scheduleSelector(kTick, nullptr, 0.0f, false);
    scheduler->scheduleUpdateForTarget(nullptr, 0, false);
    scheduler->unscheduleSelector(nullptr, probe);
    scheduler->unscheduleSelector(kTick, nullptr);
    scheduler->unscheduleUpdateForTarget(nullptr);
    scheduler->unscheduleAllForTarget(nullptr);
    scheduler->pauseTarget(nullptr);
    scheduler->resumeTarget(nullptr);
    scheduler->unscheduleSelector(kTick, probe);  // never scheduled
    step(0.1f);
    // A count of 1 shows that the rejected null selector did not leave the probe retained.
    EXPECT_EQ(1u, probe->retainCount());
}

TEST_F(SchedulerTest, DestroyingTheSchedulerReleasesEveryTarget) {
    Probe* a = makeProbe();
    Probe* b = makeProbe();
    scheduler->scheduleSelector(kTick, a, 1.0f, false);
    scheduler->scheduleSelector(kTock, a, 1.0f, false);
    scheduler->scheduleUpdateForTarget(a, kCCPrioritySystem, false);
    scheduler->scheduleUpdateForTarget(b, 4, true);
    // One reference is the fixture's, one covers both timers together and one belongs to the
    // update. A target therefore gains no reference per additional timer.
    EXPECT_EQ(3u, a->retainCount());
    // An update scheduled as paused holds its target just like a running one.
    EXPECT_EQ(2u, b->retainCount());
    // TearDown releases the scheduler and checks both are back to 1.
}

}  // namespace
