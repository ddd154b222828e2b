// Shows the ring chart and the treemap of a scanned folder side by side, so that the charts can
// be looked at and tried before the main window hosts them. Clicking a folder opens it in both
// charts, the ring chart's centre goes back up, and the selection follows clicked files.
//
//   quillmore-chart-demo FOLDER [--dark] [--screenshot OUT.png [--pointer X,Y]]
//
// --pointer moves the pointer to a point of the window before the screenshot is taken, to look
// at hovering and the tooltip without a screen.
#include "DiskScanner.h"
#include "RingChartView.h"
#include "TreemapView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPalette>
#include <QStyleFactory>
#include <cstdio>
#include <optional>
#include <vector>

using namespace quillmore;

namespace {

FileNodePtr scanFolder(const std::string& path)
{
    ScanStream stream = DiskScanner::scan(path);
    while (std::optional<ScanEvent> event = stream.next())
        if (event->kind == ScanEvent::Kind::Finished)
            return event->root;
    return nullptr;
}

QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(30, 30, 32));
    palette.setColor(QPalette::WindowText, QColor(235, 235, 240));
    palette.setColor(QPalette::Base, QColor(24, 24, 26));
    palette.setColor(QPalette::Text, QColor(235, 235, 240));
    palette.setColor(QPalette::ToolTipBase, QColor(44, 44, 48));
    palette.setColor(QPalette::ToolTipText, QColor(235, 235, 240));
    return palette;
}

int usage()
{
    std::fprintf(stderr, "usage: quillmore-chart-demo FOLDER [--dark] [--screenshot OUT.png "
                         "[--pointer X,Y]]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString folder;
    QString screenshot;
    std::optional<QPoint> pointer;
    bool dark = false;
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--dark"))
            dark = true;
        else if (arguments[i] == QLatin1String("--screenshot") && i + 1 < arguments.size())
            screenshot = arguments[++i];
        else if (arguments[i] == QLatin1String("--pointer") && i + 1 < arguments.size()) {
            const QStringList xy = arguments[++i].split(QLatin1Char(','));
            if (xy.size() != 2)
                return usage();
            pointer = QPoint(xy[0].toInt(), xy[1].toInt());
        } else if (folder.isEmpty() && !arguments[i].startsWith(QLatin1String("--")))
            folder = arguments[i];
        else
            return usage();
    }
    if (folder.isEmpty())
        return usage();

    const FileNodePtr tree = scanFolder(folder.toStdString());
    if (!tree) {
        std::fprintf(stderr, "quillmore-chart-demo: cannot scan %s\n", qPrintable(folder));
        return 1;
    }

    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (dark)
        app.setPalette(darkPalette());

    QWidget window;
    window.setWindowTitle(QStringLiteral("Quillmore charts: %1").arg(folder));
    auto* rings = new RingChartView;
    auto* treemap = new TreemapView;
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(rings);
    row->addWidget(treemap);

    // The folders opened so far, root first: what the session's navigation stack does later.
    std::vector<FileNodePtr> path{tree};
    const auto show = [&] {
        rings->setRoot(path.back());
        treemap->setRoot(path.back());
        rings->setCanZoomOut(path.size() > 1);
    };
    for (ChartView* chart : {static_cast<ChartView*>(rings), static_cast<ChartView*>(treemap)}) {
        QObject::connect(chart, &ChartView::onZoom, [&](const FileNodePtr& node) {
            path.push_back(node);
            show();
        });
        QObject::connect(chart, &ChartView::onSelect,
                         [&](const FileNodePtr& node, Qt::KeyboardModifiers) {
                             rings->setSelection({node->id()});
                             treemap->setSelection({node->id()});
                         });
        // Hovering one chart highlights the same item in the other.
        QObject::connect(chart, &ChartView::hovered, [&, chart](const FileNodePtr& node) {
            (chart == rings ? static_cast<ChartView*>(treemap) : rings)->setHoveredNode(node);
        });
    }
    QObject::connect(rings, &RingChartView::onZoomOut, [&] {
        if (path.size() > 1)
            path.pop_back();
        show();
    });
    show();

    window.resize(1200, 560);
    if (screenshot.isEmpty()) {
        window.show();
        return app.exec();
    }
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    QApplication::processEvents();
    if (pointer) {
        if (QWidget* target = window.childAt(*pointer)) {
            QMouseEvent move(QEvent::MouseMove, QPointF(target->mapFrom(&window, *pointer)),
                             QPointF(window.mapToGlobal(*pointer)), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(target, &move);
            QApplication::processEvents();
        }
    }
    if (!window.grab().save(screenshot)) {
        std::fprintf(stderr, "quillmore-chart-demo: cannot write %s\n", qPrintable(screenshot));
        return 1;
    }
    return 0;
}
