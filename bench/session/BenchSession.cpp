// What the session costs while a whole disk is scanned and shown: consuming one progress event,
// replacing the tree after a folder rescan or a prune, and resolving a handful of selected ids.
// Each runs on balanced trees of about 12 thousand, 122 thousand and 1.2 million nodes, where
// every folder holds 10 subfolders and 10 files, so that the tree grows by a factor of 10 and
// the path by one level per step. Costs that follow the tree's size would grow tenfold.
#include "ScanChannel.h"
#include "ScanSession.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

using namespace quillmore;

namespace {

constexpr int folderWidth = 10;
constexpr int filesPerFolder = 10;

FileNodePtr makeTree(const std::string& path, std::string_view name, int levels)
{
    std::vector<FileNodePtr> children;
    for (int i = 0; i < filesPerFolder; ++i) {
        const std::string fileName = "file" + std::to_string(i) + ".bin";
        children.push_back(FileNode::makeFile(path + "/" + fileName, fileName, 4096 * (i + 1)));
    }
    if (levels > 1) {
        for (int i = 0; i < folderWidth; ++i) {
            const std::string folderName = "dir" + std::to_string(i);
            children.push_back(makeTree(path + "/" + folderName, folderName, levels - 1));
        }
    }
    return FileNode::makeDirectory(path, name, std::move(children));
}

// Levels 4, 5, 6 give about 12 thousand, 122 thousand and 1.2 million nodes.
const FileNodePtr& tree(int levels)
{
    static std::map<int, FileNodePtr> trees;
    auto& slot = trees[levels];
    if (!slot)
        slot = makeTree("/bench", "bench", levels);
    return slot;
}

// The deepest folder on the path through the last subfolder of every level.
std::string deepestFolder(int levels)
{
    std::string path = "/bench";
    for (int i = 1; i < levels; ++i)
        path += "/dir" + std::to_string(folderWidth - 1 - (i % 3));
    return path;
}

// A session with its own settings file and without the desktop's volumes or file manager.
struct BenchSession
{
    QTemporaryDir dir;
    QSettings settings{dir.filePath("bench.ini"), QSettings::IniFormat};
    std::shared_ptr<ScanChannel> channel;
    std::unique_ptr<ScanSession> session;

    BenchSession()
    {
        ScanSessionServices services;
        services.probeFullDiskAccess = [] { return true; };
        services.readVolumes = [] { return QList<VolumeInfo>{}; };
        services.settings = &settings;
        services.scan = [this](const std::string&, const std::vector<FileNodePtr>&) {
            channel = std::make_shared<ScanChannel>();
            return ScanStream(channel);
        };
        session = std::make_unique<ScanSession>(std::move(services));
    }
};

void setCounters(benchmark::State& state, int levels)
{
    state.counters["nodes"] = double(tree(levels)->itemCount() + 1);
    state.counters["depth"] = levels;
}

// One progress event from the scanner's thread side to the announced phase, with a known tree
// of the given size held by the session (a rescan of a shown disk).
void BM_ProgressEvent(benchmark::State& state)
{
    const int levels = int(state.range(0));
    BenchSession bench;
    bench.session->applyTree(tree(levels));
    bench.session->startScan("/bench");
    int64_t observed = 0;
    QObject::connect(bench.session.get(), &ScanSession::phaseChanged, bench.session.get(),
                     [&] { observed += bench.session->phase().progress().itemCount; });
    int64_t count = 0;
    for (auto _ : state) {
        bench.channel->push(ScanEvent::makeProgress({++count, count * 4096, "/bench/dir3/dir7"}));
        QCoreApplication::sendPostedEvents();
    }
    benchmark::DoNotOptimize(observed);
    if (observed == 0)
        state.SkipWithError("no progress reached the session");
    setCounters(state, levels);
}

// A folder rescan's graft (replacingSubtree) and applyTree, with the deepest folder shown and
// five items selected. The new subtree alternates so that every pass really replaces.
void BM_ApplyTreeAfterRescan(benchmark::State& state)
{
    const int levels = int(state.range(0));
    BenchSession bench;
    ScanSession& s = *bench.session;
    s.applyTree(tree(levels));
    const std::string deepest = deepestFolder(levels);
    s.zoomIn(findNode(tree(levels), deepest));
    s.setSelection({deepest + "/file1.bin", deepest + "/file2.bin", "/bench/dir0/file0.bin",
                    "/bench/dir5/file5.bin", deepest});
    const std::string refreshed = deepest.substr(0, deepest.rfind('/'));
    const FileNodePtr original = findNode(tree(levels), refreshed);
    const FileNodePtr fresh = makeTree(refreshed, original->name(), 2);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        s.applyTree(replacingSubtree(s.phase().root(), flip ? fresh : original));
    }
    if (s.path().size() < 2)
        state.SkipWithError("the path was lost");
    setCounters(state, levels);
}

// A prune (removingIDs of two files, as after a move to the Trash) and applyTree, then the
// same for the original tree so that every pass starts from the full tree again: each
// iteration is one prune, two applyTree calls and one unpruned replacement.
void BM_ApplyTreeAfterPrune(benchmark::State& state)
{
    const int levels = int(state.range(0));
    BenchSession bench;
    ScanSession& s = *bench.session;
    const FileNodePtr full = tree(levels);
    s.applyTree(full);
    const std::string deepest = deepestFolder(levels);
    s.zoomIn(findNode(full, deepest));
    s.setSelection({deepest + "/file1.bin", deepest + "/file2.bin", "/bench/dir0/file0.bin"});
    const IDSet trashed = {deepest + "/file1.bin", "/bench/dir0/file0.bin"};
    for (auto _ : state) {
        s.applyTree(removingIDs(full, trashed));
        s.applyTree(full);
    }
    setCounters(state, levels);
}

// selectedNodes with five ids spread over the tree.
void BM_SelectedNodes(benchmark::State& state)
{
    const int levels = int(state.range(0));
    BenchSession bench;
    ScanSession& s = *bench.session;
    s.applyTree(tree(levels));
    const std::string deepest = deepestFolder(levels);
    s.setSelection({deepest + "/file1.bin", deepest + "/file9.bin", deepest,
                    "/bench/dir0/file0.bin", "/bench/dir9/dir9/file3.bin"});
    size_t found = 0;
    for (auto _ : state) {
        auto nodes = s.selectedNodes();
        found = nodes.size();
        benchmark::DoNotOptimize(nodes);
    }
    if (found != 5)
        state.SkipWithError("not every selected id was found");
    setCounters(state, levels);
}

BENCHMARK(BM_ProgressEvent)->Arg(4)->Arg(5)->Arg(6);
BENCHMARK(BM_ApplyTreeAfterRescan)->Arg(4)->Arg(5)->Arg(6);
BENCHMARK(BM_ApplyTreeAfterPrune)->Arg(4)->Arg(5)->Arg(6);
BENCHMARK(BM_SelectedNodes)->Arg(4)->Arg(5)->Arg(6);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
