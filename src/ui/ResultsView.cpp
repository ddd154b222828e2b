/*
 * Builds the results screen and keeps it in step with the session through the session's signals.
 * Path changes rebuild the crumbs, the list root and the chart; selection changes go to the list;
 * notice changes go to the banner; error-message changes open, update or close a single alert.
 * Actions from the list and the crumbs go straight to the session, which then reports back through
 * those same signals. The banner is a child of the view itself, outside the layouts, and places
 * itself over the content.
 */
#include "ResultsView.h"

#include "BreadcrumbBar.h"
#include "ChartPane.h"
#include "ChartView.h"
#include "FileTreeList.h"
#include "NoticeBanner.h"
#include "ScanSession.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace quillmore {

namespace {

constexpr int breadcrumbMaxWidth = 720;
constexpr int listMinimumWidth = 440;
constexpr int listIdealWidth = 500;
constexpr int chartMinimumWidth = 380;

// Lays the window colour at 35 % over the backdrop behind the file list, so that the list reads
// as a quieter column beside the chart.
class ListColumn : public QWidget
{
  public:
    // Wraps the content with no margins, so that only the wash painted below distinguishes the
    // column.
    explicit ListColumn(QWidget* content, QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor wash = palette().color(QPalette::Window);
        wash.setAlphaF(0.35);
        painter.fillRect(rect(), wash);
    }
};

} // namespace

// Members are initialised in declaration order, which creates m_content before the breadcrumbs and
// splitter parented to it. The list and chart pane get their parents when they are added to the
// column and the splitter.
ResultsView::ResultsView(ScanSession* session, QWidget* parent)
    : QWidget(parent), m_session(session), m_content(new QWidget(this)),
      m_breadcrumbs(new BreadcrumbBar(m_content)), m_splitter(new QSplitter(m_content)),
      m_list(new FileTreeList), m_chartPane(new ChartPane(session)),
      m_banner(new NoticeBanner(this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_content);

    auto* stack = new QVBoxLayout(m_content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 10, 16, 8);
    m_breadcrumbs->setMaximumWidth(breadcrumbMaxWidth);
    header->addWidget(m_breadcrumbs, 1);
    // Once the crumbs reach 720 pixels, this spacer takes the remaining width, so the crumbs stay
    // at the left.
    header->addStretch(0);
    stack->addLayout(header);

    auto* listColumn = new ListColumn(m_list, m_splitter);
    listColumn->setMinimumWidth(listMinimumWidth);
    m_chartPane->setMinimumWidth(chartMinimumWidth);
    m_splitter->addWidget(listColumn);
    m_splitter->addWidget(m_chartPane);
    // Neither pane can be dragged down to nothing. The minimum widths of 440 and 380 bound the
    // divider instead.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setStretchFactor(0, 0);
    // When the window widens, the extra width goes to the chart and the list keeps its width.
    m_splitter->setStretchFactor(1, 1);
    // Initial sizes in a 1:10 ratio, which the splitter fits to the room it has.
    m_splitter->setSizes({listIdealWidth, 10 * listIdealWidth});
    stack->addWidget(m_splitter, 1);

    connect(m_breadcrumbs, &BreadcrumbBar::crumbSelected, this, &ResultsView::chooseCrumb);
    // A new chart widget breaks the old tab chain, so the chain is rebuilt.
    connect(m_chartPane, &ChartPane::chartReplaced, this, &ResultsView::updateTabOrder);

    // The session is the context, so these forwards end if the session is destroyed.
    connect(m_list, &FileTreeList::selectionEdited, session,
            [session](const std::set<std::string>& ids) { session->setSelection(ids); });
    connect(m_list, &FileTreeList::openRequested, session,
            [session](const FileNodePtr& node) { session->zoomIn(node); });
    connect(m_list, &FileTreeList::revealRequested, session,
            [session](const FileTreeList::NodeList& nodes) { session->reveal(nodes); });
    connect(m_list, &FileTreeList::copyPathsRequested, session,
            [session](const FileTreeList::NodeList& nodes) { session->copyPaths(nodes); });
    connect(m_list, &FileTreeList::refreshRequested, session,
            [session](const FileNodePtr& node) { session->refreshFolder(node); });
    // The trash workflow connects the list's move-to-trash request here.

    connect(session, &ScanSession::pathChanged, this, &ResultsView::showPath);
    connect(session, &ScanSession::selectionChanged, this,
            [this] { m_list->setSelectedIDs(m_session->selection()); });
    connect(session, &ScanSession::noticeChanged, this,
            [this] { m_banner->setNotice(m_session->notice()); });
    connect(session, &ScanSession::errorMessageChanged, this, &ResultsView::showErrorMessage);
    // The trash confirmation and the app removal sheet are hosted here as well, bound to the
    // session's pending trash and app removal.

    showPath();
    // The session's current state is read once here, because its signals report only later
    // changes.
    m_banner->setNotice(session->notice());
    showErrorMessage();
}

