// The private worker of one scan: reads folders on the shared pool, counts progress, honours
// cancellation and finally turns what it read into the immutable FileNode tree.
#pragma once

#include "DiskScanner.h"
#include "FileNodeStorage.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <variant>

namespace quillmore {

class ScanEngine : public std::enable_shared_from_this<ScanEngine>
{
public:
    using ProgressCallback = std::function<void(int64_t items, int64_t bytes, std::string path)>;
    using Reusable = std::map<std::string, FileNodePtr, std::less<>>;

    ScanEngine(std::string rootPath, Reusable reusable, ScanOptions options);
    ~ScanEngine();
    ScanEngine(const ScanEngine&) = delete;
    ScanEngine& operator=(const ScanEngine&) = delete;

    // The root node, or the error that ended the scan.
    std::variant<FileNodePtr, ScanError> scanTree(const ProgressCallback& progress);
    void cancel() noexcept { m_isCancelled.store(true, std::memory_order_relaxed); }

private:
    struct MutableDirectory;
    struct DirectoryHandle
    {
        int fd;     // the open folder, or -errno when opening failed
        dev_t device;
    };

    void dispatch(MutableDirectory* directory, DirectoryHandle handle);
    void scanDirectory(MutableDirectory* directory, DirectoryHandle handle);
    // The simple listing used when the first bulk read of a folder fails; false when it fails too.
    bool listWithFallback(MutableDirectory* directory, int fd, dev_t device, int64_t& items,
                          int64_t& bytes);
    void addSubdirectory(MutableDirectory* parent, MutableDirectory* child);
    void setCurrentPath(const PathRef& path);
    ScanProgress sampleProgress();
    // Waits until no folder job is outstanding, reporting progress every 100 ms meanwhile.
    void drain(const ProgressCallback& progress,
               std::chrono::steady_clock::time_point& nextReport);
    void mergeDataVolume(MutableDirectory* root, const ProgressCallback& progress,
                         std::chrono::steady_clock::time_point& nextReport);
    FileNodePtr makeNode(MutableDirectory* directory, std::string_view name);
    // makeNode for the whole tree, with independent subtrees converted on the worker pool.
    FileNodePtr convertInParallel(MutableDirectory* root, std::string_view rootName);
    static void destroy(MutableDirectory* directory) noexcept;

    const std::string m_rootPath;
    const Reusable m_reusable;
    const ScanOptions m_options;
    const int m_maxInFlight;

    std::atomic<int64_t> m_itemCount{0};
    std::atomic<int64_t> m_byteCount{0};
    std::atomic<int64_t> m_inFlight{0};
    std::atomic<bool> m_isCancelled{false};

    // Held only to swap or copy the reference. A mutex rather than a spin lock: with more
    // workers than processors a preempted holder would keep every spinner busy.
    std::mutex m_currentPathMutex;
    PathRef m_currentPath;

    // Written only while no folder job runs.
    std::set<std::string, std::less<>> m_excludedPaths;

    std::mutex m_drainMutex;
    std::condition_variable m_drained;

    MutableDirectory* m_root = nullptr;
};

} // namespace quillmore
