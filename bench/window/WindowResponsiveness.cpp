// How long the main thread stays busy while the real window scans a big tree, shows the result,
// rescans it, and scrolls a folder of many items.
//
//   window-responsiveness [--no-forced-repaint] [--no-rescan] [--wide DIR] [--settle MS]
//                         [--shot PNG] TREE
//
// A 1 ms precise timer ticks on the main thread; the longest gap between two ticks, less the
// interval, is the longest stretch in which the window could not have reacted to anything. Each
// tick also asks the whole window to repaint (unless --no-forced-repaint), so the cost of painting
// the list and the chart is part of every gap. The main thread's own cpu time between two ticks is
// kept too: on a loaded machine the gap also holds the time the thread waited for a processor.
// The application's notify() times every event the main thread handles at the top level and keeps
// the longest one with its receiver, and the delivery of the session's phaseChanged and
// pathChanged signals (all their slots together) is timed on its own.
//
// Stages, each reported on its own:
//   scan        from startScan until the finished tree arrives;
//   handover    from the finished tree until the list and the chart have both been painted,
//               and one more second of forced repaints;
//   rescan / rescan-handover
//               the same for a rescan of the same folder, which replaces the tree shown;
//   wide-scan / wide-handover / wide-open / wide-scroll
//               with --wide DIR: a scan of DIR, then its folder with the most children is opened
//               (one second), and its list is scrolled one page per 16 ms for two seconds, jumped
//               to its end and back.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "Backdrop.h"
#include "ChartView.h"
#include "DetailPane.h"
#include "FileTreeList.h"
#include "MainWindow.h"
#include "ResultsView.h"
#include "ScanSession.h"

#include <QApplication>
#include <QImage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace quillmore;

namespace {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The longest of something, and what it was.
struct Longest
{
    double ms = 0;
    QString what;

    void offer(double value, const auto& describe)
    {
        if (value > ms) {
            ms = value;
            what = describe();
        }
    }
};

struct StageStats
{
    QString name;
    double startMs = 0;
    double endMs = 0;
    qint64 ticks = 0;
    qint64 gapsOver16 = 0;
    qint64 gapsOver50 = 0;
    double longestGap = 0;
    double longestBusyCpu = 0;
    qint64 windowPaints = 0;
    Longest longestEvent;
    double longestEventCpu = 0;
    Longest longestPaint;
    double longestPhaseChanged = 0;
    double longestPathChanged = 0;
};

QString describeEvent(QObject* receiver, QEvent* event)
{
    QString name = QString::fromLatin1(receiver->metaObject()->className());
    if (!receiver->objectName().isEmpty())
        name += QLatin1Char('#') + receiver->objectName();
    return name + QStringLiteral(" event ") + QString::number(int(event->type()));
}

class TimingApplication : public QApplication
{
  public:
    using QApplication::QApplication;

    std::function<void(double wallMs, double cpuMs)> onEventHandled;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (m_depth > 0 || !onEventHandled) {
            ++m_depth;
            const bool handled = QApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        ++m_depth;
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadCpuMs();
        // The receiver may be deleted by its own event; describe it before.
        const QString description =
            event->type() == QEvent::DeferredDelete ? QString() : describeEvent(receiver, event);
        const QEvent::Type type = event->type();
        const bool handled = QApplication::notify(receiver, event);
        const double wall = double(clock.nsecsElapsed()) / 1e6;
        const double cpu = threadCpuMs() - cpuStart;
        --m_depth;
        m_lastDescription = description;
        m_lastType = type;
        onEventHandled(wall, cpu);
        return handled;
    }

    // What the event just timed was, for the callback (the event itself may be gone).
    const QString& lastDescription() const { return m_lastDescription; }
    QEvent::Type lastType() const { return m_lastType; }

