#include "thickness/model/dntklParallel.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace dntkl {

namespace {

/// How long a thread out of work keeps looking for more before it sleeps, and how long a caller
/// whose parts are all taken looks for the last ones to end before it sleeps. A mesh build splits
/// work a hundred times with a little of the caller's own work between, and waking a sleeping thread
/// (or the caller) takes longer than many a split part: on a virtual machine, waking fourteen threads
/// took the caller a third of a millisecond before its own part could start. Threads that finish their
/// parts early wait on the job's slowest part too, often for more than a tenth of a millisecond. Three
/// tenths keep most of them looking until the next split comes, for a tenth more processor time in a
/// mesh build; a longer wait gained little, and threads that kept looking all through a job slowed
/// those still working where the machine's processors are shared.
constexpr std::chrono::microseconds kSpin{300};

/// Polls until `ready` answers true or kSpin has passed; answers whether it did.
template <class Ready> bool SpinUntil(const Ready& ready) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (;;) {
        for (int i = 0; i < 32; ++i) {
            if (ready())
                return true;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        if (std::chrono::steady_clock::now() >= until)
            return ready();
    }
}

/// One RunParts call: its parts are taken in turn by whichever thread is free, the caller included.
struct Job {
    Job(void (*call)(const void*, std::size_t), const void* context, std::size_t parts)
        : Call(call), Context(context), Parts(parts) {}

    void (*Call)(const void*, std::size_t);
    const void* Context;
    std::size_t Parts;
    /// The next part to take; part 0 is the caller's.
    std::atomic<std::size_t> Next{1};
    /// Parts done, counted under Guard, which the caller waits on for the last of them; DoneSoFar
    /// repeats the count for a caller that looks before it waits.
    std::size_t Done = 0;
    std::atomic<std::size_t> DoneSoFar{0};
    /// Whether the caller sleeps on Finished (under Guard): only then is it woken.
    bool Waiting = false;
    /// Whether the job was offered in the pool's open slot, where threads take its parts without the
    /// pool's lock.
    bool Open = false;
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
        DoneSoFar.store(Done, std::memory_order_release);
        if (Done == Parts && Waiting)
            Finished.notify_one();
    }
    void WaitUntilDone() {
        SpinUntil([this] { return DoneSoFar.load(std::memory_order_acquire) == Parts; });
        // Taken also when the count is complete: the thread that completed it lets the guard go last.
        std::unique_lock<std::mutex> lock(Guard);
        Waiting = true;
        Finished.wait(lock, [this] { return Done == Parts; });
    }
};

