/*
 * Builds and queries an immutable, reference-counted tree of files and folders, each kept in
 * compact single allocations. File nodes are packed into FileBlocks that share one parent path,
 * and each node finds its block through an offset kept in its counter word. A folder node carries
 * its own count, full path, sorted child pointers and name in one allocation, laid out by
 * DirectoryLayout. FileNodePtr manages the counts. Ids are assembled from up to three pieces, so
 * comparisons run without building strings. Edits never change a node; they rebuild only the
 * folders along the path and share untouched branches.
 */
#include "FileNode.h"

#include "FileNodeStorage.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <limits>
#include <stdexcept>

namespace quillmore {

// --- PathString and FileBlock -------------------------------------------------------------------

PathString* PathString::make(std::string_view text)
{
    // The header and the text share one allocation, and the bytes are copied without a terminating
    // null, so only the stored length bounds the text.
    void* memory = ::operator new(sizeof(PathString) + text.size());
    auto* path = new (memory) PathString(static_cast<uint32_t>(text.size()));
    std::memcpy(const_cast<char*>(path->data()), text.data(), text.size());
    return path;
}

PathString* PathString::makeChild(std::string_view parent, std::string_view name)
{
    // Under the root no separator is inserted: parent "/" and name "etc" give "/etc", while
    // "/home" and "a" give "/home/a".
    const bool underRoot = parent == "/";
    const size_t length = parent.size() + (underRoot ? 0 : 1) + name.size();
    void* memory = ::operator new(sizeof(PathString) + length);
    auto* path = new (memory) PathString(static_cast<uint32_t>(length));
    char* out = const_cast<char*>(path->data());
    std::memcpy(out, parent.data(), parent.size());
    out += parent.size();
    if (!underRoot)
        *out++ = '/';
    std::memcpy(out, name.data(), name.size());
    return path;
}

FileBlock* FileBlock::make(PathString* path, size_t payloadBytes)
{
    void* memory = ::operator new(sizeof(FileBlock) + payloadBytes);
    auto* block = new (memory) FileBlock;
    // The block keeps its own reference to the shared parent path until the block is freed in
    // release.
    block->capacity = static_cast<uint32_t>(payloadBytes);
    block->path = path;
    path->retain();
    return block;
}

const FileNode* FileBlock::append(std::string_view name, int64_t size, uint8_t extraFlags) noexcept
{
    const size_t bytes = nodeBytes(name.size());
    assert(used + bytes <= capacity);
    char* at = payload() + used;
    // The node's word stores its byte offset from the start of the block, which is how
    // FileBlock::of finds the block again. The caller must have reserved enough capacity, which is
    // checked only by the assert.
    const auto offset = static_cast<uint32_t>(at - reinterpret_cast<char*>(this));
    auto* node = new (at) FileNode(offset, static_cast<uint16_t>(name.size()), extraFlags, size);
    std::memcpy(at + nodeHeader, name.data(), name.size());
    used += static_cast<uint32_t>(bytes);
    ++count;
    return node;
}

const FileNode* FileBlock::next(const FileNode* node) const noexcept
{
    // Nodes are laid out end to end with variable name lengths, so the next node begins
    // nodeBytes(name length) after this one; the last node yields nullptr.
    const char* after = reinterpret_cast<const char*>(node) + nodeBytes(node->m_nameLength);
    return after < payload() + used ? reinterpret_cast<const FileNode*>(after) : nullptr;
}

void FileBlock::release() const noexcept
{
    // acq_rel makes every earlier write by other holders visible before the last holder frees the
    // block and its path reference.
    if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        path->release();
        ::operator delete(const_cast<FileBlock*>(this));
    }
}

const FileBlock* FileBlock::of(const FileNode* file) noexcept
{
    // This is valid only for file nodes; for a folder node the same word is the reference count.
    const uint32_t offset = file->m_word.load(std::memory_order_relaxed);
    return reinterpret_cast<const FileBlock*>(reinterpret_cast<const char*>(file) - offset);
}

