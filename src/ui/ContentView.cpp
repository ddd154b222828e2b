#include "ContentView.h"

#include "DetailPane.h"
#include "LocationsSidebar.h"
#include "MainThreadRelay.h"
#include "ScanSession.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QSplitter>
#include <QThreadPool>

namespace quillmore {

ContentView::ContentView(ScanSession* session, VolumeReader readVolumes, QWidget* parent)
    : QWidget(parent), m_session(session), m_readVolumes(std::move(readVolumes)),
      m_relay(MainThreadRelay::make(this)), m_splitter(new QSplitter(this)),
      m_sidebar(new LocationsSidebar(session)), m_detail(new DetailPane(session))
{
    if (!m_readVolumes)
        m_readVolumes = [] { return mountedVolumes(); };

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    m_sidebar->setMinimumWidth(sidebarMinimumWidth);
    m_sidebar->setMaximumWidth(sidebarMaximumWidth);
    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(m_detail);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({sidebarIdealWidth, 4 * sidebarIdealWidth});
    setMinimumSize(960, 600);

    session->refreshFullDiskAccess();
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    applicationBecameActive();
            });
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        applicationBecameActive();
}

ContentView::~ContentView()
{
    m_relay->detach();
}

void ContentView::applicationBecameActive()
{
    m_session->refreshFullDiskAccess();
    // The Trash monitor measures the Trash again here.
    readVolumesInBackground();
    m_session->refreshVolumesLater();
}

void ContentView::readVolumesInBackground()
{
    // Reading the mounts can take up to a second with a hung network mount, too long for the
    // window to stop answering; only the newest read may replace the list.
    const quint64 request = ++m_volumeReadsStarted;
    QThreadPool::globalInstance()->start(
        [read = m_readVolumes, relay = m_relay, view = this, request] {
            QList<VolumeInfo> volumes = read();
            relay->post([view, request, volumes = std::move(volumes)]() mutable {
                if (request == view->m_volumeReadsStarted)
                    view->m_session->setVolumes(std::move(volumes));
            });
        });
}

} // namespace quillmore
