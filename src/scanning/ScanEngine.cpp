/*
 * Walks a folder tree on Linux into a mutable tree of MutableDirectory records, then turns it into
 * immutable FileNodes. scanTree stats the root, hands the root folder to the shared WorkerPool and
 * calls drain, which waits until no folder job is in flight and reports progress every 100 ms
 * meanwhile. scanDirectory reads a folder in getdents64 batches (or through a readdir fallback),
 * packs each batch's regular files into one FileBlock, and sends subfolders to the pool or scans
 * them inline when m_maxInFlight jobs are counted. When the startup disk is scanned,
 * mergeDataVolume grafts on the data volume's entries whose names the root lacks.
 * convertInParallel then weighs subtrees, converts light ones on the pool and finishes the heavy
 * folders and the root on the calling thread.
 */
#include "ScanEngine.h"

#include "WorkerPool.h"
#include "SystemInfo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <unordered_set>

namespace quillmore {

namespace {

// One getdents64 read fills at most this many bytes; PendingFile names point into the buffer, so a
// batch must become a FileBlock before the next read overwrites it.
constexpr size_t listingBufferSize = 65536;
constexpr auto progressInterval = std::chrono::milliseconds(100);
// O_DIRECTORY and O_NOFOLLOW make the open fail if the entry is no longer a real folder; the
// failure is kept as a negative errno and the folder is marked access denied.
constexpr int folderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr unsigned statxFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;
// Sizes are allocated blocks times 512, not the logical length, so sparse files count only what
// they occupy.
constexpr unsigned statxMask = STATX_TYPE | STATX_MODE | STATX_BLOCKS;

// Layout of the variable-length records that the raw getdents64 call returns; records are walked
// by d_reclen, not by sizeof.
struct LinuxDirent64
{
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

dev_t deviceOf(const struct statx& info) noexcept
{
    return makedev(info.stx_dev_major, info.stx_dev_minor);
}

// A bind mount on the same device is caught by the mount-root attribute when the kernel reports
// it; otherwise only a device change marks a volume boundary.
bool isOtherVolume(const struct statx& info, dev_t parentDevice) noexcept
{
    if ((info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
        (info.stx_attributes & STATX_ATTR_MOUNT_ROOT))
        return true;
    return deviceOf(info) != parentDevice;
}

// A file found in the current listing batch; its name stays in the listing buffer.
struct PendingFile
{
    const char* name;
    uint16_t length;
    int64_t size;
};

// One 64 KiB listing buffer per nesting level of inline recursion. Each thread keeps the
// buffers of its first levels for the next folders; deeper levels give theirs back at once so
// that one deep chain does not pin megabytes for the rest of the process. The lists of pending
// files are kept for every level: they are small and would otherwise grow anew in each folder.
class ListingBuffers
{
public:
    // Needs m_depth >= 1, that is a prior acquire; at depth 0 the index m_depth - 1 would wrap
    // around.
    std::vector<PendingFile>& files()
    {
        if (m_files.size() < m_depth)
            m_files.resize(m_depth);
        return m_files[m_depth - 1];
    }

    // Levels 0 and 1 reuse this thread's buffers, made on first use; deeper levels get a fresh
    // heap buffer. For example, a third nested folder gets a new buffer and m_depth becomes 3.
    char* acquire()
    {
        if (m_depth < kept) {
            if (!m_buffers[m_depth])
                m_buffers[m_depth] = std::make_unique<char[]>(listingBufferSize);
            return m_buffers[m_depth++].get();
        }
        ++m_depth;
        return new char[listingBufferSize];
    }
    // The depth is lowered first, so it equals the level of the buffer being returned; continuing
    // the example, 3 drops to 2, which is not below kept, and the heap buffer is freed, while
    // level 1 keeps its buffer.
    void release(char* buffer) noexcept
    {
        if (--m_depth >= kept)
            delete[] buffer;
    }

private:
    // Keeping more levels measured no faster on the benchmark tree and cost 2.5 MB of peak
    // memory there (a kept buffer stays resident as far as a listing ever filled it).
    static constexpr size_t kept = 2;
    std::unique_ptr<char[]> m_buffers[kept];
    std::deque<std::vector<PendingFile>> m_files; // a deque: growing it keeps references valid
    size_t m_depth = 0;
};

// Per thread, because inline recursion nests scanDirectory calls on one thread and each level
// needs a buffer the deeper levels do not overwrite.
thread_local ListingBuffers listingBuffers;

struct BufferLease
{
    // Member order matters: `data` is initialised first, so acquire has raised the depth before
    // files() indexes by it.
    char* data = listingBuffers.acquire();
    std::vector<PendingFile>& files = listingBuffers.files();
    ~BufferLease() { listingBuffers.release(data); }
};

} // namespace

// Scan-time record of one folder. Subfolders form a singly linked list in listing order; records
// are freed either by destroy or while makeNode converts them.
struct ScanEngine::MutableDirectory
{
    PathRef path;
    // For the path "/home/a" the offset is 6 and the name is "a".
    uint32_t nameOffset = 0; // the name is the path from here on
    bool isAccessDenied = false;
    FileBlock* firstBlock = nullptr; // one reference held on each block
    FileBlock* lastBlock = nullptr;
    MutableDirectory* firstSubdirectory = nullptr;
    MutableDirectory* lastSubdirectory = nullptr;
    MutableDirectory* nextSibling = nullptr;
    // Nodes of an earlier scan that matched a subfolder's path; they are taken as they are instead
    // of being read again.
    std::unique_ptr<std::vector<FileNodePtr>> reusedSubtrees;
    std::unique_ptr<std::vector<FileNodePtr>> mergedFiles; // files taken from the data volume
    // Set while the tree is converted in parallel: the node of a subtree converted by a worker.
    FileNodePtr converted;
    // Counts the folder itself too, so a folder with three files and no subfolders weighs 4.
    int64_t weight = 0; // files and folders in the subtree, for splitting the conversion