// --- Folder layout ----------------------------------------------------------------------------

struct DirectoryLayout
{
    // The layout is the folder's total items below it, its full path, its child count and its name
    // length. The memory holds, in order: the FileNode header, this struct, childCount child
    // pointers, then the name bytes.
    int64_t itemCount;
    PathString* path;
    uint32_t childCount;
    uint32_t nameLength;

    static DirectoryLayout* of(const FileNode* node) noexcept
    {
        return reinterpret_cast<DirectoryLayout*>(const_cast<FileNode*>(node) + 1);
    }
    FileNodePtr* children() noexcept { return reinterpret_cast<FileNodePtr*>(this + 1); }
    const char* name() noexcept { return reinterpret_cast<const char*>(children() + childCount); }

    static FileNodePtr make(PathString* path, std::string_view name,
                            std::vector<FileNodePtr>&& sortedChildren, int64_t size,
                            int64_t itemCount, uint8_t flags)
    {
        // The child pointers follow the struct directly, so its size must keep them aligned.
        static_assert(sizeof(DirectoryLayout) % alignof(FileNodePtr) == 0);
        const size_t count = sortedChildren.size();
        const size_t bytes = sizeof(FileNode) + sizeof(DirectoryLayout) +
                             count * sizeof(FileNodePtr) + name.size();
        void* memory = ::operator new(bytes);
        // A folder's word starts at 1 as its reference count, and adopt takes over that first
        // reference without retaining.
        auto* node = new (memory) FileNode(1, 0, flags | FileNode::Directory, size);
        auto* layout = new (of(node)) DirectoryLayout{itemCount, path, static_cast<uint32_t>(count),
                                                      static_cast<uint32_t>(name.size())};
        path->retain();
        FileNodePtr* slots = layout->children();
        for (size_t i = 0; i < count; ++i)
            new (slots + i) FileNodePtr(std::move(sortedChildren[i]));
        std::memcpy(const_cast<char*>(layout->name()), name.data(), name.size());
        return FileNodePtr::adopt(node);
    }

    static void destroy(const FileNode* node) noexcept
    {
        DirectoryLayout* layout = of(node);
        FileNodePtr* slots = layout->children();
        // Releasing each child may free whole subtrees before this folder's path and memory go.
        for (uint32_t i = 0; i < layout->childCount; ++i)
            slots[i].~FileNodePtr();
        layout->path->release();
        ::operator delete(const_cast<FileNode*>(node));
    }
};

// The size is 8 + 8 + 4 + 4 bytes with no padding, as the alignment assert above relies on.
static_assert(sizeof(DirectoryLayout) == 24);

// --- FileNodePtr --------------------------------------------------------------------------------

FileNodePtr::FileNodePtr(const FileNodePtr& other) noexcept : m_node(other.m_node)
{
    if (m_node)
        m_node->retain();
}

FileNodePtr& FileNodePtr::operator=(const FileNodePtr& other) noexcept
{
    // Retaining before releasing keeps self-assignment from freeing the node while it is still in
    // use.
    if (other.m_node)
        other.m_node->retain();
    if (m_node)
        m_node->release();
    m_node = other.m_node;
    return *this;
}

FileNodePtr& FileNodePtr::operator=(FileNodePtr&& other) noexcept
{
    // A move into itself is skipped, so the node is not released and then kept.
    if (this != &other) {
        if (m_node)
            m_node->release();
        m_node = std::exchange(other.m_node, nullptr);
    }
    return *this;
}

FileNodePtr::~FileNodePtr()
{
    if (m_node)
        m_node->release();
}

FileNodePtr FileNodePtr::adopt(const FileNode* node) noexcept
{
    // adopt takes over a reference that the caller already owns; retain, below, adds a new one.
    FileNodePtr pointer;
    pointer.m_node = node;
    return pointer;
}

FileNodePtr FileNodePtr::retain(const FileNode* node) noexcept
{
    if (node)
        node->retain();
    return adopt(node);
}

