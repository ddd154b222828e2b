// Painting the ring chart and the treemap at 1200 × 760 device pixels for a folder whose subtree
// holds a million nodes, with nothing hovered (/0) and with a branch hovered (/1). The layout is
// built once, before timing: a repaint for hover, selection or appearance draws from the cached
// layout, and that repaint must fit in a frame.
//
// Runs on the offscreen platform: quillmore's views paint the same way on any platform.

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

// Three levels of ten folders with a thousand files each: 1,001,111 nodes.
const FileNodePtr& balancedTree()
{
    static const FileNodePtr root = [] {
        SizeSource sizes;
        return makeFolder("/bench/balanced", 0, {10, 10, 10}, 1000, sizes);
    }();
    return root;
}

// The most arcs the rings can hold: a thousand equal folders, each a chain of five folders whose
// last holds 994 equal files, so that all six rings carry about a thousand arcs.
const FileNodePtr& widestTree()
{
    static const FileNodePtr root = [] {
        std::vector<FileNodePtr> branches;
        for (int b = 0; b < 1000; ++b) {
            std::string id = "/bench/widest/branch" + std::to_string(b);
            std::vector<std::string> chain{id};
            for (int level = 0; level < 5; ++level)
                chain.push_back(chain.back() + "/chain" + std::to_string(level));
            std::vector<FileNodePtr> files;
            for (int f = 0; f < 994; ++f) {
                const std::string name = "f" + std::to_string(f);
                files.push_back(FileNode::makeFile(chain.back() + "/" + name, name, 1000));
            }
            FileNodePtr node = FileNode::makeDirectory(
                chain.back(), chain.back().substr(chain.back().rfind('/') + 1), std::move(files));
            for (size_t level = chain.size() - 1; level-- > 0;)
                node = FileNode::makeDirectory(
                    chain[level], chain[level].substr(chain[level].rfind('/') + 1), {node});
            branches.push_back(node);
        }
        return FileNode::makeDirectory("/bench/widest", "widest", std::move(branches));
    }();
    return root;
}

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
