// The file list over huge folders, at 900 × 700 device pixels on the offscreen platform:
//   SetRootAndFirstPaint/N    a new root of N files: reset, layout and the first paint;
//   ScrollOnePage/N           one page further down that list (wrapping), and its repaint;
//   ExpandHugeFolder/N        expanding a folder of N files inside the root, and the repaint;
//   SetRootOfAMillionNodes    a root of 1,000 folders of 1,000 files each, with two of them
//                             expanded before the new version arrives.
// The list reads the tree lazily, so none of these should grow with the size of the tree beyond
// the view's own bookkeeping of one entry per visible-or-expandable row.

#include "FileTreeList.h"
#include "FileTreeModel.h"

#include <QImage>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace quillmore {
namespace {

const QSize listSize(900, 700);

FileNodePtr wideFolder(const std::string& id, int64_t files)
{
    std::vector<FileNodePtr> children;
    children.reserve(size_t(files));
    for (int64_t i = 0; i < files; ++i) {
        const std::string name = "file-" + std::to_string(i) + ".dat";
        children.push_back(FileNode::makeFile(id + "/" + name, name, 1000 + (i * 7919) % 100000));
    }
    return FileNode::makeDirectory(id, id.substr(id.rfind('/') + 1), std::move(children));
}

void paint(FileTreeList& list, QImage& image)
{
    image.fill(Qt::transparent);
    list.render(&image);
    benchmark::DoNotOptimize(image.constBits());
}

void SetRootAndFirstPaint(benchmark::State& state)
{
    // Two versions, so that every setRoot is a real change.
    const FileNodePtr roots[] = {wideFolder("/r", state.range(0)),
                                 wideFolder("/r", state.range(0))};
    FileTreeList list;
    list.resize(listSize);
    QImage image(listSize, QImage::Format_ARGB32_Premultiplied);
    int64_t step = 0;
    for (auto _ : state) {
        list.setRoot(roots[step++ % 2]);
        paint(list, image);
    }
}
BENCHMARK(SetRootAndFirstPaint)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void ScrollOnePage(benchmark::State& state)
{
    FileTreeList list;
    list.resize(listSize);
    list.setRoot(wideFolder("/r", state.range(0)));
    QImage image(listSize, QImage::Format_ARGB32_Premultiplied);
    paint(list, image);
    QScrollBar* bar = list.verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        paint(list, image);
    }
}
BENCHMARK(ScrollOnePage)->Arg(100000)->Unit(benchmark::kMillisecond);

void ExpandHugeFolder(benchmark::State& state)
{
    const FileNodePtr root = FileNode::makeDirectory(
        "/r", "r", {wideFolder("/r/huge", state.range(0)), FileNode::makeFile("/r/x", "x", 1)});
    FileTreeList list;
    list.resize(listSize);
    list.setRoot(root);
    QImage image(listSize, QImage::Format_ARGB32_Premultiplied);
    paint(list, image);
    const QModelIndex huge = list.fileModel()->index(0, 0);
    for (auto _ : state) {
        list.expand(huge);
        paint(list, image);
        state.PauseTiming();
        list.collapse(huge);
        paint(list, image);
        state.ResumeTiming();
    }
}
BENCHMARK(ExpandHugeFolder)->Arg(100000)->Unit(benchmark::kMillisecond);

void SetRootOfAMillionNodes(benchmark::State& state)
{
    std::vector<FileNodePtr> folders;
    for (int i = 0; i < 1000; ++i)
        folders.push_back(wideFolder("/m/folder-" + std::to_string(i), 1000));
    const FileNodePtr roots[] = {FileNode::makeDirectory("/m", "m", folders),
                                 FileNode::makeDirectory("/m", "m", folders)};
    FileTreeList list;
    list.resize(listSize);
    list.setRoot(roots[1]);
    list.expand(list.fileModel()->index(0, 0));
    list.expand(list.fileModel()->index(1, 0));
    QImage image(listSize, QImage::Format_ARGB32_Premultiplied);
    int64_t step = 0;
    for (auto _ : state) {
        list.setRoot(roots[step++ % 2]);
        paint(list, image);
    }
    state.counters["rows"] = list.fileModel()->rowCount();
}
BENCHMARK(SetRootOfAMillionNodes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quillmore
