// The process-wide pool that runs folder jobs for every scan. Scans share nothing else.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quillmore {

class WorkerPool
{
public:
    // The shared pool, created on first use with one thread per available processor. It lives
    // until the process ends.
    static WorkerPool& shared();

    explicit WorkerPool(int threadCount);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void submit(std::function<void()> job);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
};

} // namespace quillmore