// --- FileNode -----------------------------------------------------------------------------------

void FileNode::retain() const noexcept
{
    // Folders count themselves, while file nodes share their block's count, so any pointer to one
    // file keeps its whole block and every sibling in it alive.
    if (m_flags & Directory)
        m_word.fetch_add(1, std::memory_order_relaxed);
    else
        FileBlock::of(this)->retain();
}

void FileNode::release() const noexcept
{
    if (m_flags & Directory) {
        if (m_word.fetch_sub(1, std::memory_order_acq_rel) == 1)
            DirectoryLayout::destroy(this);
    } else {
        FileBlock::of(this)->release();
    }
}

FileNodePtr FileNode::makeFile(std::string_view id, std::string_view name, int64_t size)
{
    // File names are at most 255 bytes on every Linux file system; the layout keeps 16 bits.
    if (name.size() > std::numeric_limits<uint16_t>::max())
        throw std::length_error("file name too long");
    PathString* path = PathString::make(id);
    FileBlock* block = FileBlock::make(path, FileBlock::nodeBytes(name.size()));
    // The block now holds the path, so makeFile drops its own reference. OwnID marks the block
    // path as this file's complete id, not its parent folder.
    path->release();
    // The block's single reference passes to the returned pointer.
    return FileNodePtr::adopt(block->append(name, size, OwnID));
}

FileNodePtr FileNode::makeDirectory(std::string_view id, std::string_view name,
                                    std::vector<FileNodePtr> children, bool isAccessDenied)
{
    PathRef path = PathRef::adopt(PathString::make(id));
    // The factory sorts the children and totals their sizes and items.
    return FileNodeFactory::makeDirectory(path, name, std::move(children), isAccessDenied);
}

std::string_view FileNode::name() const noexcept
{
    if (m_flags & Directory) {
        DirectoryLayout* layout = DirectoryLayout::of(this);
        return {layout->name(), layout->nameLength};
    }
    // A file's name bytes follow its header directly.
    return {reinterpret_cast<const char*>(this + 1), m_nameLength};
}

std::span<const FileNodePtr> FileNode::children() const noexcept
{
    if (!(m_flags & Directory))
        return {};
    DirectoryLayout* layout = DirectoryLayout::of(this);
    return {layout->children(), layout->childCount};
}

int64_t FileNode::itemCount() const noexcept
{
    return (m_flags & Directory) ? DirectoryLayout::of(this)->itemCount : 0;
}

FileNode::IDPieces FileNode::idPieces() const noexcept
{
    // Folders and OwnID files store their whole id in the path. Other files join the block's
    // folder path and their name: "/home/a" plus "/" plus "x.txt". Under "/" the separator is
    // empty.
    if (m_flags & Directory)
        return {DirectoryLayout::of(this)->path->view(), {}, {}};
    const std::string_view head = FileBlock::of(this)->path->view();
    if (m_flags & OwnID)
        return {head, {}, {}};
    return {head, head == "/" ? std::string_view() : std::string_view("/"), name()};
}

size_t FileNode::idLength() const noexcept
{
    const IDPieces p = idPieces();
    // The id's length is counted from its pieces, without building the id string.
    return p.head.size() + p.separator.size() + p.tail.size();
}

std::string FileNode::id() const
{
    const IDPieces p = idPieces();
    std::string result;
    result.reserve(p.head.size() + p.separator.size() + p.tail.size());
    result.append(p.head).append(p.separator).append(p.tail);
    return result;
}

