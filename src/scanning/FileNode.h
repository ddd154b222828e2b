// The immutable tree of a finished scan.
//
// A FileNode never changes after it is made; trees are shared by reference and a later version
// of a tree shares every unchanged subtree with the earlier one, so the identity of a node (the
// same object) is meaningful. Reference counts are atomic: nodes are made on the scanner's
// workers and read and released on any thread.
//
// Memory is the main design force: a whole disk is millions of nodes. A file node is 16 bytes
// plus its name and lives, together with the other files of the same folder listing batch, in
// one FileBlock that also holds the folder's path once. A file's reference count is its block's.
// A folder node owns its own reference count, its path and its children in one allocation.
// The `id` (the absolute normalized path) is therefore composed on demand; the helpers below
// compare identifiers piecewise so that lookups never build strings.
#pragma once

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quillmore {

class FileNode;
class PathString;

// Owning pointer to a FileNode with an atomic, intrusive reference count. Equality is identity.
class FileNodePtr
{
public:
    FileNodePtr() noexcept = default;
    FileNodePtr(std::nullptr_t) noexcept {}
    FileNodePtr(const FileNodePtr& other) noexcept;
    FileNodePtr(FileNodePtr&& other) noexcept : m_node(std::exchange(other.m_node, nullptr)) {}
    FileNodePtr& operator=(const FileNodePtr& other) noexcept;
    FileNodePtr& operator=(FileNodePtr&& other) noexcept;
    ~FileNodePtr();

    // Takes a node whose reference was already counted for this pointer.
    static FileNodePtr adopt(const FileNode* node) noexcept;
    // Counts a new reference to a node that is alive.
    static FileNodePtr retain(const FileNode* node) noexcept;

    const FileNode* get() const noexcept { return m_node; }
    const FileNode* operator->() const noexcept { return m_node; }
    const FileNode& operator*() const noexcept { return *m_node; }
    explicit operator bool() const noexcept { return m_node != nullptr; }
    friend bool operator==(const FileNodePtr& a, const FileNodePtr& b) noexcept
    {
        return a.m_node == b.m_node;
    }

private:
    const FileNode* m_node = nullptr;
};

class FileNode
{
public:
    FileNode(const FileNode&) = delete;
    FileNode& operator=(const FileNode&) = delete;

    // A file node with exactly this id and name.
    static FileNodePtr makeFile(std::string_view id, std::string_view name, int64_t size);
    // A folder node; the children are sorted by the child order and the totals computed.
    static FileNodePtr makeDirectory(std::string_view id, std::string_view name,
                                     std::vector<FileNodePtr> children, bool isAccessDenied = false);

    std::string id() const;
    std::string_view name() const noexcept;
    int64_t size() const noexcept
    {
        return static_cast<int64_t>((uint64_t(m_sizeHigh) << 32) | m_sizeLow);
    }
    bool isDirectory() const noexcept { return m_flags & Directory; }
    bool isPackage() const noexcept { return m_flags & Package; }
    bool isAccessDenied() const noexcept { return m_flags & AccessDenied; }
    std::span<const FileNodePtr> children() const noexcept;
    // Items below this node, not counting the node itself.
    int64_t itemCount() const noexcept;

    // Piecewise comparisons of this node's id, without building it.
    bool hasID(std::string_view identifier) const noexcept;
    // The identifier lies inside this node's id.
    bool enclosesID(std::string_view identifier) const noexcept;
    // This node's id lies inside `ancestor`.
    bool liesInside(std::string_view ancestor) const noexcept;
    size_t idLength() const noexcept;
    // The three pieces whose concatenation is the id.
    struct IDPieces
    {
        std::string_view head;
        std::string_view separator;
        std::string_view tail;
    };
    IDPieces idPieces() const noexcept;

    // Equality as the session observes it: same object, or equal id, size, item count, number
    // of children and access flag.
    friend bool operator==(const FileNode& a, const FileNode& b) noexcept;

private:
    friend class FileNodePtr;
    friend class FileNodeFactory;
    friend struct FileBlock;
    friend struct DirectoryLayout;

    enum Flag : uint8_t {
        Directory = 1,
        Package = 2,
        AccessDenied = 4,
        OwnID = 8, // a file whose block path is its whole id
    };

    FileNode(uint32_t word, uint16_t nameLength, uint8_t flags, int64_t size) noexcept
        : m_word(word), m_nameLength(nameLength), m_flags(flags),
          m_sizeLow(static_cast<uint32_t>(uint64_t(size))),
          m_sizeHigh(static_cast<uint32_t>(uint64_t(size) >> 32))
    {
    }
    ~FileNode() = default;

    void retain() const noexcept;
    void release() const noexcept;

    // Folders: the reference count. Files: the byte offset of the node inside its FileBlock.
    mutable std::atomic<uint32_t> m_word;
    uint16_t m_nameLength; // files only; folders keep a 32-bit length in their layout
    uint8_t m_flags;
    uint8_t m_reserved = 0;
    // Two halves, so that nodes need only 4-byte alignment and file nodes pack tighter.
    uint32_t m_sizeLow;
    uint32_t m_sizeHigh;
};

static_assert(sizeof(FileNode) == 16 && alignof(FileNode) == 4);

struct FileNodeHash
{
    size_t operator()(const FileNode& node) const noexcept;
};

// --- Path rules -------------------------------------------------------------------------------

// The path without trailing "/" characters (kept while the path is longer than one character).
std::string normalizedPath(std::string_view path);
// `path` lies inside `ancestor`: it differs from it and begins with it followed by "/".
bool liesInside(std::string_view path, std::string_view ancestor) noexcept;
// The part after the last "." in lower case; empty for "name", ".hidden" and "name.".
std::string lowercasedExtension(std::string_view name);
bool isPackageName(std::string_view name);

// --- Tree operations (all pure) ---------------------------------------------------------------

// `other` is `node` or lies inside it.
bool contains(const FileNode& node, const FileNode& other) noexcept;
// The child that is, or lies on the way to, the item with that identifier.
const FileNode* childContaining(const FileNode& node, std::string_view identifier) noexcept;
// The nodes from just below the root down to the item; empty for the root's own id.
std::optional<std::vector<FileNodePtr>> pathTo(const FileNodePtr& root, std::string_view identifier);
FileNodePtr findNode(const FileNodePtr& root, std::string_view identifier);
FileNodePtr replacingSubtree(const FileNodePtr& node, const FileNodePtr& subtree);
using IDSet = std::unordered_set<std::string>;
// Absent (null) when the root's own id is in the set.
FileNodePtr removingIDs(const FileNodePtr& node, const IDSet& identifiers);
FileNodePtr rebuiltWithChildren(const FileNode& templateNode, std::vector<FileNodePtr> children);
// The children when there is at least one.
std::optional<std::span<const FileNodePtr>> nonEmptyChildren(const FileNode& node) noexcept;

// The child order: size descending, stable.
void sortByChildOrder(std::vector<FileNodePtr>& children);

} // namespace quillmore

template <> struct std::hash<quillmore::FileNode>
{
    size_t operator()(const quillmore::FileNode& node) const noexcept
    {
        return quillmore::FileNodeHash{}(node);
    }
};
