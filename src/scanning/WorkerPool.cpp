#include "WorkerPool.h"

#include "SystemInfo.h"

#include <algorithm>

namespace quillmore {

WorkerPool& WorkerPool::shared()
{
    // One thread per processor, as a system-wide concurrent queue would run. The dispatch limit
    // (twice as many jobs) then keeps jobs waiting in the queue, so a worker that finishes one
    // takes the next at once instead of sleeping until another worker dispatches: measured on
    // 8 processors, the walk took 1.6 times as long with one thread per dispatchable job.
    // Never destroyed: detached scan jobs may still be draining while the process exits.
    static WorkerPool* pool = new WorkerPool(std::max(2, platform::activeProcessorCount()));
    return *pool;
}

WorkerPool::WorkerPool(int threadCount)
{
    m_threads.reserve(threadCount);
    for (int i = 0; i < threadCount; ++i)
        m_threads.emplace_back([this] { run(); }).detach();
}

void WorkerPool::submit(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void WorkerPool::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_jobs.empty(); });
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}

} // namespace quillmore
