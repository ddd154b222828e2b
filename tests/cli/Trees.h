// Small trees for the sink tests, described by value so that a test can state what it expects.
#pragma once

#include "FileNode.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace quillmore::cli::testing {

struct Item
{
    std::string name;
    int64_t size = 0; // files only; a folder's size is its children's
    bool isDirectory = false;
    bool isAccessDenied = false;
    std::vector<Item> children;

    friend bool operator==(const Item&, const Item&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Item& item)
    {
        out << (item.isDirectory ? "[" : "{") << item.name;
        if (!item.isDirectory)
            out << " " << item.size;
        if (item.isAccessDenied)
            out << " denied";
        for (const Item& child : item.children)
            out << " " << child;
        return out << (item.isDirectory ? "]" : "}");
    }
};

inline Item file(std::string name, int64_t size)
{
    return {std::move(name), size, false, false, {}};
}
inline Item folder(std::string name, std::vector<Item> children, bool isAccessDenied = false)
{
    return {std::move(name), 0, true, isAccessDenied, std::move(children)};
}

// The tree of `item` placed at `id` (the root's name is then the item's name).
inline FileNodePtr build(const Item& item, const std::string& id)
{
    if (!item.isDirectory)
        return FileNode::makeFile(id, item.name, item.size);
    std::vector<FileNodePtr> children;
    for (const Item& child : item.children)
        children.push_back(build(child, (id == "/" ? "" : id) + "/" + child.name));
    return FileNode::makeDirectory(id, item.name, std::move(children), item.isAccessDenied);
}

// What a tree holds, in its own (size) order; files keep their size, folders do not.
inline Item describe(const FileNode& node)
{
    Item item{std::string(node.name()),
              node.isDirectory() ? 0 : node.size(),
              node.isDirectory(),
              node.isAccessDenied(),
              {}};
    for (const FileNodePtr& child : node.children())
        item.children.push_back(describe(*child));
    return item;
}

} // namespace quillmore::cli::testing
