// Notifications posted from a worker reach their observers on the main
// thread, through the main queue; posted on the main thread they arrive at
// once.

#include <gtest/gtest.h>

#include <json/json.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/HangBound.h"
#include "Utility/PelkDispatch.h"
#include "cocoa/CCObject.h"
#include "support/CCNotificationCenter.h"

namespace {

constexpr const char* kHeard = "PelkDispatchTestNotification";

/// Counts the notification and where it arrived.
class Listener : public engine::CCObject {
public:
    // Registration lasts exactly as long as the object, so a listener on a test's stack is removed
    // before its memory goes away.
    Listener()
    {
        engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, static_cast<engine::CallFuncOSelector>(&Listener::heard), kHeard, nullptr);
    }
    ~Listener() override { engine::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kHeard); }
    void heard(engine::CCObject*)
    {
        ++count;
        // Once false it stays false: a single arrival on the wrong thread cannot be covered up by
        // a later one. As it starts out true, it means something only together with a count above
        // zero.
        onMainThread = onMainThread && PelkIsMainThread();
    }
    int count = 0;
    bool onMainThread = true;
};

TEST(PelkDispatch, APostFromAWorkerArrivesOnTheMainThreadWhenTheMainQueueTurns)
{
    // The queue is shared by the whole process. Emptying it first keeps jobs left by other tests
    // out of the count checked below.
    PelkMainQueue::shared().drain();
    Listener listener;
    // Starts with the value that fails, so the check also shows that the worker really ran.
    bool workerWasMain = true;
    std::thread worker([&] {
        workerWasMain = PelkIsMainThread();
        PelkPostNotification(kHeard);
    });
    // After the join the post is complete and the flag can be read without a lock, so a count of
    // zero means queued and not merely late.
    worker.join();
    EXPECT_FALSE(workerWasMain);
    EXPECT_EQ(listener.count, 0) << "nothing runs on the worker";

    // The result is the number of jobs run: the post became exactly one.
    EXPECT_EQ(PelkMainQueue::shared().waitAndDrain(testsupport::kHangBound), 1);
    EXPECT_EQ(listener.count, 1);
    EXPECT_TRUE(listener.onMainThread);
}

TEST(PelkDispatch, APostOnTheMainThreadArrivesAtOnce)
{
    PelkMainQueue::shared().drain();
    Listener listener;
    ASSERT_TRUE(PelkIsMainThread());
    PelkPostNotification(kHeard);
    EXPECT_EQ(listener.count, 1);
    EXPECT_EQ(PelkMainQueue::shared().drain(), 0) << "nothing was queued";
}

/// What a job throws, and a name for it.
struct ThrowCase {
    const char* name;
    std::function<void()> job;
};

// Lets the test framework print the case by its name; without it the parameter would be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const ThrowCase& c) { return out << c.name; }

class PelkDispatchThrowingJob : public ::testing::TestWithParam<ThrowCase> {};

// A job that throws ends alone: the worker takes the next job.
TEST_P(PelkDispatchThrowingJob, EndsAloneOnAWorker)
{
    // These stand outside the block so that they outlive the queue, whose worker uses them.
    std::mutex mutex;
    std::condition_variable changed;
    bool ran = false;
    {
        // A single worker, so the second job can only run if the thread that met the exception is
        // still taking jobs.
        PelkBackgroundQueue queue(1);
        queue.async(GetParam().job);
        queue.async([&] {
            std::lock_guard<std::mutex> lock(mutex);
            ran = true;
            changed.notify_all();
        });
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is tested before waiting, so a job that finished early is not missed. The
        // bound turns a lost worker into a failure instead of a hang.
        EXPECT_TRUE(changed.wait_for(lock, testsupport::kHangBound, [&] { return ran; }));
    }
    EXPECT_TRUE(ran);
}

// On the main queue too: the rest of the batch runs.
TEST_P(PelkDispatchThrowingJob, EndsAloneOnTheMainQueue)
{
    PelkMainQueue::shared().drain();
    bool ran = false;
    PelkMainQueue::shared().post(GetParam().job);
    PelkMainQueue::shared().post([&] { ran = true; });
    // Both jobs are counted, the one that threw included.
    EXPECT_EQ(PelkMainQueue::shared().drain(), 2);
    EXPECT_TRUE(ran);
}

// Three ways to fail: a standard exception, one raised inside the JSON library, and a plain int,
// which a handler for std::exception alone would not catch.
INSTANTIATE_TEST_SUITE_P(
    Cases, PelkDispatchThrowingJob,
    ::testing::Values(ThrowCase{"RuntimeError", [] { throw std::runtime_error("broken"); }},
                      ThrowCase{"JsonDepth",
                                [] {
                                    // The reader's default nesting limit is 1000, so 1200 opening
                                    // brackets make parse throw instead of returning false.
                                    Json::CharReaderBuilder builder;
                                    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
                                    const std::string deep(1200, '[');
                                    Json::Value value;
                                    std::string errors;
                                    reader->parse(deep.data(), deep.data() + deep.size(), &value, &errors);
                                }},
                      ThrowCase{"NotAnException", [] { throw 7; }}),
    [](const ::testing::TestParamInfo<ThrowCase>& info) { return std::string(info.param.name); });

}  // namespace
