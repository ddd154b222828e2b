// The right-hand column of the window: the window's colour wash with, in front, the one screen
// that fits the session's phase (welcome, scan progress, results or the scan error). A change
// from one kind of screen to another cross-fades; progress within a scan only updates the panel.
#pragma once

#ifndef Q_MOC_RUN
#include "ScanPhase.h"
#endif

#include <QWidget>

class QStackedWidget;

namespace quillmore {

class Backdrop;
class ResultsView;
class ScanErrorView;
class ScanProgressView;
class ScanSession;
class WelcomeView;

class DetailPane : public QWidget
{
    Q_OBJECT
  public:
    explicit DetailPane(ScanSession* session, QWidget* parent = nullptr);

    // The screen in front now (one of the four below).
    QWidget* currentScreen() const;
    WelcomeView* welcomeView() const { return m_welcome; }
    ScanProgressView* progressView() const { return m_progress; }
    ResultsView* resultsView() const { return m_results; }
    ScanErrorView* errorView() const { return m_error; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showPhase();

    ScanSession* m_session;
    Backdrop* m_backdrop;
    QStackedWidget* m_stack;
    WelcomeView* m_welcome;
    ScanProgressView* m_progress;
    ResultsView* m_results;
    ScanErrorView* m_error;
    ScanPhase::Kind m_shownKind = ScanPhase::Kind::Idle;
};

} // namespace quillmore
