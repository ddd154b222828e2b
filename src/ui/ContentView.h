// The content of the main window: the locations sidebar beside the detail pane. It also keeps
// the session's access flag and volume list fresh whenever the application comes to the front.
#pragma once

#ifndef Q_MOC_RUN
#include "VolumeList.h"
#endif

#include <QWidget>
#include <functional>
#include <memory>

class QSplitter;

namespace quillmore {

class DetailPane;
class LocationsSidebar;
class MainThreadRelay;
class ScanSession;

class ContentView : public QWidget
{
    Q_OBJECT
  public:
    using VolumeReader = std::function<QList<VolumeInfo>()>;

    static constexpr int sidebarMinimumWidth = 220;
    static constexpr int sidebarIdealWidth = 260;
    static constexpr int sidebarMaximumWidth = 340;

    // `readVolumes` reads the volume list on a worker thread at each activation (it must be safe
    // to call from any thread); null for mountedVolumes.
    explicit ContentView(ScanSession* session, VolumeReader readVolumes = {},
                         QWidget* parent = nullptr);
    ~ContentView() override;

    LocationsSidebar* sidebar() const { return m_sidebar; }
    DetailPane* detailPane() const { return m_detail; }
    QSplitter* splitter() const { return m_splitter; }

    // What happens each time the application becomes active; public so that it can be driven
    // without a window system that activates applications.
    void applicationBecameActive();

  private:
    void readVolumesInBackground();

    ScanSession* m_session;
    VolumeReader m_readVolumes;
    std::shared_ptr<MainThreadRelay> m_relay;
    quint64 m_volumeReadsStarted = 0;
    QSplitter* m_splitter;
    LocationsSidebar* m_sidebar;
    DetailPane* m_detail;
};

} // namespace quillmore
