/*
 * Shows the right-hand column as a stacked widget with one page per scan phase and follows the
 * session's phaseChanged signal to pick the page. The welcome, progress and error panels are each
 * wrapped in a centring holder that becomes their page, while the results view is its own page.
 * showPhase relies on this when it maps a screen back to its page. Before a switch to a different
 * kind of phase it has FadeOverlay take a picture of the stack, so the old screen fades over the
 * new one. The backdrop lies outside the layout, behind the stack, and is sized by hand in
 * resizeEvent.
 */
#include "DetailPane.h"

#include "Backdrop.h"
#include "FadeOverlay.h"
#include "ResultsView.h"
#include "ScanErrorView.h"
#include "ScanProgressView.h"
#include "ScanSession.h"
#include "WelcomeView.h"

#include <QGridLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quillmore {

namespace {

// Holds a panel in the middle of the pane; a panel that asks to expand still fills it.
QWidget* centred(QWidget* screen, QWidget* parent)
{
    // The margins keep the panel off the pane's edges. The screen's parent becomes this holder,
    // which is what showPhase uses to find the page.
    auto* holder = new QWidget(parent);
    auto* layout = new QGridLayout(holder);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(screen, 0, 0, Qt::AlignCenter);
    return holder;
}

} // namespace

DetailPane::DetailPane(ScanSession* session, QWidget* parent)
    : QWidget(parent), m_session(session), m_backdrop(new Backdrop(this)),
      m_stack(new QStackedWidget(this)), m_welcome(new WelcomeView(session)),
      m_progress(new ScanProgressView), m_results(new ResultsView(session)),
      m_error(new ScanErrorView)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    m_stack->addWidget(centred(m_welcome, m_stack));
    m_stack->addWidget(centred(m_progress, m_stack));
    m_stack->addWidget(m_results);
    m_stack->addWidget(centred(m_error, m_stack));
    // The backdrop is not in the layout, so it must be lowered explicitly to stay behind the
    // stack.
    m_backdrop->lower();

    connect(m_progress, &ScanProgressView::cancelRequested, session, &ScanSession::closeScan);
    connect(m_error, &ScanErrorView::retryRequested, session, &ScanSession::rescan);
    connect(m_error, &ScanErrorView::dismissRequested, session, &ScanSession::closeScan);
    connect(session, &ScanSession::phaseChanged, this, &DetailPane::showPhase);
    connect(session, &ScanSession::folderNameChanged, this,
            [this] { m_progress->setFolderName(m_session->folderName()); });

    // Taking the session's current kind first means the constructor's showPhase sees no change of
    // kind and starts no fade.
    m_shownKind = session->phase().kind();
    showPhase();
}

QWidget* DetailPane::currentScreen() const
{
    switch (m_shownKind) {
    case ScanPhase::Kind::Idle:
        return m_welcome;
    case ScanPhase::Kind::Scanning:
        return m_progress;
    case ScanPhase::Kind::Finished:
        return m_results;
    case ScanPhase::Kind::Failed:
        return m_error;
    }
    // Only reached for a value outside the four kinds; the welcome screen is the fallback.
    return m_welcome;
}

void DetailPane::showPhase()
{
    const ScanPhase& phase = m_session->phase();
    switch (phase.kind()) {
    case ScanPhase::Kind::Idle:
    case ScanPhase::Kind::Finished:
        break;
    case ScanPhase::Kind::Scanning:
        m_progress->setProgress(phase.progress());
        m_progress->setFolderName(m_session->folderName());
        break;
    case ScanPhase::Kind::Failed:
        m_error->setMessage(phase.message());
        break;
    }
    // The picture is grabbed before the page switches, so it shows the old screen. Progress
    // updates within Scanning keep the same kind and do not fade.
    if (phase.kind() != m_shownKind)
        FadeOverlay::fadeOut(this, m_stack->geometry());
    m_shownKind = phase.kind();

    QWidget* screen = currentScreen();
    // Three screens sit inside centring holders, so their page is the parent; the results view was
    // added to the stack directly.
    QWidget* page = screen == m_results ? screen : screen->parentWidget();
    if (m_stack->currentWidget() != page)
        m_stack->setCurrentWidget(page);
}

void DetailPane::resizeEvent(QResizeEvent* event)
{
    // The backdrop follows the pane's size here because no layout manages it.
    m_backdrop->setGeometry(rect());
    QWidget::resizeEvent(event);
}

} // namespace quillmore
