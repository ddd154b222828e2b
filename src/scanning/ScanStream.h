// The events of one scan, delivered in order and kept until they are consumed.
//
// A ScanStream is the consumer's handle on a running scan. Dropping it (or calling `cancel`)
// abandons the scan: the engine is told to stop, no further event is delivered, and the engine
// is released once its workers have let go of it.
#pragma once

#include "FileNode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillmore {

struct ScanProgress
{
    int64_t itemCount = 0;
    int64_t byteCount = 0;
    std::string currentPath;

    friend bool operator==(const ScanProgress&, const ScanProgress&) = default;
};

struct ScanEvent
{
    enum class Kind { Progress, Finished };
    Kind kind = Kind::Progress;
    ScanProgress progress; // Progress
    FileNodePtr root;      // Finished

    static ScanEvent makeProgress(ScanProgress progress)
    {
        return {Kind::Progress, std::move(progress), nullptr};
    }
    static ScanEvent makeFinished(FileNodePtr root) { return {Kind::Finished, {}, std::move(root)}; }
};

// Why a scan ended without a tree: the system error of reading the location, or cancellation.
struct ScanError
{
    int code = 0; // errno of the failed read; ECANCELED for a cancelled scan
    std::string path;
    bool isCancelled() const noexcept;
};

class ScanChannel;

class ScanStream
{
public:
    ScanStream() = default;
    explicit ScanStream(std::shared_ptr<ScanChannel> channel);
    ScanStream(ScanStream&&) noexcept = default;
    ScanStream& operator=(ScanStream&& other) noexcept;
    ~ScanStream();

    // Blocks until the next event; absent once the stream has ended (see `error`).
    std::optional<ScanEvent> next();
    // The next event if one is waiting; never blocks.
    std::optional<ScanEvent> tryNext();
    // The stream has ended and every event was consumed.
    bool atEnd() const;
    // Set when the stream ended with an error (after the last event).
    std::optional<ScanError> error() const;

    // Called on the producing thread whenever an event arrives or the stream ends, so that a
    // consumer can wake up and drain it with `tryNext` (for example through a queued call).
    void setNotifier(std::function<void()> notifier);

    // Abandons the scan: no event is delivered after this, and once it returns the notifier is
    // not running and will not be called again (unless it is called from the notifier itself).
    void cancel();
    // Abandons the scan and waits until its workers have stopped.
    void cancelAndWait();

private:
    std::shared_ptr<ScanChannel> m_channel;
};

} // namespace quillmore
