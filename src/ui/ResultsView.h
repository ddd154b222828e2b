// The screen of a finished scan: breadcrumbs from the scanned root to the folder shown, and
// below them the folder's file list beside its chart. It also hosts the session's notice banner
// and the alert for the session's error message. Everything it shows is read from the session.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class QSplitter;

namespace quillmore {

class BreadcrumbBar;
class ChartPane;
class FileTreeList;
class NoticeBanner;
class ScanSession;

class ResultsView : public QWidget
{
    Q_OBJECT
  public:
    explicit ResultsView(ScanSession* session, QWidget* parent = nullptr);

    BreadcrumbBar* breadcrumbs() const { return m_breadcrumbs; }
    FileTreeList* fileList() const { return m_list; }
    ChartPane* chartPane() const { return m_chartPane; }
    NoticeBanner* noticeBanner() const { return m_banner; }
    // The error alert while it is open; null otherwise.
    QMessageBox* errorAlert() const { return m_alert; }

  private:
    void showPath();
    // Tab goes from the crumbs to the list and on to the chart, although the crumbs and the
    // chart are made anew after the list.
    void updateTabOrder();
    void showErrorMessage();
    void chooseCrumb(qsizetype index);

    ScanSession* m_session;
    QWidget* m_content;
    BreadcrumbBar* m_breadcrumbs;
    QSplitter* m_splitter;
    FileTreeList* m_list;
    ChartPane* m_chartPane;
    NoticeBanner* m_banner;
    QPointer<QMessageBox> m_alert;
};

} // namespace quillmore
