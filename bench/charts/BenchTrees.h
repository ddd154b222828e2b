// Generated trees of about a million nodes for the chart benchmarks: built in memory, so that
// layout and painting are measured without a disk.
#pragma once

#include "FileNode.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quillmore::bench {

// File sizes spread over many orders of magnitude, as on a real disk.
class SizeSource
{
  public:
    int64_t next() { return 1 + int64_t(m_distribution(m_random)); }

  private:
    std::mt19937_64 m_random{20240601};
    std::lognormal_distribution<double> m_distribution{9.0, 2.5};
};

inline FileNodePtr makeFolder(const std::string& id, int level, const std::vector<int>& fanOut,
                              int filesPerFolder, SizeSource& sizes)
{
    std::vector<FileNodePtr> children;
    if (level == int(fanOut.size())) {
        for (int i = 0; i < filesPerFolder; ++i) {
            const std::string name = "file" + std::to_string(i) + ".dat";
            children.push_back(FileNode::makeFile(id + "/" + name, name, sizes.next()));
        }
    } else {
        for (int i = 0; i < fanOut[size_t(level)]; ++i) {
            const std::string name = "dir" + std::to_string(i);
            children.push_back(
                makeFolder(id + "/" + name, level + 1, fanOut, filesPerFolder, sizes));
        }
    }
    const std::string_view name = std::string_view(id).substr(id.rfind('/') + 1);
    return FileNode::makeDirectory(id, name, std::move(children));
}

// Three levels of ten folders with a thousand files each: 1,001,111 nodes, deep enough for
// every ring.
inline const FileNodePtr& balancedTree()
{
    static const FileNodePtr root = [] {
        SizeSource sizes;
        return makeFolder("/bench/balanced", 0, {10, 10, 10}, 1000, sizes);
    }();
    return root;
}

// One folder of a million files: the widest single list a layout can meet.
inline const FileNodePtr& flatTree()
{
    static const FileNodePtr root = [] {
        SizeSource sizes;
        return makeFolder("/bench/flat", 0, {1}, 1'000'000, sizes);
    }();
    return root;
}

// The most arcs the rings can hold: a thousand equal folders, each a chain of six folders
// whose last holds 994 equal files, fill all six rings with a thousand arcs each.
inline const FileNodePtr& widestTree()
{
    static const FileNodePtr root = [] {
        std::vector<FileNodePtr> branches;
        for (int b = 0; b < 1000; ++b) {
            std::string id = "/bench/widest/branch" + std::to_string(b);
            for (int level = 0; level < 5; ++level)
                id += "/chain" + std::to_string(level);
            std::vector<FileNodePtr> files;
            for (int i = 0; i < 994; ++i) {
                const std::string name = "file" + std::to_string(i) + ".dat";
                files.push_back(FileNode::makeFile(id + "/" + name, name, 4096));
            }
            FileNodePtr node = FileNode::makeDirectory(id, "chain", std::move(files));
            for (int level = 0; level < 5; ++level) {
                id.erase(id.rfind('/'));
                node = FileNode::makeDirectory(id, "chain", {node});
            }
            branches.push_back(std::move(node));
        }
        return FileNode::makeDirectory("/bench/widest", "widest", std::move(branches));
    }();
    return root;
}

} // namespace quillmore::bench
