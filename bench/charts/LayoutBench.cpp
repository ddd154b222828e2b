// Building the chart layouts and hit-testing them for a folder whose subtree holds a million
// nodes: the layouts run on the user-interface thread whenever the folder or the chart's size
// changes, and a hit test on every pointer movement, so each must stay well inside a frame.

#include "BenchTrees.h"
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

using bench::balancedTree;
using bench::flatTree;
using bench::widestTree;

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
