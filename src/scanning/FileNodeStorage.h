// How FileNodes are laid out in memory. Only the scanner and FileNode.cpp include this.
//
// PathString: an immutable, reference-counted path shared by a folder node and the file blocks
// of that folder.
// FileBlock: one allocation holding the file nodes of one folder listing batch, with the
// folder's path once. Its reference count counts the references to all its files; file nodes
// find their block by the offset they keep in place of a reference count.
// DirectoryLayout: what follows the common 16-byte header of a folder node.
#pragma once

#include "FileNode.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

namespace quillmore {

class PathString
{
public:
    // A new string with one reference, owned by the caller.
    static PathString* make(std::string_view text);
    // "/" + name under "/", else parent + "/" + name.
    static PathString* makeChild(std::string_view parent, std::string_view name);

    void retain() const noexcept { m_refs.fetch_add(1, std::memory_order_relaxed); }
    void release() const noexcept
    {
        if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            ::operator delete(const_cast<PathString*>(this));
    }
    std::string_view view() const noexcept { return {data(), m_length}; }

private:
    PathString(uint32_t length) noexcept : m_length(length) {}
    const char* data() const noexcept { return reinterpret_cast<const char*>(this + 1); }

    mutable std::atomic<uint32_t> m_refs{1};
    uint32_t m_length;
};

// An owning handle to a PathString.
class PathRef
{
public:
    PathRef() noexcept = default;
    static PathRef adopt(PathString* path) noexcept
    {
        PathRef ref;
        ref.m_path = path;
        return ref;
    }
    PathRef(const PathRef& other) noexcept : m_path(other.m_path)
    {
        if (m_path)
            m_path->retain();
    }
    PathRef(PathRef&& other) noexcept : m_path(std::exchange(other.m_path, nullptr)) {}
    PathRef& operator=(PathRef other) noexcept
    {
        std::swap(m_path, other.m_path);
        return *this;
    }
    ~PathRef()
    {
        if (m_path)
            m_path->release();
    }
    PathString* get() const noexcept { return m_path; }
    std::string_view view() const noexcept { return m_path ? m_path->view() : std::string_view(); }
    explicit operator bool() const noexcept { return m_path != nullptr; }

private:
    PathString* m_path = nullptr;
};

struct FileBlock
{
    static constexpr size_t nodeHeader = sizeof(FileNode);
    static constexpr size_t nodeBytes(size_t nameLength) noexcept
    {
        return (nodeHeader + nameLength + 3) & ~size_t(3);
    }

    // A block with room for `payloadBytes` of nodes and one reference, owned by the caller.
    // Takes a reference to `path`.
    static FileBlock* make(PathString* path, size_t payloadBytes);

    // Appends a file node; the caller made room for it. Only the creating thread appends.
    const FileNode* append(std::string_view name, int64_t size, uint8_t extraFlags = 0) noexcept;

    const FileNode* first() const noexcept
    {
        return used ? reinterpret_cast<const FileNode*>(payload()) : nullptr;
    }
    const FileNode* next(const FileNode* node) const noexcept;
    uint32_t nodeCount() const noexcept { return count; }

    void retain(uint32_t n = 1) const noexcept { refs.fetch_add(n, std::memory_order_relaxed); }
    void release() const noexcept;

    static const FileBlock* of(const FileNode* file) noexcept;

    const char* payload() const noexcept { return reinterpret_cast<const char*>(this + 1); }
    char* payload() noexcept { return reinterpret_cast<char*>(this + 1); }

    mutable std::atomic<uint32_t> refs{1};
    uint32_t used = 0;
    uint32_t capacity = 0;
    uint32_t count = 0;
    PathString* path = nullptr;
    FileBlock* nextBlock = nullptr; // chains the blocks of one folder while it is scanned
};

static_assert(sizeof(FileBlock) % 8 == 0);

// Builds folder nodes for the scanner without copying paths.
class FileNodeFactory
{
public:
    // A folder node whose id is `path` (a reference is taken). Children are taken as given:
    // the caller has sorted them and passes their totals.
    static FileNodePtr makeDirectory(const PathRef& path, std::string_view name,
                                     std::vector<FileNodePtr>&& sortedChildren, int64_t size,
                                     int64_t itemCount, bool isPackage, bool isAccessDenied);
    static FileNodePtr makeDirectory(const PathRef& path, std::string_view name,
                                     std::vector<FileNodePtr>&& children, bool isAccessDenied);
    // The folder path shared by a folder node's children (a new reference).
    static PathRef directoryPath(const FileNode& directory) noexcept;
};

} // namespace quillmore