namespace {

// Compares the first `text.size()` bytes of the id pieces with `text`; false if the id is shorter.
bool piecesStartWith(const FileNode::IDPieces& p, std::string_view text) noexcept
{
    for (std::string_view piece : {p.head, p.separator, p.tail}) {
        const size_t n = std::min(piece.size(), text.size());
        // This compares piece by piece. For example, pieces "/home", "/", "x" against "/home/"
        // match at the separator, and the function returns true.
        if (piece.substr(0, n) != text.substr(0, n))
            return false;
        text.remove_prefix(n);
        if (text.empty())
            return true;
    }
    return text.empty();
}

// `text` begins with the id made of the pieces.
bool beginsWithPieces(std::string_view text, const FileNode::IDPieces& p) noexcept
{
    for (std::string_view piece : {p.head, p.separator, p.tail}) {
        if (text.substr(0, piece.size()) != piece)
            return false;
        text.remove_prefix(piece.size());
    }
    return true;
}

} // namespace

bool FileNode::hasID(std::string_view identifier) const noexcept
{
    // The lengths must be equal first; equal lengths plus a matching prefix mean equal ids.
    const IDPieces p = idPieces();
    return p.head.size() + p.separator.size() + p.tail.size() == identifier.size() &&
           piecesStartWith(p, identifier);
}

bool FileNode::enclosesID(std::string_view identifier) const noexcept
{
    const IDPieces p = idPieces();
    const size_t length = p.head.size() + p.separator.size() + p.tail.size();
    // The identifier must be strictly longer than this id and start with it. The next byte must
    // then be "/", so "/home/a" encloses "/home/a/b" but not "/home/ab".
    if (identifier.size() <= length || !beginsWithPieces(identifier, p))
        return false;
    // The id "/" encloses every other absolute path; any other id needs a "/" after it.
    return (length == 1 && identifier[0] == '/') || identifier[length] == '/';
}

bool FileNode::liesInside(std::string_view ancestor) const noexcept
{
    const IDPieces p = idPieces();
    const size_t length = p.head.size() + p.separator.size() + p.tail.size();
    if (length <= ancestor.size() || !piecesStartWith(p, ancestor))
        return false;
    if (ancestor == "/")
        return true;
    // The byte right after the ancestor must be "/".
    size_t at = ancestor.size();
    for (std::string_view piece : {p.head, p.separator, p.tail}) {
        if (at < piece.size())
            return piece[at] == '/';
        at -= piece.size();
    }
    return false;
}

bool operator==(const FileNode& a, const FileNode& b) noexcept
{
    if (&a == &b)
        return true;
    // Cheap field checks run before any id work. Equality means matching totals, child count,
    // access flag and id, not matching child contents.
    if (a.size() != b.size() || a.itemCount() != b.itemCount() ||
        a.children().size() != b.children().size() ||
        a.isAccessDenied() != b.isAccessDenied() || a.idLength() != b.idLength())
        return false;
    const FileNode::IDPieces p = b.idPieces();
    // When b's id is only its head piece, the check compares without allocating; otherwise both
    // ids are built.
    return a.hasID(p.head) || (a.id() == b.id());
}

