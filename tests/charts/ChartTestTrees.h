// Small trees for the layout tests, described by value.
#pragma once

#include "FileNode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillmore::test {

struct Item
{
    std::string name;
    int64_t size = 0; // files only; a folder's size is the sum of its children
    std::vector<Item> children;
    bool isDirectory = false;
};

inline Item file(std::string name, int64_t size)
{
    return Item{std::move(name), size, {}, false};
}

inline Item folder(std::string name, std::vector<Item> children)
{
    return Item{std::move(name), 0, std::move(children), true};
}

inline FileNodePtr make(const Item& item, const std::string& parentID = "")
{
    const std::string id = parentID + "/" + item.name;
    if (!item.isDirectory)
        return FileNode::makeFile(id, item.name, item.size);
    std::vector<FileNodePtr> children;
    for (const Item& child : item.children)
        children.push_back(make(child, id));
    return FileNode::makeDirectory(id, item.name, std::move(children));
}

} // namespace quillmore::test
