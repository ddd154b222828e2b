#include "ScanPump.h"

namespace quillmore {

ScanPump::ScanPump(ScanStream stream, EventHandler onEvent, EndHandler onEnd, QObject* parent)
    : QObject(parent), m_stream(std::move(stream)), m_onEvent(std::move(onEvent)),
      m_onEnd(std::move(onEnd)), m_wakeup(std::make_shared<Wakeup>())
{
    m_wakeup->relay = MainThreadRelay::make(this);
    // The notifier may run after the pump is gone (the scanner copies it before calling), so
    // it holds only the shared wake-up state, never the pump.
    m_stream.setNotifier([wakeup = m_wakeup, self = this] {
        if (!wakeup->posted.exchange(true))
            wakeup->relay->post([self] { self->drain(); });
    });
}

ScanPump::~ScanPump()
{
    m_wakeup->relay->detach();
    m_stream.cancel();
}

void ScanPump::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_stream.cancel();
    dispose();
}

void ScanPump::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    deleteLater();
}

void ScanPump::drain()
{
    // Cleared first: a notification that arrives while draining queues one more drain.
    m_wakeup->posted = false;
    while (!m_cancelled) {
        std::optional<ScanEvent> event = m_stream.tryNext();
        if (!event)
            break;
        if (!m_onEvent(std::move(*event)))
            cancel();
    }
    if (m_cancelled || m_ended || !m_stream.atEnd())
        return;
    m_ended = true;
    m_onEnd(m_stream.error());
    dispose();
}

} // namespace quillmore
