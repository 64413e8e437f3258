#include "Utility/PelkDispatch.h"

#include <exception>
#include <utility>

#include "network/detail/CurlTransfer.h"
#include "platform/CCCommon.h"
#include "support/CCNotificationCenter.h"

namespace {

// Static initialisation runs on the thread that starts the process.
const std::thread::id kMainThread = std::this_thread::get_id();

/// Runs one job; what it throws ends that job alone, with one log line.
void runGuarded(const std::function<void()>& job, const char* queue)
{
    try {
        job();
    } catch (const std::exception& e) {
        engine::CCLog("%s: a job failed: %s", queue, e.what());
    } catch (...) {
        engine::CCLog("%s: a job failed", queue);
    }
}

}  // namespace

bool PelkIsMainThread() { return std::this_thread::get_id() == kMainThread; }

void PelkPostNotification(const std::string& name)
{
    if (PelkIsMainThread()) {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name.c_str());
        return;
    }
    PelkMainQueue::shared().post([name] { PelkPostNotification(name); });
}

PelkMainQueue& PelkMainQueue::shared()
{
    static PelkMainQueue* queue = new PelkMainQueue();  // workers may post to it until the process ends
    return *queue;
}

void PelkMainQueue::post(std::function<void()> work)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_work.push_back(std::move(work));
    }
    m_posted.notify_all();
}

int PelkMainQueue::drain()
{
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        batch.swap(m_work);
    }
    for (std::function<void()>& work : batch) runGuarded(work, "main queue");
    return static_cast<int>(batch.size());
}

int PelkMainQueue::waitAndDrain(std::chrono::milliseconds timeout)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_posted.wait_for(lock, timeout, [this] { return !m_work.empty(); })) return 0;
    }
    return drain();
}

PelkBackgroundQueue& PelkBackgroundQueue::shared()
{
    // Enough workers for the requests a screen overlaps; a transfer blocks
    // its worker for at most its time-out. At exit the workers finish their
    // jobs and end, so their TLS library state goes with them. The transfer
    // library is set up before the queue: the TLS library's clean-up at exit,
    // after which an ending thread's state is no longer freed, then runs
    // after the workers have ended, whichever first call made the queue.
    engine::extension::curlGlobalInit();
    static PelkBackgroundQueue queue(8);
    return queue;
}

PelkBackgroundQueue::PelkBackgroundQueue(int workers)
{
    for (int i = 0; i < workers; ++i) m_workers.emplace_back([this] { run(); });
}

PelkBackgroundQueue::~PelkBackgroundQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread& worker : m_workers) worker.join();
}

void PelkBackgroundQueue::async(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_changed.notify_one();
}

void PelkBackgroundQueue::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty()) return;  // stopping with nothing left
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            ++m_running;
        }
        runGuarded(job, "background queue");
        job = nullptr;  // what it holds goes before the queue counts it done
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_running;
        }
        m_jobEnded.notify_all();
    }
}

bool PelkBackgroundQueue::waitUntilIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_jobEnded.wait_for(lock, timeout, [this] { return m_jobs.empty() && m_running == 0; });
}
