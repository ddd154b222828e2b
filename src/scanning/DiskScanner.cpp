/*
 * Starts disk scans and names scan locations. scan makes the location absolute, collects earlier
 * folder trees inside it for reuse, and builds a ScanEngine and a ScanChannel. It then runs the
 * engine on a detached thread that pushes progress events, then either a finished tree or an
 * error, into the channel. The returned ScanStream reads from that channel. The channel's
 * canceller holds only a weak reference to the engine.
 */
#include "DiskScanner.h"

#include "ScanChannel.h"
#include "ScanEngine.h"
#include "SystemInfo.h"

#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace quillmore {

namespace {

// Relative locations are taken against the working folder, as a file URL made from them would be.
std::string absoluteLocation(const std::string& location)
{
    // Absolute locations only lose trailing slashes. A relative "docs/" with the working folder
    // "/home/a" becomes "/home/a/docs".
    if (!location.empty() && location[0] == '/')
        return normalizedPath(location);
    std::error_code error;
    std::filesystem::path base = std::filesystem::current_path(error);
    std::string joined = (base / location).lexically_normal().string();
    return normalizedPath(joined);
}

} // namespace

int DiskScanner::defaultMaxInFlight()
{
    // For example, 2 processors give max(4, 4) = 4, and 8 processors give 16.
    return std::max(4, 2 * platform::activeProcessorCount());
}

ScanStream DiskScanner::scan(const std::string& location, const std::vector<FileNodePtr>& earlierTrees,
                             const ScanOptions& options)
{
    static std::once_flag raised;
    // The descriptor limit is raised once per process, before the first scan, however many scans
    // run.
    std::call_once(raised, platform::raiseOpenFileLimit);
    const std::string root = absoluteLocation(location);

    // Earlier folder trees strictly inside the location; a later one replaces an earlier one.
    ScanEngine::Reusable reusable;
    for (const FileNodePtr& tree : earlierTrees) {
        // A reusable tree must be a folder strictly below the root. insert_or_assign keys the map
        // by id, so when two trees share an id, the later one in earlierTrees is kept.
        if (tree && tree->isDirectory() && tree->liesInside(root))
            reusable.insert_or_assign(tree->id(), tree);
    }

    auto channel = std::make_shared<ScanChannel>();
    auto engine = std::make_shared<ScanEngine>(root, std::move(reusable), options);
    // The canceller holds a weak pointer, so the channel does not keep the engine alive. A cancel
    // that arrives after the scan thread has dropped the engine does nothing.
    channel->setCanceller([weakEngine = std::weak_ptr<ScanEngine>(engine)] {
        if (auto engine = weakEngine.lock())
            engine->cancel();
    });

    std::thread([engine = std::move(engine), channel]() mutable {
        // Each progress report (items, bytes, current path) becomes a progress event, and this
        // callback runs on the engine's side while scanTree works.
        auto result = engine->scanTree([&channel](int64_t items, int64_t bytes, std::string path) {
            channel->push(ScanEvent::makeProgress({items, bytes, std::move(path)}));
        });
        // The finished tree is pushed before the end marker, so a reader sees the result before
        // the stream closes. In both branches the engine is released before end is called.
        if (auto* root = std::get_if<FileNodePtr>(&result)) {
            channel->push(ScanEvent::makeFinished(std::move(*root)));
            engine.reset();
            channel->end(std::nullopt);
        } else {
            engine.reset();
            channel->end(std::get<ScanError>(result));
        }
    }).detach();
    return ScanStream(std::move(channel));
}

std::string displayName(const std::string& path)
{
    const std::string normalized = normalizedPath(path);
    // "/" is the start-up disk's root even where it is not a mount of its own (a chroot).
    if (normalized == "/" || platform::isMountRoot(normalized)) {
        if (auto label = platform::volumeLabel(normalized); label && !label->empty())
            return *label;
        if (normalized == "/")
            return "Computer";
    }
    const size_t slash = normalized.rfind('/');
    const std::string last = slash == std::string::npos ? normalized : normalized.substr(slash + 1);
    // For "/home/a/" the normalized path is "/home/a" and the result is "a". A path with nothing
    // after its last slash is returned whole.
    if (!last.empty() && last != "/")
        return last;
    return normalized;
}

} // namespace quillmore
