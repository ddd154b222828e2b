// Building the chart layouts and hit-testing them for a folder whose subtree holds a million
// nodes: the layouts run on the user-interface thread whenever the folder or the chart's size
// changes, and a hit test on every pointer movement, so each must stay well inside a frame.

#include "RingLayout.h"
#include "TreemapLayout.h"

#include <benchmark/benchmark.h>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace quillmore {
namespace {

const QSizeF chartSize(1200, 760);

// File sizes spread over many orders of magnitude, as on a real disk.
class SizeSource
{
  public:
    int64_t next() { return 1 + int64_t(m_distribution(m_random)); }

  private:
    std::mt19937_64 m_random{20240601};
    std::lognormal_distribution<double> m_distribution{9.0, 2.5};
};

FileNodePtr makeFolder(const std::string& id, int level, const std::vector<int>& fanOut,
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
const FileNodePtr& balancedTree()
{
    static const FileNodePtr root = [] {
        SizeSource sizes;
        return makeFolder("/bench/balanced", 0, {10, 10, 10}, 1000, sizes);
    }();
    return root;
}

// One folder of a million files: the widest single list a layout can meet.
const FileNodePtr& flatTree()
{
    static const FileNodePtr root = [] {
        SizeSource sizes;
        return makeFolder("/bench/flat", 0, {1}, 1'000'000, sizes);
    }();
    return root;
}

// The most arcs the rings can hold: a thousand equal folders, each a chain of six folders
// whose last holds 994 equal files, fill all six rings with a thousand arcs each.
const FileNodePtr& widestTree()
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

const FileNodePtr& tree(int shape)
{
    switch (shape) {
    case 0:
        return balancedTree();
    case 1:
        return flatTree();
    default:
        return widestTree();
    }
}

void nameShape(benchmark::State& state)
{
    const char* labels[] = {"balanced, 1,001,111 nodes", "flat, 1,000,002 nodes",
                            "widest rings, 1,000,001 nodes"};
    state.SetLabel(labels[state.range(0)]);
}

void BM_RingLayout(benchmark::State& state)
{
    const FileNode& root = *tree(int(state.range(0)));
    nameShape(state);
    size_t arcs = 0;
    for (auto _ : state) {
        const RingLayout layout = RingLayout::build(root, 6, chartSize);
        arcs = layout.arcs.size();
        benchmark::DoNotOptimize(layout.arcs.data());
    }
    state.counters["arcs"] = double(arcs);
}
BENCHMARK(BM_RingLayout)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_TreemapLayout(benchmark::State& state)
{
    const FileNode& root = *tree(int(state.range(0)));
    nameShape(state);
    size_t cells = 0;
    for (auto _ : state) {
        const TreemapLayout layout = TreemapLayout::build(root, 3, chartSize);
        cells = layout.cells.size();
        benchmark::DoNotOptimize(layout.cells.data());
    }
    state.counters["cells"] = double(cells);
}
BENCHMARK(BM_TreemapLayout)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The slowest hit test scans every arc: a point in the outermost ring just before the end of
// the turn, where the dropped small items leave a gap, matches none.
void BM_RingHitTest(benchmark::State& state)
{
    const RingLayout layout = RingLayout::build(*tree(int(state.range(0))), 6, chartSize);
    nameShape(state);
    const double distance = layout.innerRadius + 5.5 * layout.ringWidth;
    const double angle = 2 * std::numbers::pi - 1e-4;
    const QPointF point =
        layout.center + QPointF(distance * std::sin(angle), -distance * std::cos(angle));
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.hitTest(point));
    state.counters["arcs"] = double(layout.arcs.size());
}
BENCHMARK(BM_RingHitTest)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The slowest hit test scans every cell: a point on the chart's outer border matches none.
void BM_TreemapHitTest(benchmark::State& state)
{
    const TreemapLayout layout = TreemapLayout::build(*tree(int(state.range(0))), 3, chartSize);
    nameShape(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.hitTest(QPointF(0.5, 0.5)));
    state.counters["cells"] = double(layout.cells.size());
}
BENCHMARK(BM_TreemapHitTest)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quillmore

BENCHMARK_MAIN();