void ResultsView::showPath()
{
    const ScanSession::NodeList& path = m_session->path();
    // An empty path hides all the content; the banner, outside m_content, can still show.
    m_content->setVisible(!path.empty());
    m_breadcrumbs->setPath(path);
    const FileNodePtr current = path.empty() ? nullptr : path.back();
    // The root is set only when it changes, so that a repeated path signal does not reset the
    // list.
    if (m_list->root() != current)
        m_list->setRoot(current);
    // The selection is applied again after a possible new root.
    m_list->setSelectedIDs(m_session->selection());
    m_chartPane->setNode(current);
    updateTabOrder();
}

void ResultsView::updateTabOrder()
{
    QList<QWidget*> order;
    for (QAbstractButton* crumb : m_breadcrumbs->crumbs())
        order << crumb;
    order << m_list;
    if (m_chartPane->chart())
        order << m_chartPane->chart();
    // Each widget is chained to the next. With three crumbs the chain runs crumb, crumb, crumb,
    // list, chart.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void ResultsView::chooseCrumb(qsizetype index)
{
    const auto count = qsizetype(m_session->path().size());
    // The last crumb is the folder already shown. With a path of 4, indices 0 to 2 navigate and 3
    // is ignored, as are negative indices.
    if (index < 0 || index >= count - 1)
        return;
    m_session->navigateToBreadcrumb(index);
}

void ResultsView::showErrorMessage()
{
    const ScanSession::OptionalText& message = m_session->errorMessage();
    if (!message) {
        // Cleared elsewhere: the alert goes without writing the message again.
        if (QMessageBox* alert = m_alert.data()) {
            // The pointer is cleared before close, so errorAlert already reports null while the
            // alert closes.
            m_alert = nullptr;
            alert->close();
        }
        return;
    }
    // A newer message while the alert is open replaces its text instead of stacking a second
    // alert.
    if (m_alert) {
        m_alert->setInformativeText(*message);
        return;
    }
    const QString title = tr("Couldn’t Move to Trash");
    // Parented to the top-level window and deleted when closed; m_alert, a QPointer, goes null
    // when that happens.
    m_alert = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::Ok, window());
    m_alert->setObjectName(QStringLiteral("errorAlert"));
    m_alert->setAttribute(Qt::WA_DeleteOnClose);
    m_alert->setInformativeText(*message);
    m_alert->button(QMessageBox::Ok)->setText(tr("OK"));
    m_alert->setWindowModality(Qt::WindowModal);
    // OK, Escape and closing the window all end here.
    connect(m_alert, &QMessageBox::finished, this, [this] {
        m_alert = nullptr;
        // Clearing the session's message brings showErrorMessage back with no message, and it does
        // nothing because m_alert is already null.
        if (m_session->errorMessage())
            m_session->setErrorMessage(std::nullopt);
    });
    // Window-modal and non-blocking: the constructor and the signal handlers return at once.
    m_alert->open();
}

} // namespace quillmore
