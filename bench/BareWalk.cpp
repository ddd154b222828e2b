// bare-walk: the least work a scanner of a folder tree must do on Linux, done in parallel and
// building nothing, so that the real scanner's time can be quoted as a ratio to it.
//
//   bare-walk [--threads N] [--verify] PATH
//
// Every folder is read with getdents64 into a 64 KiB buffer and every entry gets one statx
// relative to the folder's descriptor (no path building, no per-entry open). Entries whose
// d_type already says they hold no data blocks worth asking about (symbolic links, devices,
// sockets, FIFOs) are counted without a statx, as a scanner that trusts d_type would. Folders
// that are the root of another mount are not entered.
//
// --verify adds what it takes to compare with du and with gen-tree.py's manifest: a statx for
// every entry, the apparent size, and hard links counted once. It is slower and not the floor.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <sched.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr size_t bufferBytes = 64 * 1024;
constexpr unsigned openFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int statFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;
constexpr unsigned fastMask = STATX_TYPE | STATX_MODE | STATX_BLOCKS;
constexpr unsigned verifyMask = fastMask | STATX_SIZE | STATX_INO | STATX_NLINK;

// The kernel's record layout for getdents64; glibc does not export it.
struct LinuxDirent64
{
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

// An open folder shared by the jobs of its sub-folders: each of them opens itself relative to
// it, so it must stay open until the last of them has done so, and no longer (descriptors are
// the scarce resource when the queue is wide).
struct OpenFolder
{
    std::atomic<int> references;
    int fd;

    void release()
    {
        if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            ::close(fd);
            delete this;
        }
    }
};

struct Job
{
    OpenFolder* parent = nullptr; // null: `name` is the path of the root
    std::string name;
};

struct Totals
{
    int64_t items = 0; // entries below the root, the root not counted
    int64_t blocks = 0;
    int64_t errors = 0;
    // --verify only
    int64_t folders = 0;
    int64_t regularFiles = 0;
    int64_t symlinks = 0;
    int64_t others = 0;
    int64_t apparentBytes = 0;
    std::vector<std::pair<uint64_t, uint64_t>> linkedInodes; // (device, inode) with nlink > 1
    std::vector<int64_t> linkedBlocks;

    void add(const Totals& other)
    {
        items += other.items;
        blocks += other.blocks;
        errors += other.errors;
        folders += other.folders;
        regularFiles += other.regularFiles;
        symlinks += other.symlinks;
        others += other.others;
        apparentBytes += other.apparentBytes;
    }
};

// A LIFO stack rather than a FIFO: depth-first order keeps the number of folders that are open
// (waiting for their sub-folders to be opened) small.
class JobQueue
{
public:
    explicit JobQueue(Job root)
    {
        m_jobs.push_back(std::move(root));
        m_outstanding = 1;
    }

