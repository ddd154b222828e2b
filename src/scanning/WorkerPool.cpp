#include "WorkerPool.h"

#include "DiskScanner.h"

namespace quillmore {

WorkerPool& WorkerPool::shared()
{
    // Never destroyed: detached scan jobs may still be draining while the process exits.
    static WorkerPool* pool = new WorkerPool(DiskScanner::defaultMaxInFlight());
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
