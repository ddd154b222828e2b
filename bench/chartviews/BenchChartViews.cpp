// Painting the ring chart and the treemap at 1200 × 760 device pixels for a folder whose subtree
// holds a million nodes. The layout is built once, before timing: a repaint for hover, selection
// or appearance draws from the cached layout, and that repaint must fit in a frame.
//   /0  every repaint switches the appearance, nothing hovered: all items drawn opaque;
//   /1  every repaint hovers another top-level branch: everything else drawn translucent;
//   /2  nothing changes between repaints (the pointer moving within one item): the drawn items
//       are copied.
//
// Runs on the offscreen platform: quillmore's views paint the same way on any platform.

#include "../charts/BenchTrees.h"
#include "RingChartView.h"
#include "TreemapView.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quillmore {
namespace {

const QSize chartSize(1200, 760);

using bench::balancedTree;
using bench::widestTree;

template <typename View> void paint(benchmark::State& state, const FileNodePtr& root)
{
    View view;
    view.setRoot(root);
    view.resize(chartSize);
    QImage image(chartSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image); // builds the layout
    const int64_t mode = state.range(0);
    if (mode == 2)
        view.setHoveredNode(root->children()[0]);
    int64_t step = 0;
    for (auto _ : state) {
        if (mode == 0)
            view.setAppearance(step % 2 == 0 ? Appearance::Dark : Appearance::Light);
        else if (mode == 1)
            view.setHoveredNode(root->children()[size_t(step % 2)]);
        ++step;
        image.fill(Qt::transparent);
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["layouts"] = view.layoutBuildCount();
    if constexpr (std::is_same_v<View, RingChartView>)
        state.counters["entries"] = double(view.layout().arcs.size());
    else
        state.counters["entries"] = double(view.layout().cells.size());
}

void BM_PaintRings_Balanced(benchmark::State& state)
{
    paint<RingChartView>(state, balancedTree());
}
void BM_PaintRings_Widest(benchmark::State& state)
{
    paint<RingChartView>(state, widestTree());
}
void BM_PaintTreemap_Balanced(benchmark::State& state)
{
    paint<TreemapView>(state, balancedTree());
}
void BM_PaintTreemap_Widest(benchmark::State& state)
{
    paint<TreemapView>(state, widestTree());
}

BENCHMARK(BM_PaintRings_Balanced)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintRings_Widest)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintTreemap_Balanced)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintTreemap_Widest)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quillmore