    bool take(Job& job)
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [&] { return !m_jobs.empty() || m_finished; });
        if (m_jobs.empty())
            return false;
        job = std::move(m_jobs.back());
        m_jobs.pop_back();
        return true;
    }

    // Queues all of `jobs` but one, which the caller keeps, so that a worker going down a
    // chain of folders does not round-trip through the lock.
    void give(std::vector<Job>& jobs, Job& kept)
    {
        kept = std::move(jobs.back());
        jobs.pop_back();
        m_outstanding.fetch_add(static_cast<int64_t>(jobs.size()) + 1, std::memory_order_relaxed);
        if (jobs.empty())
            return;
        const size_t count = jobs.size();
        {
            std::lock_guard lock(m_mutex);
            for (Job& j : jobs)
                m_jobs.push_back(std::move(j));
        }
        jobs.clear();
        if (count == 1)
            m_ready.notify_one();
        else
            m_ready.notify_all();
    }

    void done()
    {
        if (m_outstanding.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            {
                std::lock_guard lock(m_mutex);
                m_finished = true;
            }
            m_ready.notify_all();
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<Job> m_jobs;
    bool m_finished = false;
    std::atomic<int64_t> m_outstanding{0};
};

bool isMountRoot(const struct statx& sx)
{
    return (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
           (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

template <bool Verify>
void account(const struct statx& sx, Totals& totals)
{
    totals.blocks += static_cast<int64_t>(sx.stx_blocks);
    if constexpr (Verify) {
        if (S_ISDIR(sx.stx_mode))
            ++totals.folders;
        else if (S_ISREG(sx.stx_mode)) {
            ++totals.regularFiles;
            totals.apparentBytes += static_cast<int64_t>(sx.stx_size);
        } else if (S_ISLNK(sx.stx_mode))
            ++totals.symlinks;
        else
            ++totals.others;
        if (!S_ISDIR(sx.stx_mode) && sx.stx_nlink > 1) {
            const uint64_t device = (uint64_t(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
            totals.linkedInodes.emplace_back(device, sx.stx_ino);
            totals.linkedBlocks.push_back(static_cast<int64_t>(sx.stx_blocks));
        }
    }
}

// Reads one folder; its sub-folders are appended to `subfolders`.
template <bool Verify>
void readFolder(Job& job, char* buffer, Totals& totals, std::vector<Job>& subfolders)
{
    const int parentFD = job.parent ? job.parent->fd : AT_FDCWD;
    const int fd = ::openat(parentFD, job.name.c_str(), openFlags);
    if (job.parent)
        job.parent->release();
    job.parent = nullptr;
    if (fd < 0) {
        ++totals.errors;
        return;
    }
    // One reference for this reader, one per sub-folder job below.
    auto* folder = new OpenFolder{{1}, fd};
    for (;;) {
        const long got = ::syscall(SYS_getdents64, fd, buffer, bufferBytes);
        if (got <= 0) {
            if (got < 0)
                ++totals.errors;
            break;
        }
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const LinuxDirent64*>(buffer + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            ++totals.items;
            if constexpr (!Verify) {
                switch (entry->d_type) {
                case DT_LNK:
                case DT_CHR:
                case DT_BLK:
                case DT_SOCK:
                case DT_FIFO:
                    continue;
                default:
                    break;
                }
            }
            struct statx sx;
            if (::statx(fd, name, statFlags, Verify ? verifyMask : fastMask, &sx) != 0) {
                ++totals.errors;
                continue;
            }
            if (S_ISDIR(sx.stx_mode)) {
                if (isMountRoot(sx)) {
                    --totals.items;
                    continue;
                }
                folder->references.fetch_add(1, std::memory_order_relaxed);
                subfolders.push_back(Job{folder, name});
            }
            account<Verify>(sx, totals);
        }
    }
    folder->release();
}

template <bool Verify>
void work(JobQueue& queue, Totals& totals)
{
    std::unique_ptr<char[]> buffer(new char[bufferBytes]);
    std::vector<Job> subfolders;
    Job job;
    while (queue.take(job)) {
        for (;;) {
            readFolder<Verify>(job, buffer.get(), totals, subfolders);
            if (subfolders.empty())
                break;
            Job kept;
            queue.give(subfolders, kept);
            queue.done();
            job = std::move(kept);
        }
        queue.done();
    }
}

int defaultThreads()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    int processors = 0;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        processors = CPU_COUNT(&set);
    if (processors <= 0)
        processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return processors * 2;
}

[[noreturn]] void usage()
{
    std::fprintf(stderr, "usage: bare-walk [--threads N] [--verify] PATH\n");
    std::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    int threads = defaultThreads();
    bool verify = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--threads" && i + 1 < argc)
            threads = std::atoi(argv[++i]);
        else if (arg.starts_with("--threads="))
            threads = std::atoi(arg.c_str() + 10);
        else if (arg == "--verify")
            verify = true;
        else if (!arg.starts_with("-") && !path)
            path = argv[i];
        else
            usage();
    }
    if (!path || threads < 1)
        usage();

    const auto start = std::chrono::steady_clock::now();
    struct statx rootStat;
    if (::statx(AT_FDCWD, path, statFlags, verify ? verifyMask : fastMask, &rootStat) != 0) {
        std::fprintf(stderr, "bare-walk: %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    if (!S_ISDIR(rootStat.stx_mode)) {
        std::fprintf(stderr, "bare-walk: %s: not a folder\n", path);
        return 1;
    }

    JobQueue queue(Job{nullptr, path});
    std::vector<Totals> perThread(static_cast<size_t>(threads));
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            if (verify)
                work<true>(queue, perThread[static_cast<size_t>(t)]);
            else
                work<false>(queue, perThread[static_cast<size_t>(t)]);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    Totals total;
    total.blocks = static_cast<int64_t>(rootStat.stx_blocks);
    for (const Totals& t : perThread)
        total.add(t);

    std::printf("items %lld\n", static_cast<long long>(total.items));
    std::printf("bytes %lld\n", static_cast<long long>(total.blocks * 512));
    std::printf("seconds %.6f\n", seconds);
    std::printf("threads %d\n", threads);
    if (total.errors)
        std::printf("errors %lld\n", static_cast<long long>(total.errors));
    if (verify) {
        // du counts the blocks of a multiply linked inode once; this walk counted every link.
        std::vector<std::pair<std::pair<uint64_t, uint64_t>, int64_t>> linked;
        for (const Totals& t : perThread)
            for (size_t i = 0; i < t.linkedInodes.size(); ++i)
                linked.emplace_back(t.linkedInodes[i], t.linkedBlocks[i]);
        std::sort(linked.begin(), linked.end());
        int64_t repeatedBlocks = 0;
        for (size_t i = 1; i < linked.size(); ++i)
            if (linked[i].first == linked[i - 1].first)
                repeatedBlocks += linked[i].second;
        std::printf("folders %lld\n", static_cast<long long>(total.folders));
        std::printf("regular_files %lld\n", static_cast<long long>(total.regularFiles));
        std::printf("symlinks %lld\n", static_cast<long long>(total.symlinks));
        std::printf("others %lld\n", static_cast<long long>(total.others));
        std::printf("apparent_bytes_regular %lld\n", static_cast<long long>(total.apparentBytes));
        std::printf("bytes_links_once %lld\n",
                    static_cast<long long>((total.blocks - repeatedBlocks) * 512));
    }
    return 0;
}
