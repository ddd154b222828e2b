// scan-stats: where the disk scanner's time goes on one tree, and how much heap its tree holds.
//
//   scan-stats [PATH [RUNS]]      PATH defaults to $QUILLMORE_BENCH_TREE, else /var/tmp/qmbench/large
//
// $QUILLMORE_BENCH_MAX_IN_FLIGHT, when set, is passed as ScanOptions::maxInFlight, to see how the
// scan responds to the dispatch limit.
//
// Each run scans PATH with DiskScanner::scan and consumes the whole stream; the figures are the
// medians over RUNS (default 5) after one warm-up run that fills the page and dentry caches (its
// figures are printed apart). One more run afterwards measures the heap the finished tree holds; allocation counting
// is off during the timed runs so that it cannot slow them down.
#include "DiskScanner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> countingAllocations{false};
std::atomic<int64_t> liveHeapBytes{0};

void* allocate(size_t bytes, size_t alignment)
{
    if (bytes == 0)
        bytes = 1;
    void* memory = alignment > alignof(std::max_align_t)
                       ? std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment)
                       : std::malloc(bytes);
    if (memory && countingAllocations.load(std::memory_order_relaxed))
        liveHeapBytes.fetch_add(int64_t(malloc_usable_size(memory)), std::memory_order_relaxed);
    return memory;
}

void deallocate(void* memory) noexcept
{
    if (!memory)
        return;
    // Frees of blocks allocated before counting began make the figure lower, never higher; the
    // tree is measured as the difference made by releasing it, so those cancel out.
    if (countingAllocations.load(std::memory_order_relaxed))
        liveHeapBytes.fetch_sub(int64_t(malloc_usable_size(memory)), std::memory_order_relaxed);
    std::free(memory);
}

void* allocateOrThrow(size_t bytes, size_t alignment)
{
    if (void* memory = allocate(bytes, alignment))
        return memory;
    throw std::bad_alloc();
}

struct RunFigures
{
    double totalSeconds = 0;
    double walkSeconds = 0;
    double conversionSeconds = 0;
    int64_t items = 0; // below the root
    int64_t bytes = 0;
};

// Scans and consumes the stream; returns the finished tree through `root`.
RunFigures scanOnce(const std::string& path, quillmore::FileNodePtr& root)
{
    quillmore::ScanStatistics statistics;
    quillmore::ScanOptions options;
    options.statistics = &statistics;
    if (const char* limit = std::getenv("QUILLMORE_BENCH_MAX_IN_FLIGHT"))
        options.maxInFlight = std::atoi(limit);
    const auto start = std::chrono::steady_clock::now();
    {
        quillmore::ScanStream stream = quillmore::DiskScanner::scan(path, {}, options);
        while (std::optional<quillmore::ScanEvent> event = stream.next())
            if (event->kind == quillmore::ScanEvent::Kind::Finished)
                root = std::move(event->root);
        if (const std::optional<quillmore::ScanError> error = stream.error()) {
            std::fprintf(stderr, "scan-stats: scan of %s failed: %s: error %d\n", path.c_str(),
                         error->path.c_str(), error->code);
            std::exit(1);
        }
    }
    RunFigures figures;
    figures.totalSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!root) {
        std::fprintf(stderr, "scan-stats: the scan of %s ended without a tree\n", path.c_str());
        std::exit(1);
    }
    figures.walkSeconds = statistics.walkSeconds;
    figures.conversionSeconds = statistics.conversionSeconds;
    figures.items = root->itemCount();
    figures.bytes = root->size();
    return figures;
}

