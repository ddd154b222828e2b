// Delivers the events of one ScanStream on the main thread, in order, through queued calls.
//
// The scanner calls the stream's notifier on its own threads; the pump turns every burst of
// notifications into one queued drain, so that all state changes happen on the main thread.
// Destroying or cancelling the pump abandons the scan, and after `cancel` no handler runs.
#pragma once

#include "MainThreadRelay.h"
#include "ScanStream.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace quillmore {

class ScanPump : public QObject
{
    Q_OBJECT

  public:
    // Returns false when the consumer wants no more events: the pump then cancels itself.
    using EventHandler = std::function<bool(ScanEvent&&)>;
    // Called once when the stream ends by itself: absent for a normal end, else the error.
    using EndHandler = std::function<void(std::optional<ScanError>)>;

    ScanPump(ScanStream stream, EventHandler onEvent, EndHandler onEnd, QObject* parent);
    ~ScanPump() override;

    // Abandons the scan; the pump deletes itself later. Safe to call from inside a handler.
    void cancel();
    bool isCancelled() const noexcept { return m_cancelled; }

  private:
    void scheduleDrain();
    void drain();
    void dispose();

    struct Wakeup
    {
        std::shared_ptr<MainThreadRelay> relay;
        std::atomic<bool> posted = false;
    };

    ScanStream m_stream;
    EventHandler m_onEvent;
    EndHandler m_onEnd;
    std::shared_ptr<Wakeup> m_wakeup;
    bool m_cancelled = false;
    bool m_ended = false;
    bool m_disposed = false;
};

} // namespace quillmore
