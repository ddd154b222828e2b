#include "ContentView.h"

#include "DetailPane.h"
#include "LocationsSidebar.h"
#include "ScanSession.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QSplitter>

namespace quillmore {

ContentView::ContentView(ScanSession* session, QWidget* parent)
    : QWidget(parent), m_session(session), m_splitter(new QSplitter(this)),
      m_sidebar(new LocationsSidebar(session)), m_detail(new DetailPane(session))
{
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

void ContentView::applicationBecameActive()
{
    m_session->refreshFullDiskAccess();
    // The Trash monitor measures the Trash again here.
    // Reading the mounts can take up to a second with a hung network mount, too long for the
    // window to stop answering: the session reads them off the main thread.
    m_session->refreshVolumes();
    m_session->refreshVolumesLater();
}

} // namespace quillmore
