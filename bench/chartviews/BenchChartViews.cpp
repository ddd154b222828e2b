// Painting the ring chart and the treemap at 1200 × 760 device pixels for a folder whose subtree
// holds a million nodes, with nothing hovered (/0) and with a branch hovered (/1). The layout is
// built once, before timing: a repaint for hover, selection or appearance draws from the cached
// layout, and that repaint must fit in a frame.
//
// Runs on the offscreen platform: quillmore's views paint the same way on any platform.

#include "../charts/BenchTrees.h"
#include "RingChartView.h"
#include "TreemapView.h"

#include <QApplication>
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
    // Range 1: a hovered branch, so that everything outside it is filled translucent.
    if (state.range(0) == 1)
        view.setHoveredNode(root->children()[0]);
    for (auto _ : state) {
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

BENCHMARK(BM_PaintRings_Balanced)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintRings_Widest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintTreemap_Balanced)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintTreemap_Widest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quillmore

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
