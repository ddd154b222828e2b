// bench_tree: the cost of the immutable tree's edit and lookup operations, and what a node costs
// in heap memory.
//
// The edits rebuild only the folders on the path to the changed item and share everything else,
// so their time should depend on the depth and on the number of children met on the way down,
// not on the size of the tree. The benchmarks run the same operation on trees of 10k, 100k and
// 1M nodes whose target path has the same shape (the generator draws the first folders' shape
// first, from the same seed), and report the children met on the path as a counter so that a
// difference can be told apart from a change of shape.
//
// The trees are made through the public FileNode::makeFile / makeDirectory, which give every
// file its own block and its own copy of its id; a tree made by the scanner shares one block
// and one path per folder listing and is smaller. scan-stats measures that one.
#include "FileNode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace quillmore;

namespace {

constexpr double folderShare = 0.08;    // 80,000 folders in 1,000,000 nodes
constexpr int maxSubfolders = 11;       // uniform 1..11: mean fanout 6
constexpr int targetDepth = 4;          // the depth of the folder the edits aim at
constexpr const char* rootID = "/qmbench";

struct SyntheticTree
{
    FileNodePtr root;
    int64_t nodes = 0;
    std::string targetFolderID; // a folder at targetDepth
    std::string targetFolderName;
    std::string targetFileID;   // a file inside it
    int64_t childrenOnPath = 0; // children of the root and of every folder down to the target
};

std::string numbered(char prefix, int index, int digits, const char* suffix = "")
{
    char text[32];
    std::snprintf(text, sizeof text, "%c%0*d%s", prefix, digits, index, suffix);
    return text;
}

// A tree of about `nodes` nodes: folders breadth-first with 1..11 sub-folders each, files
// spread over the folders with a heavy-tailed (Pareto) count, sizes log-uniform 1 B .. 1 MiB
// with some empty files.
SyntheticTree buildTree(int64_t nodes)
{
    const int64_t folderCount = std::max<int64_t>(targetDepth + 1, std::llround(nodes * folderShare));
    const double filesPerFolder = double(nodes - folderCount) / double(folderCount);

    struct Folder
    {
        int parent;
        int depth;
        std::string id;
        std::string name;
        std::vector<int> subfolders;
        int files = 0;
    };
    std::vector<Folder> folders;
    folders.reserve(static_cast<size_t>(folderCount));
    folders.push_back({-1, 0, rootID, "qmbench", {}, 0});

    // Separate streams so that the shape of the first folders does not depend on the size.
    std::mt19937_64 shapeRandom(2);
    std::mt19937_64 fileRandom(3);
    std::uniform_int_distribution<int> fanout(1, maxSubfolders);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double alpha = 1.5;
    const double paretoMean = alpha / (alpha - 1.0);
    auto filesFor = [&] {
        const double weight = std::pow(1.0 - unit(fileRandom), -1.0 / alpha);
        return static_cast<int>(std::min(50000.0, std::floor(filesPerFolder * weight / paretoMean)));
    };
    folders[0].files = filesFor();
    for (size_t next = 0; static_cast<int64_t>(folders.size()) < folderCount; ++next) {
        const int k = std::min<int64_t>(fanout(shapeRandom), folderCount - int64_t(folders.size()));
        for (int j = 0; j < k; ++j) {
            Folder child{static_cast<int>(next), folders[next].depth + 1, {}, numbered('d', j, 3), {}, 0};
            child.id = folders[next].id + "/" + child.name;
            child.files = filesFor();
            folders[next].subfolders.push_back(static_cast<int>(folders.size()));
            folders.push_back(std::move(child));
        }
    }

    SyntheticTree tree;
    // The first folder at the target depth, in breadth-first order: the path of first children.
    int target = 0;
    while (folders[target].depth < targetDepth && !folders[target].subfolders.empty())
        target = folders[target].subfolders.front();
    if (folders[target].files == 0)
        folders[target].files = 1;
    // Bring the node count to the one asked for, leaving the folders on the target path alone.
    std::vector<bool> onPath(folders.size(), false);
    for (int at = target; at >= 0; at = folders[at].parent)
        onPath[size_t(at)] = true;
    int64_t fileCount = 0;
    for (const Folder& folder : folders)
        fileCount += folder.files;
    std::uniform_int_distribution<size_t> anyFolder(0, folders.size() - 1);
    for (int64_t missing = nodes - folderCount - fileCount; missing != 0;) {
        Folder& folder = folders[anyFolder(fileRandom)];
        if (onPath[size_t(&folder - folders.data())] || (missing < 0 && folder.files == 0))
            continue;
        folder.files += missing > 0 ? 1 : -1;
        missing += missing > 0 ? -1 : 1;
    }
    tree.targetFolderID = folders[target].id;
    tree.targetFolderName = folders[target].name;
    tree.targetFileID = folders[target].id + "/" + numbered('f', folders[target].files / 2, 5, ".dat");
    for (int at = target; at >= 0; at = folders[at].parent)
        if (at != target)
            tree.childrenOnPath += folders[at].files + int64_t(folders[at].subfolders.size());

    std::vector<FileNodePtr> built(folders.size());
    std::uniform_real_distribution<double> logSize(0.0, std::log(1024.0 * 1024.0));
    for (size_t i = folders.size(); i-- > 0;) {
        Folder& folder = folders[i];
        std::vector<FileNodePtr> children;
        children.reserve(folder.subfolders.size() + size_t(folder.files));
        for (int f = 0; f < folder.files; ++f) {
            const std::string name = numbered('f', f, 5, ".dat");
            const int64_t size = unit(fileRandom) < 0.15 ? 0 : std::llround(std::exp(logSize(fileRandom)));
            children.push_back(FileNode::makeFile(folder.id + "/" + name, name, size));
        }
        for (int sub : folder.subfolders)
            children.push_back(std::move(built[size_t(sub)]));
        built[i] = FileNode::makeDirectory(folder.id, folder.name, std::move(children));
    }
    tree.root = std::move(built[0]);
    tree.nodes = tree.root->itemCount() + 1;
    return tree;
}

const SyntheticTree& cachedTree(int64_t nodes)
{
    static std::map<int64_t, SyntheticTree> trees;
    auto it = trees.find(nodes);
    if (it == trees.end())
        it = trees.emplace(nodes, buildTree(nodes)).first;
    return it->second;
}

void describe(benchmark::State& state, const SyntheticTree& tree)
{
    state.counters["nodes"] = double(tree.nodes);
    state.counters["children_on_path"] = double(tree.childrenOnPath);
}

void BM_RemovingDeepFile(benchmark::State& state)
{
    const SyntheticTree& tree = cachedTree(state.range(0));
    const IDSet identifiers{tree.targetFileID};
    // An edit that misses its target returns the tree unchanged at once, which would time nothing.
    if (const FileNodePtr edited = removingIDs(tree.root, identifiers);
        !edited || edited->itemCount() != tree.root->itemCount() - 1) {
        state.SkipWithError("removingIDs did not remove the target file");
        return;
    }
    for (auto _ : state) {
        FileNodePtr edited = removingIDs(tree.root, identifiers);
        benchmark::DoNotOptimize(edited.get());
    }
    describe(state, tree);
}

void BM_ReplacingDeepFolder(benchmark::State& state)
{
    const SyntheticTree& tree = cachedTree(state.range(0));
    const std::string fileName = "replacement.dat";
    std::vector<FileNodePtr> contents{
        FileNode::makeFile(tree.targetFolderID + "/" + fileName, fileName, 4096)};
    const FileNodePtr replacement =
        FileNode::makeDirectory(tree.targetFolderID, tree.targetFolderName, std::move(contents));
    if (findNode(replacingSubtree(tree.root, replacement), tree.targetFolderID) != replacement) {
        state.SkipWithError("replacingSubtree did not put the replacement in place");
        return;
    }
    for (auto _ : state) {
        FileNodePtr edited = replacingSubtree(tree.root, replacement);
        benchmark::DoNotOptimize(edited.get());
    }
    describe(state, tree);
}

void BM_FindDeepFile(benchmark::State& state)
{
    const SyntheticTree& tree = cachedTree(state.range(0));
    if (const FileNodePtr found = findNode(tree.root, tree.targetFileID);
        !found || !found->hasID(tree.targetFileID)) {
        state.SkipWithError("findNode did not find the target file");
        return;
    }
    for (auto _ : state) {
        FileNodePtr found = findNode(tree.root, tree.targetFileID);
        benchmark::DoNotOptimize(found.get());
    }
    describe(state, tree);
}

// Node count → bytes per node; repetitions give the same figure, so one per size is kept.
std::map<int64_t, double> memoryFigures;

// Heap growth over building a tree, per node. mallinfo2 sees only the main arena, which is where
// a single-threaded build allocates; it includes malloc's chunk overhead, which is real cost.
void BM_BytesPerNode(benchmark::State& state)
{
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        SyntheticTree tree = buildTree(state.range(0));
        const size_t after = mallinfo2().uordblks;
        // The target strings are part of the measurement's object, not of the tree.
        const double extra = double(tree.targetFolderID.capacity() + tree.targetFolderName.capacity() +
                                    tree.targetFileID.capacity());
        const double perNode = (double(after - before) - extra) / double(tree.nodes);
        state.counters["bytes_per_node"] = perNode;
        state.counters["nodes"] = double(tree.nodes);
        memoryFigures[tree.nodes] = perNode;
    }
}

BENCHMARK(BM_RemovingDeepFile)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplacingDeepFolder)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindDeepFile)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BytesPerNode)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [nodes, bytesPerNode] : memoryFigures)
        std::printf("heap bytes per node (public makeFile/makeDirectory), %lld nodes: %.1f\n",
                    static_cast<long long>(nodes), bytesPerNode);
    return 0;
}