    std::string_view name() const noexcept { return path.view().substr(nameOffset); }

    // Takes over the caller's reference to the block; blocks keep the order of the listing.
    void appendBlock(FileBlock* block) noexcept
    {
        if (lastBlock)
            lastBlock->nextBlock = block;
        else
            firstBlock = block;
        lastBlock = block;
    }
};

// A non-positive maxInFlight option falls back to the scanner's default limit.
ScanEngine::ScanEngine(std::string rootPath, Reusable reusable, ScanOptions options)
    : m_rootPath(std::move(rootPath)), m_reusable(std::move(reusable)),
      m_options(std::move(options)),
      m_maxInFlight(m_options.maxInFlight > 0 ? m_options.maxInFlight
                                              : DiskScanner::defaultMaxInFlight())
{
}

// Frees a tree left behind by a cancelled scan; each pool job holds a shared_ptr to the engine, so
// this runs only after every job that could touch the tree has ended.
ScanEngine::~ScanEngine()
{
    destroy(m_root);
}

// Every child pointer and nextBlock is read before its record or block is released; the unique_ptr
// lists of reused subtrees and merged files go with `delete current`.
void ScanEngine::destroy(MutableDirectory* directory) noexcept
{
    // Iterative, so that wide or deep trees cannot exhaust the stack.
    std::vector<MutableDirectory*> pending;
    if (directory)
        pending.push_back(directory);
    while (!pending.empty()) {
        MutableDirectory* current = pending.back();
        pending.pop_back();
        for (MutableDirectory* child = current->firstSubdirectory; child; child = child->nextSibling)
            pending.push_back(child);
        for (FileBlock* block = current->firstBlock; block;) {
            FileBlock* next = block->nextBlock;
            block->release();
            block = next;
        }
        delete current;
    }
}

// The new reference is taken before the lock and the old one dropped after it, so only a pointer
// swap happens under the mutex and a path freed by its last release is freed outside it.
void ScanEngine::setCurrentPath(const PathRef& path)
{
    PathRef previous = path;
    {
        std::lock_guard lock(m_currentPathMutex);
        std::swap(previous, m_currentPath);
    }
    // `previous` is released outside the lock.
}

// The counters are read with relaxed loads while workers keep adding, so a sample may pair an item
// count and a byte count from slightly different moments.
ScanProgress ScanEngine::sampleProgress()
{
    PathRef path;
    {
        std::lock_guard lock(m_currentPathMutex);
        path = m_currentPath;
    }
    return {m_itemCount.load(std::memory_order_relaxed), m_byteCount.load(std::memory_order_relaxed),
            std::string(path.view())};
}

// Only the thread scanning `parent` links its subfolders, so the list needs no lock.
void ScanEngine::addSubdirectory(MutableDirectory* parent, MutableDirectory* child)
{
    if (parent->lastSubdirectory)
        parent->lastSubdirectory->nextSibling = child;
    else
        parent->firstSubdirectory = child;
    parent->lastSubdirectory = child;
}

// The count is raised before the job is queued, so drain cannot see zero between submission and
// start. The worker that takes it from 1 to 0 notifies under m_drainMutex, so drain cannot miss
// the wakeup between its check and its wait.
void ScanEngine::dispatch(MutableDirectory* directory, DirectoryHandle handle)
{
    m_inFlight.fetch_add(1, std::memory_order_relaxed);
    // The pool job keeps the engine alive even if the scan job is already waiting to end.
    WorkerPool::shared().submit([self = shared_from_this(), directory, handle] {
        self->scanDirectory(directory, handle);
        if (self->m_inFlight.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            std::lock_guard lock(self->m_drainMutex);
            self->m_drained.notify_all();
        }
    });
}

// The handle owns its descriptor: every path through here closes it or finds it already negative.
void ScanEngine::scanDirectory(MutableDirectory* directory, DirectoryHandle handle)
{
    // 1. A cancelled scan reads nothing more.
    if (m_isCancelled.load(std::memory_order_relaxed)) {
        if (handle.fd >= 0)
            close(handle.fd);
        return;
    }
    // 2.
    setCurrentPath(directory->path);
    // 3. The folder was opened by whoever found it, relative to its parent's descriptor, so
    //    that paths longer than PATH_MAX work.
    if (handle.fd < 0) {
        directory->isAccessDenied = true;
        m_itemCount.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    // `items` starts at 1 because the folder counts itself; a folder that could not be opened also
    // counts as one item above.
    const int fd = handle.fd;
    // 4.
    int64_t items = 1;
    int64_t bytes = 0;
    const std::string_view path = directory->path.view();

    // 5. The first bulk read decides between the bulk listing and the fallback.
    BufferLease buffer;
    long length = m_options.forceFallbackListing
                      ? -1
                      : syscall(SYS_getdents64, fd, buffer.data, listingBufferSize);
    // Only a failing first read switches to the fallback; a result of 0 is an empty folder and
    // skips the loop.
    if (length < 0) {
        directory->isAccessDenied = !listWithFallback(directory, fd, handle.device, items, bytes);
    } else {
        std::vector<PendingFile>& files = buffer.files;
        // 6./7. Every batch, until the folder ends or a later read fails (what was read is kept).
        while (length > 0) {
            files.clear();
            size_t payloadBytes = 0;
            for (long offset = 0; offset < length;) {
                const auto* entry = reinterpret_cast<const LinuxDirent64*>(buffer.data + offset);
                offset += entry->d_reclen;
                const char* name = entry->d_name;
                // Skips ".", ".." and empty names without a statx call.
                if (name[0] == '\0' || (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))))
                    continue;
                // Entries with DT_UNKNOWN fall through, and statx below decides what they are.
                switch (entry->d_type) {
                case DT_LNK:
                case DT_CHR:
                case DT_BLK:
                case DT_SOCK:
                case DT_FIFO:
                    continue; // links and special files are neither counted nor followed
                default:
                    break;
                }
                struct statx info;
                // Relative to the folder's descriptor, so no full path is built and long paths
                // work.
                if (statx(fd, name, statxFlags, statxMask, &info) != 0)
                    continue; // vanished or unreadable entry
                const mode_t type = info.stx_mode & S_IFMT;
                if (type == S_IFREG) {
                    // For example, 8 blocks give 4096 bytes; when the filesystem does not return
                    // block counts the size is 0.
                    const int64_t size = (info.stx_mask & STATX_BLOCKS)
                                             ? static_cast<int64_t>(info.stx_blocks) * 512
                                             : 0;
                    const size_t nameLength = std::strlen(name);
                    files.push_back({name, static_cast<uint16_t>(nameLength), size});
                    // Each node takes 16 bytes plus its name, rounded up to 4: the name "a.txt"
                    // needs 24 bytes.
                    payloadBytes += FileBlock::nodeBytes(nameLength);
                    bytes += size;
                } else if (type == S_IFDIR) {
                    if (isOtherVolume(info, handle.device))
                        continue;
                    PathRef childPath = PathRef::adopt(PathString::makeChild(path, name));
                    // Empty except while mergeDataVolume walks the data volume, where it holds the
                    // firmlinked targets.
                    if (!m_excludedPaths.empty() && m_excludedPaths.contains(childPath.view()))
                        continue;
                    // A reused subtree adds its own items plus one for its folder, and its size,
                    // so the totals match a full read.
                    if (!m_reusable.empty()) {
                        if (auto reused = m_reusable.find(childPath.view()); reused != m_reusable.end()) {
                            if (!directory->reusedSubtrees)
                                directory->reusedSubtrees = std::make_unique<std::vector<FileNodePtr>>();
                            directory->reusedSubtrees->push_back(reused->second);
                            items += reused->second->itemCount() + 1;
                            bytes += reused->second->size();
                            continue;
                        }
                    }
                    // Linked into the parent before it is scanned, so a child that fails to open
                    // still appears, marked access denied.
                    auto* child = new MutableDirectory;
                    child->nameOffset = static_cast<uint32_t>(childPath.view().size() - std::strlen(name));
                    child->path = std::move(childPath);
                    addSubdirectory(directory, child);
                    const int childFd = openat(fd, name, folderOpenFlags);
                    const DirectoryHandle childHandle{childFd >= 0 ? childFd : -errno, deviceOf(info)};
                    // Below the limit the child goes to the pool; otherwise it is scanned right
                    // here one buffer level deeper, which leaves this batch's names in `buffer`
                    // intact.
                    if (m_inFlight.load(std::memory_order_relaxed) < m_maxInFlight)
                        dispatch(child, childHandle);
                    else
                        scanDirectory(child, childHandle);
                }
            }
            // Built after the whole batch, while its names are still in the buffer; the block
            // takes its own reference to the folder's path.
            if (!files.empty()) {
                FileBlock* block = FileBlock::make(directory->path.get(), payloadBytes);
                for (const PendingFile& file : files)
                    block->append({file.name, file.length}, file.size);
                directory->appendBlock(block);
                items += static_cast<int64_t>(files.size());
            }
            // Cancellation is checked once per batch; what was already read stays in the tree.
            if (m_isCancelled.load(std::memory_order_relaxed))
                break;
            // A later failing read ends the loop like the end of the folder, keeping the earlier
            // batches.
            length = syscall(SYS_getdents64, fd, buffer.data, listingBufferSize);
        }
    }
    // 8.
    m_itemCount.fetch_add(items, std::memory_order_relaxed);
    m_byteCount.fetch_add(bytes, std::memory_order_relaxed);
    close(fd);
}

// Returns false only when the listing cannot be read completely; then the caller marks the folder
// denied and nothing of it is recorded. Subfolders here are always scanned inline, and all files
// go into one block.
bool ScanEngine::listWithFallback(MutableDirectory* directory, int fd, dev_t device,
                                  int64_t& items, int64_t& bytes)
{
    // 1. The whole listing first: a listing that fails part-way fails as a whole.
    const int listingFd = openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listingFd < 0)
        return false;
    DIR* stream = fdopendir(listingFd);
    if (!stream) {
        close(listingFd);
        return false;
    }
    std::vector<std::string> names;
    for (;;) {
        // readdir returns null both at the end and on error; only errno set during the call tells
        // them apart.
        errno = 0;
        const dirent* entry = readdir(stream);
        if (!entry)
            break;
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    const bool failed = errno != 0;
    closedir(stream);
    if (failed)
        return false;

    // 2. Entries in order; folders are scanned right here.
    std::vector<std::pair<std::string, int64_t>> files;
    for (const std::string& name : names) {
        struct stat info;
        if (fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            // Only the device is compared here, without the mount-root check of the bulk path.
            if (info.st_dev != device)
                continue; // another volume
            auto* child = new MutableDirectory;
            child->path = PathRef::adopt(PathString::makeChild(directory->path.view(), name));
            child->nameOffset = static_cast<uint32_t>(child->path.view().size() - name.size());
            addSubdirectory(directory, child);
            const int childFd = openat(fd, name.c_str(), folderOpenFlags);
            scanDirectory(child, {childFd >= 0 ? childFd : -errno, info.st_dev});
        } else if (S_ISREG(info.st_mode)) {
            const int64_t size = static_cast<int64_t>(info.st_blocks) * 512;
            files.emplace_back(name, size);
            bytes += size;
        }
    }
    if (!files.empty()) {
        size_t payloadBytes = 0;
        for (const auto& file : files)
            payloadBytes += FileBlock::nodeBytes(file.first.size());
        FileBlock* block = FileBlock::make(directory->path.get(), payloadBytes);
        for (const auto& file : files)
            block->append(file.first, file.second);
        directory->appendBlock(block);
        items += static_cast<int64_t>(files.size());
    }
    // 3.
    return true;
}

// Returns once no job is in flight; each time the wait times out it reports progress unless
// cancelled. nextReport is shared with the caller so the cadence carries over from the root walk
// to the data-volume walk. The lock is dropped around the callback so finishing workers can take
// it to notify, and the predicate is checked again after relocking.
void ScanEngine::drain(const ProgressCallback& progress,
                       std::chrono::steady_clock::time_point& nextReport)
{
    std::unique_lock lock(m_drainMutex);
    for (;;) {
        if (m_drained.wait_until(lock, nextReport, [this] {
                return m_inFlight.load(std::memory_order_acquire) == 0;
            }))
            return;
        // The reporter's tick: sample the counters unless the scan was cancelled meanwhile.
        nextReport = std::chrono::steady_clock::now() + progressInterval;
        if (m_isCancelled.load(std::memory_order_relaxed))
            continue;
        lock.unlock();
        const ScanProgress sample = sampleProgress();
        progress(sample.itemCount, sample.byteCount, sample.currentPath);
        lock.lock();
    }
}

namespace {

// Nullopt when the file cannot be opened or read. Each line is split on tabs with empty fields
// dropped; a line with exactly two fields yields the data volume, "/", and the second field, so
// "x<TAB>Users" under "/D" becomes "/D/Users".
std::optional<std::set<std::string, std::less<>>> firmlinkedTargets(const std::string& firmlinksPath,
                                                                    const std::string& dataVolume)
{
    std::ifstream in(firmlinksPath, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    std::set<std::string, std::less<>> targets;
    std::string line;
    std::istringstream lines(text.str());
    while (std::getline(lines, line, '\n')) {
        std::vector<std::string> fields;
        size_t start = 0;
        // `<=` gives the text after the last tab a turn as well; "a<TAB><TAB>b" yields just "a"
        // and "b".
        while (start <= line.size()) {
            const size_t tab = line.find('\t', start);
            const size_t end = tab == std::string::npos ? line.size() : tab;
            if (end > start)
                fields.push_back(line.substr(start, end - start));
            start = end + 1;
        }
        if (fields.size() == 2)
            targets.insert(dataVolume + "/" + fields[1]);
    }
    return targets;
}

} // namespace

void ScanEngine::mergeDataVolume(MutableDirectory* root, const ProgressCallback& progress,
                                 std::chrono::steady_clock::time_point& nextReport)
{
    // 1.
    const std::string& dataVolume = m_options.dataVolumePath;
    struct statx info;
    // Nothing is merged unless the data volume exists and is a folder.
    if (statx(AT_FDCWD, dataVolume.c_str(), statxFlags, STATX_TYPE, &info) != 0 ||
        !S_ISDIR(info.stx_mode))
        return;
    if (m_options.dataVolumeMustBeMountRoot && !platform::isMountRoot(dataVolume))
        return;
    // 2./3.
    auto targets = firmlinkedTargets(m_options.firmlinksPath, dataVolume);
    if (!targets)
        return;
    // 4.
    m_excludedPaths = std::move(*targets);
    // Scanned as a separate tree under its own path; merged entries keep ids under the data
    // volume.
    auto* data = new MutableDirectory;
    data->path = PathRef::adopt(PathString::make(dataVolume));
    const int fd = open(dataVolume.c_str(), folderOpenFlags);
    dispatch(data, {fd >= 0 ? fd : -errno, deviceOf(info)});
    drain(progress, nextReport);
    // 5.
    m_excludedPaths.clear();
    // 6.
    std::unordered_set<std::string_view> names;
    for (MutableDirectory* child = root->firstSubdirectory; child; child = child->nextSibling)
        names.insert(child->name());
    for (FileBlock* block = root->firstBlock; block; block = block->nextBlock)
        for (const FileNode* file = block->first(); file; file = block->next(file))
            names.insert(file->name());

    MutableDirectory* child = data->firstSubdirectory;
    data->firstSubdirectory = data->lastSubdirectory = nullptr;
    while (child) {
        MutableDirectory* next = child->nextSibling;
        child->nextSibling = nullptr;
        // On a name clash the root's own entry wins and the data volume's folder is freed.
        if (names.contains(child->name())) {
            destroy(child);
        } else {
            addSubdirectory(root, child);
        }
        child = next;
    }
    for (FileBlock* block = data->firstBlock; block; block = block->nextBlock)
        for (const FileNode* file = block->first(); file; file = block->next(file))
            if (!names.contains(file->name())) {
                if (!root->mergedFiles)
                    root->mergedFiles = std::make_unique<std::vector<FileNodePtr>>();
                // Retaining a single file raises its block's count, so the block outlives
                // destroy(data) below, which drops the block's own reference.
                root->mergedFiles->push_back(FileNodePtr::retain(file));
            }
    destroy(data);
}

// Consumes the folder's blocks, lists and subfolder records, leaving the record empty; the record
// itself is freed by the caller. Unconverted subfolders are converted by recursion.
FileNodePtr ScanEngine::makeNode(MutableDirectory* directory, std::string_view name)
{
    // 1. Files, then reused subtrees, then scanned subfolders, each in the order found.
    std::vector<FileNodePtr> children;
    size_t count = directory->mergedFiles ? directory->mergedFiles->size() : 0;
    for (FileBlock* block = directory->firstBlock; block; block = block->nextBlock)
        count += block->nodeCount();
    if (directory->reusedSubtrees)
        count += directory->reusedSubtrees->size();
    for (MutableDirectory* child = directory->firstSubdirectory; child; child = child->nextSibling)
        ++count;
    children.reserve(count);

    for (FileBlock* block = directory->firstBlock; block;) {
        // One reference per file, then the block's own reference is dropped: with three files the
        // count goes 1, 4, 3, and the block lives as long as any of its files.
        block->retain(block->nodeCount());
        for (const FileNode* file = block->first(); file; file = block->next(file))
            children.push_back(FileNodePtr::adopt(file));
        FileBlock* next = block->nextBlock;
        block->release();
        block = next;
    }
    directory->firstBlock = directory->lastBlock = nullptr;
    if (directory->mergedFiles)
        for (FileNodePtr& file : *directory->mergedFiles)
            children.push_back(std::move(file));
    if (directory->reusedSubtrees)
        for (FileNodePtr& reused : *directory->reusedSubtrees)
            children.push_back(std::move(reused));
    for (MutableDirectory* child = directory->firstSubdirectory; child;) {
        MutableDirectory* next = child->nextSibling;
        // A subtree already converted by a pool job or by the split pass is taken; otherwise it is
        // converted now.
        children.push_back(child->converted ? std::move(child->converted)
                                            : makeNode(child, child->name()));
        delete child; // its blocks and subfolders were taken over by the node
        child = next;
    }
    directory->firstSubdirectory = directory->lastSubdirectory = nullptr;

    // 2./3./4.
    return FileNodeFactory::makeDirectory(directory->path, name, std::move(children),
                                          directory->isAccessDenied);
}

FileNodePtr ScanEngine::convertInParallel(MutableDirectory* root, std::string_view rootName)
{
    // 1. Weigh every subtree (files and folders in it), children before parents.
    {
        // The flag marks a second visit, made after all children were weighed, so each weight is
        // computed from finished child weights.
        std::vector<std::pair<MutableDirectory*, bool>> stack{{root, false}};
        while (!stack.empty()) {
            auto [directory, childrenDone] = stack.back();
            stack.pop_back();
            if (!childrenDone) {
                stack.push_back({directory, true});
                for (MutableDirectory* c = directory->firstSubdirectory; c; c = c->nextSibling)
                    stack.push_back({c, false});
                continue;
            }
            // Reused subtrees are not counted: they are finished nodes and cost nothing to
            // convert.
            int64_t total = 1 + (directory->mergedFiles ? directory->mergedFiles->size() : 0);
            for (FileBlock* block = directory->firstBlock; block; block = block->nextBlock)
                total += block->nodeCount();
            for (MutableDirectory* c = directory->firstSubdirectory; c; c = c->nextSibling)
                total += c->weight;
            directory->weight = total;
        }
    }
    // 2. Split heavy subtrees until the pieces are small enough to spread over the workers;
    //    the split folders themselves are converted here afterwards, deepest first.
    const int64_t threshold = std::max<int64_t>(root->weight / (4 * m_maxInFlight), 4096);
    if (root->weight <= threshold)
        return makeNode(root, rootName);
    std::vector<MutableDirectory*> split;
    std::vector<MutableDirectory*> units;
    std::vector<MutableDirectory*> pending{root};
    while (!pending.empty()) {
        MutableDirectory* directory = pending.back();
        pending.pop_back();
        // Units are light subtrees whose parent is heavy, so no two units overlap and pool jobs
        // touch disjoint records without locks. A heavy folder without subfolders is still only
        // split and is converted in step 4.
        if (directory->weight > threshold) {
            split.push_back(directory);
            for (MutableDirectory* c = directory->firstSubdirectory; c; c = c->nextSibling)
                pending.push_back(c);
        } else {
            units.push_back(directory);
        }
    }
    // 3. The pieces on the pool.
    std::mutex mutex;
    std::condition_variable done;
    size_t remaining = units.size();
    for (MutableDirectory* unit : units) {
        WorkerPool::shared().submit([this, unit, &mutex, &done, &remaining] {
            unit->converted = makeNode(unit, unit->name());
            std::lock_guard lock(mutex);
            if (--remaining == 0)
                done.notify_all();
        });
    }
    {
        std::unique_lock lock(mutex);
        done.wait(lock, [&remaining] { return remaining == 0; });
    }
    // 4. Every split folder comes after its split ancestors in `split`, so converting from
    //    the back finishes children before their parents.
    for (auto it = split.rbegin(); it != split.rend(); ++it) {
        MutableDirectory* directory = *it;
        // The root is skipped here because it is converted with its display name and returned.
        if (directory != root)
            directory->converted = makeNode(directory, directory->name());
    }
    return makeNode(root, rootName);
}

std::variant<FileNodePtr, ScanError> ScanEngine::scanTree(const ProgressCallback& progress)
{
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    // 1.
    const std::string rootName = displayName(m_rootPath);
    // 2.
    struct statx info;
    // Fails before any record exists, so m_root stays null.
    if (statx(AT_FDCWD, m_rootPath.c_str(), statxFlags, statxMask, &info) != 0)
        return ScanError{errno, m_rootPath};
    // 3. Anything that is not a folder is measured as one file.
    if (!S_ISDIR(info.stx_mode)) {
        const int64_t size = (info.stx_mask & STATX_BLOCKS) ? static_cast<int64_t>(info.stx_blocks) * 512 : 0;
        // A plain file, or any other non-folder, becomes a single-node tree.
        return FileNode::makeFile(m_rootPath, rootName, size);
    }
    // 4./5.
    auto nextReport = Clock::now() + progressInterval;
    // Kept in a member so that if a cancelled scan returns early the destructor frees the partial
    // tree.
    m_root = new MutableDirectory;
    m_root->path = PathRef::adopt(PathString::make(m_rootPath));
    const int fd = open(m_rootPath.c_str(), folderOpenFlags);
    dispatch(m_root, {fd >= 0 ? fd : -errno, deviceOf(info)});
    drain(progress, nextReport);
    // 6.
    if (m_rootPath == m_options.startupDiskPath && !m_isCancelled.load())
        mergeDataVolume(m_root, progress, nextReport);
    const auto walked = Clock::now();
    // 7./8.
    if (m_isCancelled.load())
        return ScanError{ECANCELED, m_rootPath};
    // 9.
    const ScanProgress last = sampleProgress();
    progress(last.itemCount, last.byteCount, last.currentPath);
    FileNodePtr root = convertInParallel(m_root, rootName);
    // Only the empty root record is freed; its contents now belong to the new nodes.
    delete m_root;
    m_root = nullptr;
    if (m_options.statistics) {
        // Walk time includes the data-volume merge; conversion time is measured from its end.
        m_options.statistics->walkSeconds = std::chrono::duration<double>(walked - started).count();
        m_options.statistics->conversionSeconds =
            std::chrono::duration<double>(Clock::now() - walked).count();
    }
    return root;
}

} // namespace quillmore
