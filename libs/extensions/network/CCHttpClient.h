#pragma once

// Asynchronous HTTP GET and POST. Requests are performed one at a time, in
// the order sent, on one worker thread; each request gets exactly one
// response, handed to its callback on the main thread by a scheduler timer,
// at most one per frame, oldest first. The timer is paused while nothing is
// pending. The worker never touches the scheduler: send() resumes the timer.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

#include "cocoa/CCObject.h"

namespace engine {

class CCScheduler;

namespace extension {

class CCHttpRequest;
class CCHttpResponse;

class CCHttpClient : public CCObject {
public:
    /// Largest response body kept by default, in bytes (above any resource file
    /// the updater downloads); a longer body fails the request.
    static constexpr size_t kDefaultMaxResponseBytes = 64u * 1024u * 1024u;

    /// The singleton, made on first call with its dispatcher on the frame
    /// loop's scheduler. Never null.
    static CCHttpClient* getInstance();
    /// The singleton when it has been made; null otherwise (makes none).
    static CCHttpClient* existingInstance();
    /// Makes the singleton with its dispatcher on the given scheduler (retained)
    /// when there is none yet; answers the singleton. Main thread.
    static CCHttpClient* createInstance(CCScheduler* scheduler);
    /// Stops the worker (a transfer in progress is abandoned), drops waiting
    /// requests and undelivered responses without calling back, and forgets
    /// the singleton. Main thread.
    static void destroyInstance();

    /// Queues the request (retained) and wakes the worker. Null is ignored. A
    /// request that cannot be queued still gets a failed response.
    void send(CCHttpRequest* request);

    /// Seconds allowed to connect (30 by default).
    void setTimeoutForConnect(int value) { _timeoutForConnect = value; }
    int getTimeoutForConnect() const { return _timeoutForConnect; }
    /// Seconds allowed for the whole transfer (60 by default).
    void setTimeoutForRead(int value) { _timeoutForRead = value; }
    int getTimeoutForRead() const { return _timeoutForRead; }
    /// Body size cap in bytes for transfers started after the call.
    void setMaxResponseBytes(size_t value) { _maxResponseBytes = value; }
    size_t getMaxResponseBytes() const { return _maxResponseBytes; }

    /// The dispatcher timer: delivers the oldest finished response, if any,
    /// then pauses itself when nothing is pending. Main thread.
    void dispatchResponseCallbacks(float dt);

    /// Requests sent and not yet delivered. Main thread.
    int getPendingCount() const { return _pendingCount; }
    /// Of those, the ones whose response has not come yet (their transfer
    /// waits or runs). Main thread.
    int getUnfinishedCount();

private:
    explicit CCHttpClient(CCScheduler* scheduler);
    ~CCHttpClient() override;

    /// Starts the worker on first use; false when it cannot.
    bool lazyInitThreadSemphore();
    void networkThread();
    void postWakeup();
    void queueResponse(CCHttpResponse* response);
    /// Makes the scheduler deliver responses again (main thread).
    void resumeDispatcher();

    CCScheduler* _scheduler = nullptr;  ///< retained; may be null until a frame loop exists
    /// Read by the worker at the start of each transfer.
    std::atomic<int> _timeoutForConnect{30};
    std::atomic<int> _timeoutForRead{60};
    std::atomic<size_t> _maxResponseBytes{kDefaultMaxResponseBytes};
    int _pendingCount = 0;

    std::thread _worker;
    bool _workerStarted = false;

    /// Wake-ups of the worker: a process-private counting semaphore.
    std::mutex _wakeMutex;
    std::condition_variable _wakeCondition;
    unsigned int _wakeups = 0;
    /// Also polled during a transfer, so stopping never waits for a time-out.
    std::atomic<bool> _quit{false};

    /// Requests waiting for the worker (retained), oldest first.
    std::mutex _requestMutex;
    std::deque<CCHttpRequest*> _requestQueue;
    /// Responses waiting for the main thread (owned), oldest first.
    std::mutex _responseMutex;
    std::deque<CCHttpResponse*> _responseQueue;
};

}  // namespace extension
}  // namespace engine
