/*
 * Passes requests to a worker thread and brings their responses back through two queues, each
 * under its own mutex. send() counts the request, resumes the timer, queues the request and posts
 * one wake-up; networkThread() spends that wake-up, runs the transfer and queues the response;
 * dispatchResponseCallbacks() pops it and calls the target. The pending count has no lock because
 * only main-thread code changes it.
 */
#include "network/CCHttpClient.h"

#include <cstdlib>
#include <system_error>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "network/detail/CurlTransfer.h"
#include "platform/CCCommon.h"

namespace engine {
namespace extension {
namespace {

CCHttpClient* s_pHttpClient = nullptr;

/// The frame loop's scheduler: the director's (made when there is none yet).
CCScheduler* frameLoopScheduler() { return CCDirector::sharedDirector()->getScheduler(); }

}  // namespace

CCHttpClient* CCHttpClient::getInstance() {
    if (!s_pHttpClient) createInstance(frameLoopScheduler());
    return s_pHttpClient;
}

CCHttpClient* CCHttpClient::existingInstance() { return s_pHttpClient; }

CCHttpClient* CCHttpClient::createInstance(CCScheduler* scheduler) {
    if (!s_pHttpClient) {
        // The result is not checked here: performCurlTransfer() asks for the library again and
        // turns a failure into a failed response.
        curlGlobalInit();
        s_pHttpClient = new CCHttpClient(scheduler);
        // The worker must not be inside libcurl while the process shuts down.
        static bool atExitRegistered = false;
        // The static flag outlives the client, so making one again after destroyInstance() does
        // not register the handler twice.
        if (!atExitRegistered) atExitRegistered = std::atexit(&CCHttpClient::destroyInstance) == 0;
    }
    return s_pHttpClient;
}

void CCHttpClient::destroyInstance() {
    CCHttpClient* client = s_pHttpClient;
    if (!client) return;
    s_pHttpClient = nullptr;
    if (client->_scheduler) {
        client->_scheduler->unscheduleSelector(static_cast<ScheduleSelector>(&CCHttpClient::dispatchResponseCallbacks),
                                               client);
    }
    client->release();
}

CCHttpClient::CCHttpClient(CCScheduler* scheduler) : _scheduler(scheduler) {
    if (_scheduler) {
        _scheduler->retain();
        _scheduler->scheduleSelector(static_cast<ScheduleSelector>(&CCHttpClient::dispatchResponseCallbacks), this,
                                     0.0f, false);
        // Starts paused, as nothing is pending; send() resumes it.
        _scheduler->pauseTarget(this);
    } else {
        CCLog("HTTP client made without a scheduler: responses wait until one is given");
    }
}

CCHttpClient::~CCHttpClient() {
    // The flag must be set before the wake-up: a worker woken first could read false, spend the
    // wake-up and sleep again, and join() would never return.
    _quit = true;
    postWakeup();
    if (_worker.joinable()) _worker.join();
    // With the worker joined no other thread uses the queues, so they are emptied without their
    // locks.
    for (CCHttpRequest* request : _requestQueue) request->release();
    _requestQueue.clear();
    for (CCHttpResponse* response : _responseQueue) response->release();
    _responseQueue.clear();
    if (_scheduler) _scheduler->release();
}

bool CCHttpClient::lazyInitThreadSemphore() {
    if (_workerStarted) return true;
    try {
        _worker = std::thread(&CCHttpClient::networkThread, this);
    } catch (const std::system_error& error) {
        CCLog("HTTP client cannot start its worker thread: %s", error.what());
        // The started flag stays false, so the next send() tries again.
        return false;
    }
    _workerStarted = true;
    return true;
}

void CCHttpClient::postWakeup() {
    {
        std::lock_guard<std::mutex> lock(_wakeMutex);
        // A count, not a flag: two posts before the worker waits give it two passes, so neither
        // request is left behind.
        ++_wakeups;
    }
    _wakeCondition.notify_one();
}

void CCHttpClient::resumeDispatcher() {
    if (_scheduler) _scheduler->resumeTarget(this);
}

void CCHttpClient::send(CCHttpRequest* request) {
    if (!request) return;
    // Counted before the worker can start, so even the failed response below has its count to take
    // back on delivery.
    ++_pendingCount;
    resumeDispatcher();
    if (!lazyInitThreadSemphore()) {
        // Still exactly one response: a failed one, delivered like any other.
        CCHttpResponse* response = new CCHttpResponse(request);
        response->setSucceed(false);
        response->setErrorBuffer("request could not be queued");
        queueResponse(response);
        return;
    }
    // Retained before it is queued, since the worker may pop and release it at once.
    request->retain();
    {
        std::lock_guard<std::mutex> lock(_requestMutex);
        _requestQueue.push_back(request);
    }
    // Posted after the push; an earlier wake-up could be spent on an empty queue and leave the
    // request waiting for a later send().
    postWakeup();
}

int CCHttpClient::getUnfinishedCount() {
    std::lock_guard<std::mutex> lock(_responseMutex);
    // With 5 pending and 2 responses queued, 3 are unfinished.
    return _pendingCount - static_cast<int>(_responseQueue.size());
}

void CCHttpClient::queueResponse(CCHttpResponse* response) {
    std::lock_guard<std::mutex> lock(_responseMutex);
    _responseQueue.push_back(response);
}

void CCHttpClient::networkThread() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(_wakeMutex);
            _wakeCondition.wait(lock, [this] { return _wakeups > 0; });
            --_wakeups;
        }
        // Checked before the queue, so quitting leaves waiting requests for the destructor to
        // release.
        if (_quit) break;
        CCHttpRequest* request = nullptr;
        {
            std::lock_guard<std::mutex> lock(_requestMutex);
            if (_requestQueue.empty()) continue;
            request = _requestQueue.front();
            _requestQueue.pop_front();
        }
        // The response now holds the request; the queue's reference goes.
        CCHttpResponse* response = new CCHttpResponse(request);
        request->release();

        CurlTransferOptions options;
        options.connectTimeoutSeconds = _timeoutForConnect;
        options.totalTimeoutSeconds = _timeoutForRead;
        options.maxResponseBytes = _maxResponseBytes;
        options.abort = &_quit;
        // Runs with no lock held, so the main thread can go on sending and dispatching during a
        // transfer.
        performCurlTransfer(request, response, options);
        queueResponse(response);
    }
}

void CCHttpClient::dispatchResponseCallbacks(float) {
    CCHttpResponse* response = nullptr;
    {
        // The lock covers only the pop: a callback may call getUnfinishedCount(), which takes this
        // same non-recursive mutex.
        std::lock_guard<std::mutex> lock(_responseMutex);
        if (!_responseQueue.empty()) {
            response = _responseQueue.front();
            _responseQueue.pop_front();
        }
    }
    if (response) {
        // Lowered before the callback, which therefore no longer counts its own request.
        --_pendingCount;
        CCHttpRequest* request = response->getHttpRequest();
        CCObject* target = request ? request->getTarget() : nullptr;
        NodeDataSelector selector = request ? request->getSelector() : nullptr;
        if (target && selector) {
            // The selector's first argument is typed CCNode*; the client is
            // passed as the sender, as documented on setResponseCallback.
            (target->*selector)(reinterpret_cast<CCNode*>(static_cast<CCObject*>(this)), response);
        }
        response->release();
    }
    // Tested after the callback: if that sent a new request, the count is 1 again and the timer
    // keeps running.
    if (_pendingCount == 0 && _scheduler) _scheduler->pauseTarget(this);
}

}  // namespace extension
}  // namespace engine
