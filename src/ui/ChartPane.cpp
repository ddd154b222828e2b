/*
 * Shows a chart for one folder, or an empty-state panel when the folder has no size, inside padded
 * margins. setNode decides whether a new chart is needed. rebuildChart deletes any chart, builds a
 * treemap or a ring chart from the session's style, copies the session's selection and hover into
 * it, and connects its hover, select and zoom signals back to the session. Session signals then
 * push later changes into whichever chart is current, so the selection and hover handlers check
 * for a null chart.
 */
#include "ChartPane.h"

#include "FadeOverlay.h"
#include "RingChartView.h"
#include "ScanSession.h"
#include "SymbolIcons.h"
#include "TreemapView.h"
#include "UiStyle.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace quillmore {

namespace {

// The desktop's usual "nothing here" look: a large grey symbol, a title and one line below it.
class EmptyStateView : public QWidget
{
  public:
    // Stretches above and below keep the symbol, title and description centred vertically. restyle
    // runs once here so that the labels have fonts and colours before any palette or font change.
    explicit EmptyStateView(QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setSpacing(6);
        layout->addStretch();
        m_symbol = new QLabel(this);
        m_symbol->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_symbol);
        layout->addSpacing(6);
        m_title = new QLabel(tr("Nothing to Show"), this);
        m_title->setObjectName(QStringLiteral("emptyTitle"));
        m_title->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_title);
        m_description = new QLabel(tr("This folder doesn’t contain any data."), this);
        m_description->setAlignment(Qt::AlignCenter);
        m_description->setWordWrap(true);
        layout->addWidget(m_description);
        layout->addStretch();
        restyle();
    }

  protected:
    void changeEvent(QEvent* event) override
    {
        // The symbol pixmap is rendered with the palette's tint and the current pixel ratio, and
        // the fonts derive from the widget font, so both kinds of change need a restyle.
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
            restyle();
        QWidget::changeEvent(event);
    }

  private:
    void restyle()
    {
        const QPalette palette = this->palette();
        m_symbol->setPixmap(
            glyphPixmap("folder", 48, devicePixelRatioF(), secondaryShade(palette)));
        m_title->setFont(textFont(font(), TextStyle::Title3, QFont::DemiBold));
        setTextColor(m_title, primaryShade(palette));
        m_description->setFont(textFont(font(), TextStyle::Body));
        setTextColor(m_description, secondaryShade(palette));
    }

    QLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_description;
};

} // namespace

ChartPane::ChartPane(ScanSession* session, QWidget* parent)
    : QWidget(parent), m_session(session), m_emptyState(new EmptyStateView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(m_emptyState);
    m_emptyState->hide();

    connect(session, &ScanSession::chartStyleChanged, this, [this] {
        // A change of style swaps the chart of the same folder: a quick cross-fade.
        FadeOverlay::fadeOut(this);
        rebuildChart();
    });
    connect(session, &ScanSession::selectionChanged, this, [this] {
        if (m_chart)
            m_chart->setSelection(m_session->selection());
    });
    connect(session, &ScanSession::hoveredChanged, this, [this] {
        if (m_chart)
            m_chart->setHoveredNode(m_session->hovered());
    });
    connect(session, &ScanSession::pathChanged, this, &ChartPane::updateCanZoomOut);
}

void ChartPane::setNode(FileNodePtr node)
{
    // The same id can arrive as a new node after a rescan. Such a node only replaces the chart's
    // root and keeps the chart, unless it crossed between empty and non-empty. For example, a
    // folder that grew from 0 bytes needs its empty state swapped for a chart.
    const bool sameFolder = m_node && node && m_node->id() == node->id();
    const bool wasEmpty = !m_node || m_node->size() == 0;
    m_node = std::move(node);
    const bool isEmpty = !m_node || m_node->size() == 0;
    if (sameFolder && wasEmpty == isEmpty) {
        if (m_chart)
            m_chart->setRoot(m_node);
        return;
    }
    FadeOverlay::fadeOut(this);
    rebuildChart();
}

void ChartPane::rebuildChart()
{
    // Focus is noted before the delete so that the replacement chart can take it back when the
    // style or folder changes.
    const bool hadFocus = m_chart && m_chart->hasFocus();
    delete m_chart;
    m_chart = nullptr;
    const bool isEmpty = !m_node || m_node->size() == 0;
    // The empty state shows only for a node of size 0. With no node at all, neither it nor a chart
    // is shown, yet chartReplaced still fires.
    m_emptyState->setVisible(m_node && isEmpty);
    if (isEmpty) {
        emit chartReplaced();
        return;
    }

    if (m_session->chartStyle() == ChartStyle::Treemap) {
        m_chart = new TreemapView(this);
        m_chart->setMaxDepth(TreemapView::defaultMaxDepth);
    } else {
        auto* rings = new RingChartView(this);
        rings->setMaxDepth(RingChartView::defaultMaxDepth);
        // Only the ring chart asks to zoom out, and the request is ignored at the root, where the
        // path holds one node.
        connect(rings, &RingChartView::onZoomOut, m_session, [session = m_session] {
            if (session->path().size() > 1)
                session->zoomOut();
        });
        m_chart = rings;
    }
    m_chart->setObjectName(QStringLiteral("chart"));
    m_chart->setFocusPolicy(Qt::StrongFocus);
    m_chart->setRoot(m_node);
    m_chart->setSelection(m_session->selection());
    m_chart->setHoveredNode(m_session->hovered());
    updateCanZoomOut();

    connect(m_chart, &ChartView::hovered, m_session,
            [session = m_session](const FileNodePtr& node) { session->setHovered(node); });
    // Keyboard modifiers are ignored. A chosen node replaces the selection with just its id, and a
    // null node leaves the selection as it is.
    connect(m_chart, &ChartView::onSelect, m_session,
            [session = m_session](const FileNodePtr& node, Qt::KeyboardModifiers) {
                if (node)
                    session->setSelection({node->id()});
            });
    connect(m_chart, &ChartView::onZoom, m_session,
            [session = m_session](const FileNodePtr& node) { session->zoomIn(node); });

    layout()->addWidget(m_chart);
    m_chart->show();
    if (hadFocus)
        m_chart->setFocus();
    emit chartReplaced();
}

void ChartPane::updateCanZoomOut()
{
    // Only a ring chart has a zoom-out state. With a treemap or no chart, the cast yields null and
    // nothing happens.
    if (auto* rings = qobject_cast<RingChartView*>(m_chart))
        rings->setCanZoomOut(m_session->path().size() > 1);
}

} // namespace quillmore
