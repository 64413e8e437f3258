// Notifications posted from a worker reach their observers on the main
// thread, through the main queue; posted on the main thread they arrive at
// once.

#include <gtest/gtest.h>

#include <thread>

#include "Utility/PelkDispatch.h"
#include "cocoa/CCObject.h"
#include "support/CCNotificationCenter.h"

namespace {

constexpr const char* kHeard = "PelkDispatchTestNotification";

/// Counts the notification and where it arrived.
class Listener : public engine::CCObject {
public:
    Listener()
    {
        engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, static_cast<engine::CallFuncOSelector>(&Listener::heard), kHeard, nullptr);
    }
    ~Listener() override { engine::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kHeard); }
    void heard(engine::CCObject*)
    {
        ++count;
        onMainThread = onMainThread && PelkIsMainThread();
    }
    int count = 0;
    bool onMainThread = true;
};

TEST(PelkDispatch, APostFromAWorkerArrivesOnTheMainThreadWhenTheMainQueueTurns)
{
    PelkMainQueue::shared().drain();
    Listener listener;
    bool workerWasMain = true;
    std::thread worker([&] {
        workerWasMain = PelkIsMainThread();
        PelkPostNotification(kHeard);
    });
    worker.join();
    EXPECT_FALSE(workerWasMain);
    EXPECT_EQ(listener.count, 0) << "nothing runs on the worker";

    EXPECT_EQ(PelkMainQueue::shared().waitAndDrain(std::chrono::seconds(5)), 1);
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

}  // namespace
