/*
 * Builds the main window's menus and toolbar around the content view and keeps them in step with
 * the scan session. A phase change retitles the window and reshows the toolbar, path and refresh
 * changes reshow it, a root change re-enables the commands, and a chart style change is mirrored
 * into the picker. Toolbar entries are collected into a finished list and a scanning list, so
 * updateToolBar can show or hide each group by phase. Commands reach the session through their
 * actions' connections.
 */
#include "MainWindow.h"

#include "ActivityIndicator.h"
#include "ChartStylePicker.h"
#include "Formatting.h"
#include "ScanSession.h"
#include "SymbolIcons.h"
#include "UiStyle.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>
#include <QToolButton>

namespace quillmore {

namespace {

constexpr int toolBarSpacerWidth = 12;

QWidget* fixedSpacer(QWidget* parent)
{
    auto* spacer = new QWidget(parent);
    spacer->setFixedWidth(toolBarSpacerWidth);
    return spacer;
}

QString nodeName(const FileNode& node)
{
    // decodeName turns the node's raw file-name bytes into a QString using the local file-system
    // encoding.
    return QFile::decodeName(QByteArray(node.name().data(), qsizetype(node.name().size())));
}

} // namespace

MainWindow::MainWindow(ScanSession* session, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_content(new ContentView(session))
{
    setCentralWidget(m_content);
    resize(defaultSize);
    // Menus come before the toolbar because the toolbar's Rescan button reuses m_rescanAction.
    buildMenus();
    buildToolBar();

    connect(session, &ScanSession::phaseChanged, this, [this] {
        updateTitle();
        updateToolBar();
    });
    connect(session, &ScanSession::pathChanged, this, &MainWindow::updateToolBar);
    connect(session, &ScanSession::refreshingIDChanged, this, &MainWindow::updateToolBar);
    connect(session, &ScanSession::chartStyleChanged, this,
            [this] { m_chartStylePicker->setStyle(m_session->chartStyle()); });
    connect(session, &ScanSession::rootURLChanged, this, &MainWindow::updateCommands);

    // Signals only report changes, so every derived state is set once here from the session's
    // current values.
    updateIcons();
    updateTitle();
    updateToolBar();
    updateCommands();
}

QString MainWindow::titleFor(const ScanPhase& phase)
{
    switch (phase.kind()) {
    case ScanPhase::Kind::Scanning:
        return tr("Scanning…");
    case ScanPhase::Kind::Finished: {
        // The Finished phase is expected to carry a root. The title reads "<name> — <size> · <item
        // count>".
        const FileNode& root = *phase.root();
        return nodeName(root) + QStringLiteral(" — ") + formatByteCount(root.size()) +
               QStringLiteral(" · ") + formatItemCount(root.itemCount());
    }
    case ScanPhase::Kind::Idle:
    case ScanPhase::Kind::Failed:
        break;
    }
    return QStringLiteral("Quillmore");
}

void MainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    m_scanFolderAction = file->addAction(tr("Scan Folder…"));
    m_scanFolderAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // Queued, so that the menu has closed before the folder dialog opens.
    connect(
        m_scanFolderAction, &QAction::triggered, m_session,
        [session = m_session] { session->chooseFolder(); }, Qt::QueuedConnection);

    m_rescanAction = file->addAction(tr("Rescan"));
    m_rescanAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_rescanAction->setToolTip(tr("Scan this folder again"));
    connect(m_rescanAction, &QAction::triggered, m_session, &ScanSession::rescan);

    file->addSeparator();
    m_closeScanAction = file->addAction(tr("Close Scan"));
    m_closeScanAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    connect(m_closeScanAction, &QAction::triggered, m_session, &ScanSession::closeScan);

    file->addSeparator();
    // The Trash issue adds "Empty Trash…" here, above Quit.
    m_quitAction = file->addAction(tr("Quit"));
    m_quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_quitAction->setMenuRole(QAction::QuitRole);
    // Queued so the quit request is handled after the menu's own event processing finishes.
    connect(m_quitAction, &QAction::triggered, qApp, &QApplication::closeAllWindows,
            Qt::QueuedConnection);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    m_aboutAction = help->addAction(tr("About Quillmore"));
    m_aboutAction->setMenuRole(QAction::AboutRole);
    connect(m_aboutAction, &QAction::triggered, this, &MainWindow::showAbout);

    // Shortcuts of menu commands work wherever the focus is in the window, also while the menu
    // bar is hidden by the desktop (a global menu).
    addActions({m_scanFolderAction, m_rescanAction, m_closeScanAction, m_quitAction});
}

void MainWindow::buildToolBar()
{
    m_toolBar = addToolBar(tr("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("mainToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->toggleViewAction()->setVisible(false);
    // With the toolbar's toggle action hidden, this also removes the window's right-click menu, so
    // the toolbar cannot be switched off.
    setContextMenuPolicy(Qt::NoContextMenu);

    m_enclosingFolderAction = m_toolBar->addAction(tr("Enclosing Folder"));
    m_enclosingFolderAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    // Does nothing at the top level, where the path has one entry or none. updateToolBar disables
    // the action in the same case.
    connect(m_enclosingFolderAction, &QAction::triggered, m_session, [session = m_session] {
        if (session->path().size() > 1)
            session->zoomOut();
    });
    m_finishedEntries << m_enclosingFolderAction;
    m_finishedEntries << m_toolBar->addWidget(fixedSpacer(m_toolBar));

    m_chartStylePicker = new ChartStylePicker(m_toolBar);
    connect(m_chartStylePicker, &ChartStylePicker::styleChosen, m_session,
            [session = m_session](ChartStyle style) { session->setChartStyle(style); });
    m_chartStylePicker->setStyle(m_session->chartStyle());
    m_finishedEntries << m_toolBar->addWidget(m_chartStylePicker);
    m_finishedEntries << m_toolBar->addWidget(fixedSpacer(m_toolBar));

    m_revealAction = m_toolBar->addAction(tr("Reveal in File Manager"));
    m_revealAction->setToolTip(tr("Reveal the selected items in the file manager"));
    connect(m_revealAction, &QAction::triggered, this, &MainWindow::revealSelection);
    m_finishedEntries << m_revealAction;
    // The Trash issue adds "Move to Trash" here, after Reveal.
    m_finishedEntries << m_toolBar->addWidget(fixedSpacer(m_toolBar));

    // The spinner stays out of both entry lists; updateToolBar shows it only when the scan is
    // finished and a rescan is under way.
    m_refreshIndicator = new ActivityIndicator(18, m_toolBar);
    m_refreshIndicator->setToolTip(tr("Rescanning folder…"));
    m_refreshIndicatorEntry = m_toolBar->addWidget(m_refreshIndicator);

    // The menu's Rescan action, so that Ctrl+R belongs to one action only; a button of its own
    // lets the toolbar hide it without hiding the menu item.
    auto* rescanButton = new QToolButton(m_toolBar);
    rescanButton->setDefaultAction(m_rescanAction);
    rescanButton->setAutoRaise(true);
    rescanButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    rescanButton->setIconSize(m_toolBar->iconSize());
    rescanButton->setFocusPolicy(Qt::TabFocus);
    m_finishedEntries << m_toolBar->addWidget(rescanButton);

    m_cancelScanAction = m_toolBar->addAction(tr("Cancel Scan"));
    // Cancelling a running scan is the same session call as Close Scan.
    connect(m_cancelScanAction, &QAction::triggered, m_session, &ScanSession::closeScan);
    m_scanningEntries << m_cancelScanAction;
}

QList<QAction*> MainWindow::toolBarEntries() const
{
    return m_toolBar->actions();
}

void MainWindow::updateIcons()
{
    const QColor tint = primaryShade(palette());
    m_rescanAction->setIcon(symbolIcon("arrow.clockwise", tint));
    m_enclosingFolderAction->setIcon(symbolIcon("arrow.up", tint));
    m_revealAction->setIcon(symbolIcon("folder", tint));
    m_cancelScanAction->setIcon(symbolIcon("xmark", tint));
}

void MainWindow::changeEvent(QEvent* event)
{
    // The null check skips palette changes that arrive before the actions exist.
    if (event->type() == QEvent::PaletteChange && m_rescanAction)
        updateIcons();
    QMainWindow::changeEvent(event);
}

void MainWindow::updateTitle()
{
    setWindowTitle(titleFor(m_session->phase()));
}

void MainWindow::updateToolBar()
{
    const ScanPhase& phase = m_session->phase();
    // Each entry is visible in exactly one phase, so switching between scanning and finished swaps
    // the whole toolbar's contents.
    for (QAction* entry : m_finishedEntries)
        entry->setVisible(phase.isFinished());
    for (QAction* entry : m_scanningEntries)
        entry->setVisible(phase.isScanning());
    m_refreshIndicatorEntry->setVisible(phase.isFinished() &&
                                        m_session->refreshingID().has_value());
    m_enclosingFolderAction->setEnabled(m_session->path().size() >= 2);
    // A toolbar without entries would still take its height.
    m_toolBar->setVisible(phase.isFinished() || phase.isScanning());
}

void MainWindow::updateCommands()
{
    // Rescan and Close Scan are enabled only while the session has a root location to act on.
    const bool hasScan = m_session->rootURL().has_value();
    m_rescanAction->setEnabled(hasScan);
    m_closeScanAction->setEnabled(hasScan);
}

void MainWindow::revealSelection()
{
    ScanSession::NodeList nodes = m_session->selectedNodes();
    // With nothing selected, the current folder (the last node of the path) is revealed instead;
    // if the path is empty too, reveal receives an empty list.
    if (nodes.empty() && !m_session->path().empty())
        nodes.push_back(m_session->path().back());
    m_session->reveal(nodes);
}

void MainWindow::showAbout()
{
    QMessageBox::about(
        this, tr("About Quillmore"),
        tr("<b>Quillmore %1</b><p>See what’s taking up space on your computer: scan a folder or "
           "a disk and explore it as rings or a treemap.</p>")
            .arg(QCoreApplication::applicationVersion()));
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // The progress panel's Cancel button answers Escape while it can; this catches Escape
    // wherever else the focus is during a scan.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        m_session->phase().isScanning()) {
        // The event is accepted and returns early, so the base class never sees this Escape.
        m_session->closeScan();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace quillmore