size_t FileNodeHash::operator()(const FileNode& node) const noexcept
{
    // FNV-1a over the id pieces, so that equal ids hash equally however they are stored.
    size_t hash = 1469598103934665603ull;
    const FileNode::IDPieces p = node.idPieces();
    // Hashing each piece in turn yields the same value as hashing the joined id.
    for (std::string_view piece : {p.head, p.separator, p.tail})
        for (unsigned char c : piece)
            hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// --- FileNodeFactory ------------------------------------------------------------------------------

FileNodePtr FileNodeFactory::makeDirectory(const PathRef& path, std::string_view name,
                                           std::vector<FileNodePtr>&& sortedChildren, int64_t size,
                                           int64_t itemCount, bool isPackage, bool isAccessDenied)
{
    // This overload trusts the caller's child order and totals; they are stored as given.
    const uint8_t flags = (isPackage ? FileNode::Package : 0) |
                          (isAccessDenied ? FileNode::AccessDenied : 0);
    return DirectoryLayout::make(path.get(), name, std::move(sortedChildren), size, itemCount,
                                 flags);
}

FileNodePtr FileNodeFactory::makeDirectory(const PathRef& path, std::string_view name,
                                           std::vector<FileNodePtr>&& children, bool isAccessDenied)
{
    sortByChildOrder(children);
    int64_t size = 0;
    int64_t itemCount = 0;
    for (const FileNodePtr& child : children) {
        size += child->size();
        // Each child counts itself plus everything below it. A 10-byte file and a 5-byte folder
        // with 3 items give size 15 and itemCount (0+1)+(3+1) = 5.
        itemCount += child->itemCount() + 1;
    }
    return makeDirectory(path, name, std::move(children), size, itemCount, isPackageName(name),
                         isAccessDenied);
}

PathRef FileNodeFactory::directoryPath(const FileNode& directory) noexcept
{
    // The returned PathRef owns a new reference, so it shares the folder's path without copying
    // it.
    PathString* path = DirectoryLayout::of(&directory)->path;
    path->retain();
    return PathRef::adopt(path);
}

// --- Path rules ---------------------------------------------------------------------------------

std::string normalizedPath(std::string_view path)
{
    // Trailing slashes are stripped but a lone "/" is kept: "/a//" becomes "/a", and "///" becomes
    // "/".
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return std::string(path);
}

bool liesInside(std::string_view path, std::string_view ancestor) noexcept
{
    if (path.size() <= ancestor.size() || path.substr(0, ancestor.size()) != ancestor)
        return false;
    // The path must be strictly longer and continue with "/" after the ancestor, so "/ab" is not
    // inside "/a"; every other absolute path lies inside "/".
    return ancestor == "/" || path[ancestor.size()] == '/';
}

std::string lowercasedExtension(std::string_view name)
{
    const size_t dot = name.rfind('.');
    // A leading dot or a trailing dot gives no extension, so ".bashrc" and "a." yield "".
    // "Photo.JPG" gives "jpg", lowercased in ASCII only.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return {};
    std::string extension(name.substr(dot + 1));
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

bool isPackageName(std::string_view name)
{
    static const std::unordered_set<std::string_view> packageExtensions = {
        "app",      "appex",         "bundle",       "framework", "plugin",   "kext",
        "xpc",      "prefpane",      "qlgenerator",  "saver",     "xcodeproj", "xcworkspace",
        "playground", "photoslibrary", "musiclibrary", "tvlibrary", "key",      "pages",
        "numbers",  "rtfd",          "scptd",        "sparsebundle", "pkg",   "mpkg"};
    // Quick reject: no "." means no extension, which is nearly every folder.
    if (name.find('.') == std::string_view::npos)
        return false;
    // The match is case-insensitive through the lowercased extension, so "Xcode.APP" is a package.
    return packageExtensions.contains(lowercasedExtension(name));
}

// --- Tree operations ----------------------------------------------------------------------------

void sortByChildOrder(std::vector<FileNodePtr>& children)
{
    // Children are sorted by size, largest first. The stable sort keeps children of equal size in
    // the order they arrived.
    std::stable_sort(children.begin(), children.end(),
                     [](const FileNodePtr& a, const FileNodePtr& b) { return a->size() > b->size(); });
}

bool contains(const FileNode& node, const FileNode& other) noexcept
{
    const FileNode::IDPieces p = node.idPieces();
    // A node whose whole id sits in one piece is compared from that piece, without allocating; a
    // node is counted as containing itself.
    if (p.separator.empty() && p.tail.empty())
        return other.hasID(p.head) || other.liesInside(p.head);
    const std::string id = node.id();
    return other.hasID(id) || other.liesInside(id);
}

const FileNode* childContaining(const FileNode& node, std::string_view identifier) noexcept
{
    const FileNode* candidate = nullptr;
    size_t candidateLength = 0;
    for (const FileNodePtr& child : node.children()) {
        // An exact match ends the search at once. Otherwise the enclosing child with the longest
        // id wins.
        if (child->hasID(identifier))
            return child.get();
        if (child->enclosesID(identifier)) {
            const size_t length = child->idLength();
            if (!candidate || length > candidateLength) {
                candidate = child.get();
                candidateLength = length;
            }
        }
    }
    return candidate;
}

std::optional<std::vector<FileNodePtr>> pathTo(const FileNodePtr& root, std::string_view identifier)
{
    std::vector<FileNodePtr> result;
    // The result lists the nodes below the root down to the target, without the root; it is empty
    // when the root itself matches, and nullopt when any step finds no child.
    if (root->hasID(identifier))
        return result;
    const FileNode* current = root.get();
    do {
        current = childContaining(*current, identifier);
        if (!current)
            return std::nullopt;
        result.push_back(FileNodePtr::retain(current));
    } while (!current->hasID(identifier));
    return result;
}

FileNodePtr findNode(const FileNodePtr& root, std::string_view identifier)
{
    if (root->hasID(identifier))
        return root;
    // Walks without collecting the path.
    const FileNode* current = root.get();
    do {
        current = childContaining(*current, identifier);
        if (!current)
            return nullptr;
    } while (!current->hasID(identifier));
    return FileNodePtr::retain(current);
}

FileNodePtr replacingSubtree(const FileNodePtr& node, const FileNodePtr& subtree)
{
    const std::string id = subtree->id();
    // Folders that do not enclose the subtree's id are returned as they are and shared with the
    // old tree. Only folders on the way down are rebuilt, with fresh totals.
    if (node->hasID(id))
        return subtree;
    if (!node->isDirectory() || !node->enclosesID(id))
        return node;
    std::vector<FileNodePtr> children;
    children.reserve(node->children().size());
    for (const FileNodePtr& child : node->children())
        children.push_back(replacingSubtree(child, subtree));
    return rebuiltWithChildren(*node, std::move(children));
}

namespace {

FileNodePtr removing(const FileNodePtr& node, const IDSet& identifiers, std::string& scratch)
{
    // One scratch string is reused for the ids along the recursion. The current id is copied out
    // because the recursive calls overwrite it.
    scratch = node->id();
    if (identifiers.contains(scratch))
        return nullptr;
    if (!node->isDirectory())
        return node;
    const std::string id = scratch;
    // A folder with none of the identifiers below it is kept whole without being rebuilt. The
    // check scans the whole set once for each folder visited on the way.
    const bool anyInside = std::any_of(identifiers.begin(), identifiers.end(),
                                       [&](const std::string& other) { return liesInside(other, id); });
    if (!anyInside)
        return node;
    std::vector<FileNodePtr> children;
    children.reserve(node->children().size());
    for (const FileNodePtr& child : node->children())
        if (FileNodePtr kept = removing(child, identifiers, scratch))
            children.push_back(std::move(kept));
    return rebuiltWithChildren(*node, std::move(children));
}

} // namespace

FileNodePtr removingIDs(const FileNodePtr& node, const IDSet& identifiers)
{
    std::string scratch;
    return removing(node, identifiers, scratch);
}

FileNodePtr rebuiltWithChildren(const FileNode& templateNode, std::vector<FileNodePtr> children)
{
    sortByChildOrder(children);
    int64_t size = 0;
    int64_t itemCount = 0;
    for (const FileNodePtr& child : children) {
        size += child->size();
        itemCount += child->itemCount() + 1;
    }
    PathRef path;
    // The template's path, name, package flag and access flag carry over. A file template's id
    // becomes a new folder path.
    if (templateNode.isDirectory()) {
        path = FileNodeFactory::directoryPath(templateNode);
    } else {
        path = PathRef::adopt(PathString::make(templateNode.id()));
    }
    return FileNodeFactory::makeDirectory(path, templateNode.name(), std::move(children), size,
                                          itemCount, templateNode.isPackage(),
                                          templateNode.isAccessDenied());
}

std::optional<std::span<const FileNodePtr>> nonEmptyChildren(const FileNode& node) noexcept
{
    const auto children = node.children();
    // Both files and empty folders give nullopt, so callers test once for something to descend
    // into.
    if (children.empty())
        return std::nullopt;
    return children;
}

} // namespace quillmore