// Releasing the last reference frees the whole tree on this thread.
double timeRelease(quillmore::FileNodePtr& root)
{
    const auto start = std::chrono::steady_clock::now();
    root = nullptr;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

void* operator new(size_t bytes) { return allocateOrThrow(bytes, 0); }
void* operator new[](size_t bytes) { return allocateOrThrow(bytes, 0); }
void* operator new(size_t bytes, std::align_val_t alignment)
{
    return allocateOrThrow(bytes, size_t(alignment));
}
void* operator new[](size_t bytes, std::align_val_t alignment)
{
    return allocateOrThrow(bytes, size_t(alignment));
}
void* operator new(size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes, 0); }
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes, 0); }
void operator delete(void* memory) noexcept { deallocate(memory); }
void operator delete[](void* memory) noexcept { deallocate(memory); }
void operator delete(void* memory, size_t) noexcept { deallocate(memory); }
void operator delete[](void* memory, size_t) noexcept { deallocate(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { deallocate(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { deallocate(memory); }
void operator delete(void* memory, size_t, std::align_val_t) noexcept { deallocate(memory); }
void operator delete[](void* memory, size_t, std::align_val_t) noexcept { deallocate(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { deallocate(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { deallocate(memory); }

int main(int argc, char** argv)
{
    std::string path = "/var/tmp/qmbench/large";
    if (const char* fromEnvironment = std::getenv("QUILLMORE_BENCH_TREE"))
        path = fromEnvironment;
    if (argc > 1)
        path = argv[1];
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    if (argc > 3 || runs < 1) {
        std::fprintf(stderr, "usage: scan-stats [PATH [RUNS]]\n");
        return 2;
    }

    // The first scan of a process also pays for starting the worker pool and for growing the
    // heap; a one-shot command-line scan pays that every time, so it is shown, not hidden.
    {
        quillmore::FileNodePtr root;
        const RunFigures first = scanOnce(path, root);
        const double released = timeRelease(root);
        std::printf("first run in this process: total %.3f s  walk %.3f s  conversion %.3f s  "
                    "release %.3f s\n",
                    first.totalSeconds, first.walkSeconds, first.conversionSeconds, released);
    }
    std::vector<double> total, walk, conversion, release, rate;
    RunFigures last;
    for (int i = 0; i < runs; ++i) {
        quillmore::FileNodePtr root;
        last = scanOnce(path, root);
        release.push_back(timeRelease(root));
        total.push_back(last.totalSeconds);
        walk.push_back(last.walkSeconds);
        conversion.push_back(last.conversionSeconds);
        rate.push_back(double(last.items) / last.totalSeconds);
        std::printf("run %d: total %.3f s  walk %.3f s  conversion %.3f s  release %.3f s\n", i + 1,
                    last.totalSeconds, last.walkSeconds, last.conversionSeconds, release.back());
    }

    // The heap the tree holds: what releasing it gives back. The pause lets the engine's
    // workers drop what they still hold of the finished scan before the first reading.
    int64_t treeBytes = 0;
    {
        countingAllocations = true;
        quillmore::FileNodePtr root;
        scanOnce(path, root);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const int64_t withTree = liveHeapBytes.load();
        root = nullptr;
        treeBytes = withTree - liveHeapBytes.load();
        countingAllocations = false;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    std::printf("path %s\n", path.c_str());
    std::printf("runs %d (medians)\n", runs);
    std::printf("max_in_flight %d\n", [] {
        const char* limit = std::getenv("QUILLMORE_BENCH_MAX_IN_FLIGHT");
        const int chosen = limit ? std::atoi(limit) : 0;
        return chosen > 0 ? chosen : quillmore::DiskScanner::defaultMaxInFlight();
    }());
    std::printf("items %lld\n", static_cast<long long>(last.items));
    std::printf("size %lld\n", static_cast<long long>(last.bytes));
    std::printf("total_seconds %.4f\n", median(total));
    std::printf("walk_seconds %.4f\n", median(walk));
    std::printf("conversion_seconds %.4f\n", median(conversion));
    std::printf("release_seconds %.4f\n", median(release));
    std::printf("items_per_second %.0f\n", median(rate));
    std::printf("tree_heap_bytes %lld\n", static_cast<long long>(treeBytes));
    std::printf("tree_heap_bytes_per_item %.1f\n", double(treeBytes) / double(last.items));
    std::printf("peak_rss_bytes %lld\n", static_cast<long long>(usage.ru_maxrss) * 1024);
    return 0;
}
