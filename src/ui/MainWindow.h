// The application's one window: the content view with its menus and toolbar. The title, the
// toolbar's items and the enabling of the commands follow the scan session.
#pragma once

#include "ContentView.h"

#ifndef Q_MOC_RUN
#include "ScanPhase.h"
#endif

#include <QMainWindow>

class QToolBar;

namespace quillmore {

class ActivityIndicator;
class ChartStylePicker;
class ScanSession;

class MainWindow : public QMainWindow
{
    Q_OBJECT
  public:
    static constexpr QSize defaultSize{1200, 760};

    explicit MainWindow(ScanSession* session, QWidget* parent = nullptr);

    // "Quillmore" with nothing scanned or after a failure, "Scanning…" during a scan, and the
    // scanned root's name with its size and item count once finished (Linux window managers
    // have no subtitle line, so both share the title).
    static QString titleFor(const ScanPhase& phase);

    ContentView* contentView() const { return m_content; }
    QToolBar* toolBar() const { return m_toolBar; }
    ChartStylePicker* chartStylePicker() const { return m_chartStylePicker; }
    ActivityIndicator* refreshIndicator() const { return m_refreshIndicator; }

    // Menu commands (the toolbar's Rescan button shares its action).
    QAction* scanFolderAction() const { return m_scanFolderAction; }
    QAction* rescanAction() const { return m_rescanAction; }
    QAction* closeScanAction() const { return m_closeScanAction; }
    QAction* quitAction() const { return m_quitAction; }
    QAction* aboutAction() const { return m_aboutAction; }
    // Toolbar commands.
    QAction* enclosingFolderAction() const { return m_enclosingFolderAction; }
    QAction* revealAction() const { return m_revealAction; }
    QAction* cancelScanAction() const { return m_cancelScanAction; }

    // The toolbar entries in order, as the toolbar holds them; hidden ones included.
    QList<QAction*> toolBarEntries() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void buildMenus();
    void buildToolBar();
    void updateIcons();
    void updateTitle();
    void updateToolBar();
    void updateCommands();
    void revealSelection();
    void showAbout();

    ScanSession* m_session;
    ContentView* m_content;
    QToolBar* m_toolBar = nullptr;
    ChartStylePicker* m_chartStylePicker = nullptr;
    ActivityIndicator* m_refreshIndicator = nullptr;

    QAction* m_scanFolderAction = nullptr;
    QAction* m_rescanAction = nullptr;
    QAction* m_closeScanAction = nullptr;
    QAction* m_quitAction = nullptr;
    QAction* m_aboutAction = nullptr;
    QAction* m_enclosingFolderAction = nullptr;
    QAction* m_revealAction = nullptr;
    QAction* m_cancelScanAction = nullptr;

    // The toolbar entries shown while a scan is finished, those shown while one runs, and the
    // spinner's entry, which also needs a folder rescan under way.
    QList<QAction*> m_finishedEntries;
    QList<QAction*> m_scanningEntries;
    QAction* m_refreshIndicatorEntry = nullptr;
};

} // namespace quillmore