  private:
    int m_depth = 0;
    QString m_lastDescription;
    QEvent::Type m_lastType = QEvent::None;
};

void printStage(const StageStats& stage)
{
    std::printf("%-16s %8.0f ms  ticks %7lld  longest gap %7.1f ms  gaps>16ms %4lld  "
                ">50ms %3lld  window paints %5lld\n",
                qPrintable(stage.name), stage.endMs - stage.startMs, (long long)stage.ticks,
                stage.longestGap, (long long)stage.gapsOver16, (long long)stage.gapsOver50,
                (long long)stage.windowPaints);
    std::printf("%-16s longest event %6.1f ms (cpu %6.1f ms) %s\n", "",
                stage.longestEvent.ms, stage.longestEventCpu,
                qPrintable(stage.longestEvent.what));
    std::printf("%-16s longest main-thread cpu between ticks %6.1f ms\n", "",
                stage.longestBusyCpu);
    std::printf("%-16s longest window paint %6.1f ms; phaseChanged %6.1f ms; "
                "pathChanged %6.1f ms\n",
                "", stage.longestPaint.ms, stage.longestPhaseChanged, stage.longestPathChanged);
}

void usage()
{
    std::fprintf(stderr, "usage: window-responsiveness [--no-forced-repaint] [--no-rescan] "
                         "[--wide DIR] [--settle MS] [--shot PNG] TREE\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    bool forcedRepaint = true;
    bool rescan = true;
    int settleMs = 1000;
    std::string tree;
    std::string wide;
    QString shot;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-forced-repaint") {
            forcedRepaint = false;
        } else if (arg == "--no-rescan") {
            rescan = false;
        } else if (arg == "--wide" && i + 1 < argc) {
            wide = argv[++i];
        } else if (arg == "--shot" && i + 1 < argc) {
            shot = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--settle" && i + 1 < argc) {
            settleMs = std::atoi(argv[++i]);
        } else if (!arg.empty() && arg[0] != '-' && tree.empty()) {
            tree = arg;
        } else {
            usage();
            return 2;
        }
    }
    if (tree.empty()) {
        const QByteArray fromEnvironment = qgetenv("QUILLMORE_BENCH_TREE");
        tree = fromEnvironment.isEmpty() ? "/var/tmp/qmbench/large" : fromEnvironment.toStdString();
    }
    const auto absolute = [](const std::string& path) {
        return QFile::encodeName(QDir::cleanPath(QDir::current().absoluteFilePath(
                                     QFile::decodeName(path.c_str()))))
            .toStdString();
    };
    tree = absolute(tree);
    if (!wide.empty())
        wide = absolute(wide);

