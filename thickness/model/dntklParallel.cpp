#include "thickness/model/dntklParallel.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace dntkl {

namespace {

/// One RunParts call: its parts are taken in turn by whichever thread is free, the caller included.
struct Job {
    Job(void (*call)(const void*, std::size_t), const void* context, std::size_t parts)
        : Call(call), Context(context), Parts(parts) {}

    void (*Call)(const void*, std::size_t);
    const void* Context;
    std::size_t Parts;
    /// The next part to take; part 0 is the caller's.
    std::atomic<std::size_t> Next{1};
    /// Parts done, counted under Guard, which the caller waits on for the last of them.
    std::size_t Done = 0;
    std::mutex Guard;
    std::condition_variable Finished;

    /// Runs the part and counts it done. Once the count is the caller's to read, the job may end at
    /// any moment: nothing of it is touched after the guard is let go.
    void Run(std::size_t part) {
        Call(Context, part);
        Count(1);
    }
    void Count(std::size_t parts) {
        const std::lock_guard<std::mutex> lock(Guard);
        Done += parts;
        if (Done == Parts)
            Finished.notify_one();
    }
    void WaitUntilDone() {
        std::unique_lock<std::mutex> lock(Guard);
        Finished.wait(lock, [this] { return Done == Parts; });
    }
};

/// The threads kept for RunParts, waiting for jobs between calls. They are ended and joined when the
/// program (or the module holding this library) is unloaded.
class Pool {
public:
    ~Pool() {
        {
            const std::lock_guard<std::mutex> lock(m_guard);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    /// Queues the job for up to `helpers` threads, starting threads as far as the system allows.
    void Offer(Job& job, std::size_t helpers) {
        {
            const std::lock_guard<std::mutex> lock(m_guard);
            try {
                while (m_threads.size() < std::min(helpers, MaxThreads))
                    m_threads.emplace_back([this] { Serve(); });
            } catch (const std::system_error&) {
                // The parts no thread takes are left to the caller.
            }
            if (m_threads.empty())
                return;
            m_jobs.push_back(&job);
        }
        // As many threads as the job can use: the others sleep on.
        for (std::size_t t = 0; t < helpers; ++t)
            m_wake.notify_one();
    }

    /// Takes the job off the queue if a thread has not done so yet.
    void Withdraw(Job& job) {
        const std::lock_guard<std::mutex> lock(m_guard);
        for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it)
            if (*it == &job) {
                m_jobs.erase(it);
                return;
            }
    }

private:
    static constexpr std::size_t MaxThreads = 256;

    void Serve() {
        std::unique_lock<std::mutex> lock(m_guard);
        while (true) {
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            Job* job = m_jobs.front();
            const std::size_t part = job->Next.fetch_add(1);
            if (part + 1 >= job->Parts)
                m_jobs.pop_front();
            if (part >= job->Parts)
                continue;
            lock.unlock();
            job->Run(part);
            lock.lock();
        }
    }

    std::mutex m_guard;
    std::condition_variable m_wake;
    std::deque<Job*> m_jobs;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

} // namespace

void RunParts(std::size_t parts, void (*call)(const void*, std::size_t), const void* context) {
    Job job(call, context, parts);
    Pool& pool = ThePool();
    pool.Offer(job, parts - 1);
    std::exception_ptr failure;
    std::size_t mine = 0;
    try {
        call(context, 0);
        ++mine;
        for (std::size_t part; (part = job.Next.fetch_add(1)) < parts; ++mine)
            call(context, part);
    } catch (...) {
        failure = std::current_exception();
        // The part that threw counts as done, as do those no thread will take now; the parts the kept
        // threads took are finished below.
        ++mine;
        const std::size_t untaken = job.Next.exchange(parts);
        if (untaken < parts)
            mine += parts - untaken;
    }
    pool.Withdraw(job);
    job.Count(mine);
    job.WaitUntilDone();
    if (failure)
        std::rethrow_exception(failure);
}

void* StartBackground(void (*call)(const void*, std::size_t), const void* context) {
    // Two parts: part 0, this thread's own work, counts as done at once.
    auto* job = new Job(call, context, 2);
    job->Done = 1;
    ThePool().Offer(*job, 1);
    return job;
}

void FinishBackground(void* started) {
    auto* job = static_cast<Job*>(started);
    std::exception_ptr failure;
    if (job->Next.fetch_add(1) < job->Parts) {
        try {
            job->Call(job->Context, 1);
        } catch (...) {
            failure = std::current_exception();
        }
        job->Count(1);
    }
    ThePool().Withdraw(*job);
    job->WaitUntilDone();
    delete job;
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace dntkl
