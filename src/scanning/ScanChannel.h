// The state shared by a scan's job and the consumer's ScanStream: the events not yet consumed,
// how the stream ended, and the way back to the engine for cancellation.
#pragma once

#include "ScanStream.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace quillmore {

class ScanChannel
{
public:
    // Producer side.
    void push(ScanEvent event);
    // Ends the stream (with an error, or normally) and marks the job done.
    void end(std::optional<ScanError> error);
    bool isAbandoned() const;
    // Called once when the consumer abandons the stream.
    void setCanceller(std::function<void()> canceller);

    // Consumer side.
    std::optional<ScanEvent> take(bool wait);
    bool atEnd() const;
    std::optional<ScanError> error() const;
    void setNotifier(std::function<void()> notifier);
    // After this returns no notifier call is running (unless called from the notifier itself)
    // and none will start.
    void abandon();
    void waitForJob();

private:
    void notify(std::unique_lock<std::mutex>& lock);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<ScanEvent> m_events;
    std::optional<ScanError> m_error;
    std::function<void()> m_notifier;
    std::function<void()> m_canceller;
    bool m_ended = false;
    bool m_abandoned = false;
    bool m_jobDone = false;
    int m_notifying = 0; // notifier calls in progress
    std::thread::id m_notifyingThread;
};

} // namespace quillmore
