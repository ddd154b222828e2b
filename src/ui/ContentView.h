// The content of the main window: the locations sidebar beside the detail pane. It also keeps
// the session's access flag and volume list fresh whenever the application comes to the front.
#pragma once

#include <QWidget>

class QSplitter;

namespace quillmore {

class DetailPane;
class LocationsSidebar;
class ScanSession;

class ContentView : public QWidget
{
    Q_OBJECT
  public:
    static constexpr int sidebarMinimumWidth = 220;
    static constexpr int sidebarIdealWidth = 260;
    static constexpr int sidebarMaximumWidth = 340;

    explicit ContentView(ScanSession* session, QWidget* parent = nullptr);

    LocationsSidebar* sidebar() const { return m_sidebar; }
    DetailPane* detailPane() const { return m_detail; }
    QSplitter* splitter() const { return m_splitter; }

    // What happens each time the application becomes active; public so that it can be driven
    // without a window system that activates applications.
    void applicationBecameActive();

  private:
    ScanSession* m_session;
    QSplitter* m_splitter;
    LocationsSidebar* m_sidebar;
    DetailPane* m_detail;
};

} // namespace quillmore