    TimingApplication app(argc, argv);
    QTemporaryDir settingsDir;
    QSettings settings(settingsDir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    ScanSessionServices services;
    services.settings = &settings;
    ScanSession session(std::move(services));

    // Connected before the window's own slots and again after them, so that the pair brackets
    // the whole delivery of each signal.
    QElapsedTimer signalClock;
    std::vector<StageStats> stages;
    const auto stage = [&]() -> StageStats* { return stages.empty() ? nullptr : &stages.back(); };
    QObject::connect(&session, &ScanSession::phaseChanged, [&] { signalClock.start(); });
    QObject::connect(&session, &ScanSession::pathChanged, [&] { signalClock.start(); });

    MainWindow window(&session);
    window.resize(MainWindow::defaultSize);

    QObject::connect(&session, &ScanSession::phaseChanged, [&] {
        if (StageStats* current = stage())
            current->longestPhaseChanged =
                std::max(current->longestPhaseChanged, double(signalClock.nsecsElapsed()) / 1e6);
    });
    QObject::connect(&session, &ScanSession::pathChanged, [&] {
        if (StageStats* current = stage())
            current->longestPathChanged =
                std::max(current->longestPathChanged, double(signalClock.nsecsElapsed()) / 1e6);
    });

    ResultsView* results = window.contentView()->detailPane()->resultsView();
    FileTreeList* list = results->fileList();

    QElapsedTimer clock;
    clock.start();
    const auto nowMs = [&] { return double(clock.nsecsElapsed()) / 1e6; };
    const auto begin = [&](const QString& name) {
        if (StageStats* current = stage())
            current->endMs = nowMs();
        StageStats next;
        next.name = name;
        next.startMs = nowMs();
        stages.push_back(next);
    };

    // Painting of the list and the chart since the last finished tree arrived.
    bool listPainted = false;
    bool chartPainted = false;
    std::optional<double> shownAt;
    std::vector<std::pair<QString, double>> shownAfter;
    double finishedAt = 0;

    app.onEventHandled = [&](double wall, double cpu) {
        StageStats* current = stage();
        if (!current)
            return;
        const QEvent::Type type = app.lastType();
        if (wall > current->longestEvent.ms)
            current->longestEventCpu = cpu;
        current->longestEvent.offer(wall, [&] { return app.lastDescription(); });
        if (type == QEvent::UpdateRequest)
            current->longestPaint.offer(wall, [&] { return app.lastDescription(); });
    };

    // Paints are nested inside the window's update request, so they are counted by a filter.
    struct PaintWatcher : QObject
    {
        std::function<void(QObject*)> painted;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted(watched);
            return false;
        }
    } watcher;
    watcher.painted = [&](QObject* watched) {
        StageStats* current = stage();
        if (!current)
            return;
        if (watched == &window)
            ++current->windowPaints;
        if (!session.phase().isFinished() || shownAt)
            return;
        if (watched == list->viewport() && list->isVisible())
            listPainted = true;
        if (qobject_cast<ChartView*>(watched) && static_cast<QWidget*>(watched)->isVisible())
            chartPainted = true;
        if (listPainted && chartPainted)
            shownAt = nowMs();
    };
    app.installEventFilter(&watcher);

    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    std::optional<double> lastTick;
    double lastTickCpu = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double now = nowMs();
        const double cpuNow = threadCpuMs();
        if (StageStats* current = stage(); current && lastTick) {
            const double gap = now - *lastTick - 1.0;
            ++current->ticks;
            current->longestGap = std::max(current->longestGap, gap);
            current->longestBusyCpu = std::max(current->longestBusyCpu, cpuNow - lastTickCpu);
            current->gapsOver16 += gap > 16 ? 1 : 0;
            current->gapsOver50 += gap > 50 ? 1 : 0;
        }
        lastTick = now;
        lastTickCpu = cpuNow;
        if (forcedRepaint)
            window.update();
    });

    // The plan, driven by the phase and the painting above; each step polls from the ticks.
    enum class Step { Settle, Scan, Handover, Done };
    struct Plan
    {
        QString name;
        QString handoverName;
        std::string location;
        bool isRescan = false;
        bool scroll = false;
    };
    std::vector<Plan> plans{{QStringLiteral("scan"), QStringLiteral("handover"), tree, false, false}};
    if (rescan)
        plans.push_back(
            {QStringLiteral("rescan"), QStringLiteral("rescan-handover"), tree, true, false});
    if (!wide.empty())
        plans.push_back(
            {QStringLiteral("wide-scan"), QStringLiteral("wide-handover"), wide, false, true});

    size_t planIndex = 0;
    Step step = Step::Settle;
    double stepStart = 0;
    int scrollStep = 0;
    double lastScroll = 0;
    bool scrolling = false;
    bool opening = false;
    double openedAt = 0;
    int exitCode = 0;

    QTimer driver;
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        const double now = nowMs();
        switch (step) {
        case Step::Settle:
            if (now - stepStart < settleMs)
                return;
            if (planIndex == plans.size()) {
                step = Step::Done;
                begin(QStringLiteral("end"));
                app.quit();
                return;
            }
            begin(plans[planIndex].name);
            listPainted = chartPainted = false;
            shownAt.reset();
            if (plans[planIndex].isRescan)
                session.rescan();
            else
                session.startScan(plans[planIndex].location);
            step = Step::Scan;
            return;
        case Step::Scan:
            if (session.phase().isFailed()) {
                std::fprintf(stderr, "scan failed: %s\n", qPrintable(session.phase().message()));
                exitCode = 1;
                app.quit();
                return;
            }
            if (!session.phase().isFinished())
                return;
            // The handover stage itself began in the phaseChanged slot below, at the moment
            // the finished tree arrived.
            step = Step::Handover;
            return;
        case Step::Handover: {
            if (!shownAt || now - *shownAt < 1000)
                return;
            if (!scrolling && !opening)
                shownAfter.emplace_back(plans[planIndex].name, *shownAt - finishedAt);
            if (plans[planIndex].scroll && !scrolling && !opening) {
                // The folder with the most children is opened in the list, as a click on its
                // breadcrumb or on a recent location would, and then scrolled.
                FileNodePtr widest = session.phase().root();
                std::vector<FileNodePtr> pending{widest};
                while (!pending.empty()) {
                    const FileNodePtr node = pending.back();
                    pending.pop_back();
                    if (node->children().size() > widest->children().size())
                        widest = node;
                    for (const FileNodePtr& child : node->children())
                        if (child->isDirectory())
                            pending.push_back(child);
                }
                std::printf("opening %s (%zu children)\n", widest->id().c_str(),
                            widest->children().size());
                begin(QStringLiteral("wide-open"));
                opening = true;
                openedAt = now;
                session.openLocation(widest->id());
                return;
            }
            if (opening) {
                if (now - openedAt < 1000)
                    return;
                opening = false;
                begin(QStringLiteral("wide-scroll"));
                scrolling = true;
                scrollStep = 0;
                lastScroll = now;
                return;
            }
            if (scrolling) {
                QScrollBar* bar = list->verticalScrollBar();
                if (now - lastScroll < 16)
                    return;
                lastScroll = now;
                ++scrollStep;
                if (scrollStep < 125)
                    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
                else if (scrollStep == 125)
                    bar->triggerAction(QAbstractSlider::SliderToMaximum);
                else if (scrollStep == 150)
                    bar->triggerAction(QAbstractSlider::SliderToMinimum);
                else if (scrollStep > 175) {
                    scrolling = false;
                    std::printf("scrolled the list of %d rows to %d and back\n",
                                list->model()->rowCount(), bar->maximum());
                    ++planIndex;
                    step = Step::Settle;
                    stepStart = now;
                    begin(QStringLiteral("idle"));
                }
                return;
            }
            ++planIndex;
            step = Step::Settle;
            stepStart = now;
            begin(QStringLiteral("idle"));
            return;
        }
        case Step::Done:
            return;
        }
    });
    QObject::connect(&session, &ScanSession::phaseChanged, [&] {
        if (step == Step::Scan && session.phase().isFinished()) {
            finishedAt = nowMs();
            begin(plans[planIndex].handoverName);
        }
    });

    window.show();
    begin(QStringLiteral("startup"));
    tick.start();
    driver.start();
    app.exec();
    tick.stop();

    // What one repaint of the parts costs, each rendered alone into an image (median of 15),
    // with the last tree still shown.
    const auto renderMs = [](QWidget* widget) {
        if (!widget)
            return -1.0;
        QImage image(widget->size() * widget->devicePixelRatio(),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(widget->devicePixelRatio());
        std::vector<double> times;
        for (int i = 0; i < 15; ++i) {
            QElapsedTimer timer;
            timer.start();
            widget->render(&image);
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        std::nth_element(times.begin(), times.begin() + 7, times.end());
        return times[7];
    };
    // The window as it was left, to check that the run showed what it measured.
    if (!shot.isEmpty() && !window.grab().save(shot))
        std::fprintf(stderr, "could not save %s\n", qPrintable(shot));
    const double windowRender = renderMs(&window);
    const double backdropRender = renderMs(window.findChild<Backdrop*>());
    const double chartRender = renderMs(window.findChild<ChartView*>());
    const double listRender = renderMs(list);

    std::printf("window-responsiveness: %s%s, platform %s, forced repaint %s\n", tree.c_str(),
                wide.empty() ? "" : (", wide " + wide).c_str(),
                qPrintable(QGuiApplication::platformName()), forcedRepaint ? "on" : "off");
    if (session.phase().isFinished())
        std::printf("last tree: %lld items\n", (long long)session.phase().root()->itemCount());
    for (const StageStats& s : stages)
        if (s.name != QStringLiteral("end"))
            printStage(s);
    std::printf("render alone (median of 15): whole window %.1f ms, backdrop %.1f ms, "
                "chart %.1f ms, file list %.1f ms\n",
                windowRender, backdropRender, chartRender, listRender);
    for (const auto& [name, ms] : shownAfter)
        std::printf("%s: list and chart painted %.1f ms after the finished tree arrived\n",
                    qPrintable(name), ms);
    // Lines to collect over runs: per stage, the longest gap and the most main-thread cpu time
    // between two ticks.
    for (const bool cpu : {false, true}) {
        std::printf(cpu ? "summary-cpu" : "summary-wall");
        for (const StageStats& s : stages)
            if (s.name != QStringLiteral("end") && s.name != QStringLiteral("idle"))
                std::printf(" %s=%.1f", qPrintable(s.name), cpu ? s.longestBusyCpu : s.longestGap);
        std::printf("\n");
    }
    return exitCode;
}
