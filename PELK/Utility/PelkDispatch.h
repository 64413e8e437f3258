#pragma once

// The SDK's two queues. The main queue holds work posted from any thread and
// runs it in posting order when it is drained on the main thread (once per
// frame from the director's loop; tests drain it themselves). The background
// queue is a small pool of worker threads whose jobs may overlap: each SDK
// server request blocks one worker for its transfer. A job that throws ends
// alone, with one log line; the queue goes on with the next.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PelkMainQueue {
public:
    static PelkMainQueue& shared();

    /// Queues work for the main thread; safe from any thread.
    void post(std::function<void()> work);
    /// Runs everything queued so far, in order (main thread). Work posted
    /// while draining waits for the next drain. Returns how many ran.
    int drain();
    /// Waits until work is queued, up to `timeout`, then drains. Returns how
    /// many ran (0 on time-out). For tests and tools that wait on an event.
    int waitAndDrain(std::chrono::milliseconds timeout);

private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_work;
};

class PelkBackgroundQueue {
public:
    /// The default-priority concurrent queue; its workers start on first use
    /// and end when the process exits, after their queued jobs.
    static PelkBackgroundQueue& shared();

    explicit PelkBackgroundQueue(int workers);
    /// Finishes the queued jobs, then joins the workers.
    ~PelkBackgroundQueue();
    PelkBackgroundQueue(const PelkBackgroundQueue&) = delete;
    PelkBackgroundQueue& operator=(const PelkBackgroundQueue&) = delete;

    void async(std::function<void()> job);
    /// Waits until no job is queued or running, up to `timeout`; false on
    /// time-out. For tests and tools that must leave no work behind.
    bool waitUntilIdle(std::chrono::milliseconds timeout);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    /// Signalled whenever a job ends.
    std::condition_variable m_jobEnded;
    std::deque<std::function<void()>> m_jobs;
    int m_running = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

/// Whether the caller runs on the process's main thread (the one that runs
/// the engine and drains the main queue).
bool PelkIsMainThread();

/// Posts a notification (no object) on the default notification centre, from
/// any thread: at once on the main thread; from another thread it moves to
/// the main queue first, so observers always run on the main thread.
void PelkPostNotification(const std::string& name);
