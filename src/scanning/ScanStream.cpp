/*
 * Keeps the events of one scan in a mutex-guarded queue shared by the producing job and the
 * consumer's ScanStream. The producer pushes events and finally ends the channel; the consumer
 * takes them, blocking or not. Abandoning clears the queue, drops the notifier, records
 * cancellation unless the scan already ended, waits for a notifier running on another thread, then
 * runs the canceller outside the lock. ScanStream forwards each call to the channel, treats a
 * missing channel as an ended, empty stream, and abandons its channel when destroyed or
 * reassigned.
 */
#include "ScanStream.h"

#include "ScanChannel.h"

#include <cerrno>

namespace quillmore {

bool ScanError::isCancelled() const noexcept
{
    // ECANCELED is what abandon records when the scan had not ended by itself.
    return code == ECANCELED;
}

// --- ScanChannel ------------------------------------------------------------------------------

void ScanChannel::notify(std::unique_lock<std::mutex>& lock)
{
    // Called with the lock held; the notifier itself runs without it, so that it may drain the
    // stream, and is counted, so that abandoning can wait for it to return.
    m_changed.notify_all();
    if (!m_notifier || m_abandoned)
        return;
    // The copy lets the notifier run unlocked even if setNotifier or abandon replaces the member
    // meanwhile.
    std::function<void()> notifier = m_notifier;
    ++m_notifying;
    m_notifyingThread = std::this_thread::get_id();
    lock.unlock();
    notifier();
    lock.lock();
    // The last notifier to return wakes abandon, which waits for this count to reach zero.
    if (--m_notifying == 0)
        m_changed.notify_all();
}

void ScanChannel::push(ScanEvent event)
{
    std::unique_lock lock(m_mutex);
    // Events arriving after the end or after abandoning are dropped silently.
    if (m_abandoned || m_ended)
        return;
    m_events.push_back(std::move(event));
    notify(lock);
}

void ScanChannel::end(std::optional<ScanError> error)
{
    std::unique_lock lock(m_mutex);
    // The first end keeps its error; a later call still sets m_jobDone, so waitForJob returns
    // either way.
    if (!m_ended) {
        m_ended = true;
        m_error = std::move(error);
    }
    m_jobDone = true;
    notify(lock);
}

bool ScanChannel::isAbandoned() const
{
    std::lock_guard lock(m_mutex);
    return m_abandoned;
}

void ScanChannel::setCanceller(std::function<void()> canceller)
{
    std::lock_guard lock(m_mutex);
    m_canceller = std::move(canceller);
}

std::optional<ScanEvent> ScanChannel::take(bool wait)
{
    std::unique_lock lock(m_mutex);
    if (wait)
        m_changed.wait(lock, [this] { return m_abandoned || !m_events.empty() || m_ended; });
    // Without waiting, an empty queue yields nothing; after abandoning nothing is delivered even
    // if woken.
    if (m_abandoned || m_events.empty())
        return std::nullopt;
    ScanEvent event = std::move(m_events.front());
    m_events.pop_front();
    return event;
}

bool ScanChannel::atEnd() const
{
    std::lock_guard lock(m_mutex);
    return m_abandoned || (m_ended && m_events.empty());
}

std::optional<ScanError> ScanChannel::error() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

void ScanChannel::setNotifier(std::function<void()> notifier)
{
    bool pending = false;
    {
        std::lock_guard lock(m_mutex);
        m_notifier = notifier;
        // Events or an end that arrived before the notifier was set would otherwise never be
        // announced, so it is called once at once, outside the lock.
        pending = !m_abandoned && (!m_events.empty() || m_ended);
    }
    if (pending && notifier)
        notifier();
}

void ScanChannel::abandon()
{
    std::function<void()> canceller;
    {
        std::unique_lock lock(m_mutex);
        if (!m_abandoned) {
            m_abandoned = true;
            m_events.clear();
            m_notifier = nullptr;
            if (!m_ended) {
                m_ended = true;
                m_error = ScanError{ECANCELED, {}};
            }
            // Moved out so the canceller runs once only and without the lock held.
            canceller = std::move(m_canceller);
        }
        m_changed.notify_all();
        // When abandon is called from inside the notifier on its own thread, the count cannot
        // reach zero until it returns, so waiting would deadlock.
        if (m_notifyingThread != std::this_thread::get_id())
            m_changed.wait(lock, [this] { return m_notifying == 0; });
    }
    if (canceller)
        canceller();
}

void ScanChannel::waitForJob()
{
    std::unique_lock lock(m_mutex);
    // Only end sets m_jobDone, so this blocks until the producer has finished.
    m_changed.wait(lock, [this] { return m_jobDone; });
}

// --- ScanStream ---------------------------------------------------------------------------------

ScanStream::ScanStream(std::shared_ptr<ScanChannel> channel) : m_channel(std::move(channel)) {}

ScanStream& ScanStream::operator=(ScanStream&& other) noexcept
{
    if (this != &other) {
        // The old scan is abandoned before this stream takes over the other one's channel.
        if (m_channel)
            m_channel->abandon();
        m_channel = std::move(other.m_channel);
    }
    return *this;
}

ScanStream::~ScanStream()
{
    if (m_channel)
        m_channel->abandon();
}

std::optional<ScanEvent> ScanStream::next()
{
    return m_channel ? m_channel->take(true) : std::nullopt;
}

std::optional<ScanEvent> ScanStream::tryNext()
{
    return m_channel ? m_channel->take(false) : std::nullopt;
}

bool ScanStream::atEnd() const
{
    return !m_channel || m_channel->atEnd();
}

std::optional<ScanError> ScanStream::error() const
{
    return m_channel ? m_channel->error() : std::nullopt;
}

void ScanStream::setNotifier(std::function<void()> notifier)
{
    if (m_channel)
        m_channel->setNotifier(std::move(notifier));
}

void ScanStream::cancel()
{
    if (m_channel)
        m_channel->abandon();
}

void ScanStream::cancelAndWait()
{
    if (!m_channel)
        return;
    m_channel->abandon();
    m_channel->waitForJob();
}

} // namespace quillmore