/// The threads kept for RunParts, looking for jobs for a while after each and then sleeping until
/// the next. They are ended and joined when the program (or the module holding this library) is
/// unloaded. One job at a time is offered in an open slot, whose parts the threads take without a
/// lock; each thread names the job it looks at in a slot of its own first, and a caller whose job
/// has left the open slot waits until no thread names it before the job ends. Jobs offered while the
/// open slot is taken (split work nested in a part, several callers, background work) wait in a
/// queue under the lock.
class Pool {
public:
    ~Pool() {
        {
            const std::lock_guard<std::mutex> lock(m_guard);
            m_stopping.store(true);
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    /// Offers the job to up to `helpers` threads, starting threads as far as the system allows; `open`
    /// lets it take the open slot when that is free.
    void Offer(Job& job, std::size_t helpers, bool open) {
        {
            const std::lock_guard<std::mutex> lock(m_guard);
            try {
                while (m_threads.size() < std::min(helpers, MaxThreads)) {
                    const std::size_t index = m_threads.size();
                    m_threads.emplace_back([this, index] { Serve(index); });
                    m_started.store(m_threads.size());
                }
            } catch (const std::system_error&) {
                // The parts no thread takes are left to the caller.
            }
            if (m_threads.empty())
                return;
            Job* none = nullptr;
            job.Open = open && m_open.compare_exchange_strong(none, &job);
            if (!job.Open)
                m_jobs.push_back(&job);
            m_offers.fetch_add(1);
        }
        // As many sleeping threads woken as the job can use: the others sleep on. Threads still
        // looking see the offer themselves.
        const std::size_t sleeping = m_sleeping.load();
        if (sleeping == 0)
            return;
        if (helpers >= sleeping) {
            m_wake.notify_all();
        } else {
            for (std::size_t t = 0; t < helpers; ++t)
                m_wake.notify_one();
        }
    }

    /// Takes the job out of the open slot or off the queue if no thread has done so yet.
    void Withdraw(Job& job) {
        if (job.Open) {
            Job* mine = &job;
            m_open.compare_exchange_strong(mine, nullptr);
            return;
        }
        const std::lock_guard<std::mutex> lock(m_guard);
        for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it)
            if (*it == &job) {
                m_jobs.erase(it);
                return;
            }
    }

    /// Returns once no thread names the withdrawn job: it may then end.
    void Release(const Job& job) const {
        if (!job.Open)
            return;
        const std::size_t started = m_started.load();
        for (std::size_t t = 0; t < started; ++t)
            while (m_named[t].load() == &job)
                std::this_thread::yield();
    }

private:
    static constexpr std::size_t MaxThreads = 256;

    /// Runs parts of the job in the open slot while it has any; answers false when the slot is empty.
    bool TakeOpen(std::size_t index) {
        Job* job = m_open.load();
        if (!job)
            return false;
        m_named[index].store(job);
        // Named only while still in the slot: a job withdrawn meanwhile may be ending.
        if (m_open.load() == job) {
            for (std::size_t part; (part = job->Next.fetch_add(1)) < job->Parts;)
                job->Run(part);
            // Every part is taken: the slot is free for the next job.
            Job* taken = job;
            m_open.compare_exchange_strong(taken, nullptr);
        }
        m_named[index].store(nullptr);
        return true;
    }

    /// Runs a part of the first queued job; answers false when the queue is empty.
    bool TakeQueued() {
        std::unique_lock<std::mutex> lock(m_guard);
        if (m_jobs.empty())
            return false;
        Job* job = m_jobs.front();
        const std::size_t part = job->Next.fetch_add(1);
        if (part + 1 >= job->Parts)
            m_jobs.pop_front();
        if (part < job->Parts) {
            lock.unlock();
            job->Run(part);
        }
        return true;
    }

    void Serve(std::size_t index) {
        while (!m_stopping.load()) {
            if (TakeOpen(index) || TakeQueued())
                continue;
            const std::uint64_t seen = m_offers.load();
            if (SpinUntil([&] {
                    return m_offers.load(std::memory_order_relaxed) != seen ||
                           m_stopping.load(std::memory_order_relaxed);
                }))
                continue;
            std::unique_lock<std::mutex> lock(m_guard);
            // Counted before the slot is looked at: an offer made after it sees the sleeper and wakes it.
            m_sleeping.fetch_add(1);
            m_wake.wait(lock, [this] { return m_stopping.load() || m_open.load() || !m_jobs.empty(); });
            m_sleeping.fetch_sub(1);
        }
    }

    std::mutex m_guard;
    std::condition_variable m_wake;
    std::deque<Job*> m_jobs;
    std::vector<std::thread> m_threads;
    std::atomic<std::size_t> m_started{0};
    std::atomic<Job*> m_open{nullptr};
    /// The job each thread is looking at in the open slot.
    std::atomic<Job*> m_named[MaxThreads] = {};
    /// Offers made so far, which threads still looking watch.
    std::atomic<std::uint64_t> m_offers{0};
    std::atomic<std::size_t> m_sleeping{0};
    std::atomic<bool> m_stopping{false};
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

} // namespace

void RunParts(std::size_t parts, void (*call)(const void*, std::size_t), const void* context) {
    Job job(call, context, parts);
    Pool& pool = ThePool();
    pool.Offer(job, parts - 1, true);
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
    pool.Release(job);
    if (failure)
        std::rethrow_exception(failure);
}

void* StartBackground(void (*call)(const void*, std::size_t), const void* context) {
    // Two parts: part 0, this thread's own work, counts as done at once.
    auto* job = new Job(call, context, 2);
    job->Done = 1;
    ThePool().Offer(*job, 1, false);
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
