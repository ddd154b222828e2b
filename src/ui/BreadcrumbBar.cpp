#include "BreadcrumbBar.h"

#include "GlassPanel.h"
#include "PathText.h"
#include "SymbolIcons.h"
#include "SymbolLabel.h"
#include "UiStyle.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

namespace quillmore {

namespace {

constexpr int crumbGap = 5;                  // drive symbol to name
constexpr QMargins crumbPadding{8, 5, 8, 5}; // around a crumb's label
constexpr QMargins rowPadding{8, 3, 8, 3};   // around the whole row
constexpr int rowSpacing = 2;                // chevrons to crumbs
constexpr const char* driveSymbol = "externaldrive.fill";

// One crumb: a flat button whose hover and focus show as a capsule, so that the row reads as
// text until the pointer or the keyboard reaches it.
class CrumbButton : public QAbstractButton
{
  public:
    CrumbButton(const QString& name, bool isRoot, bool isLast, QWidget* parent)
        : QAbstractButton(parent), m_isRoot(isRoot), m_isLast(isLast)
    {
        setText(name);
        setAccessibleName(name);
        setFont(textFont(font(), TextStyle::Callout, isLast ? QFont::DemiBold : QFont::Normal));
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setEnabled(!isLast);
        if (m_isRoot && !symbolIcon(driveSymbol).isNull())
            m_symbolSide = int(std::round(textSize(TextStyle::Caption) + 1));
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        double width = metrics.horizontalAdvance(text());
        if (m_symbolSide > 0)
            width += m_symbolSide + crumbGap;
        return {int(std::ceil(width)) + crumbPadding.left() + crumbPadding.right(),
                int(std::ceil(metrics.height())) + crumbPadding.top() + crumbPadding.bottom()};
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The last crumb is disabled but must read as the current folder, not as greyed out.
        QPalette pal = palette();
        pal.setCurrentColorGroup(QPalette::Active);
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath capsule;
        capsule.addRoundedRect(area, area.height() / 2, area.height() / 2);
        if (isEnabled() && (isDown() || underMouse())) {
            QColor fill = quaternaryShade(pal);
            fill.setAlphaF(fill.alphaF() * (isDown() ? 1.8f : 1.0f));
            painter.fillPath(capsule, fill);
        }
        if (hasFocus() && m_keyboardFocus)
            painter.strokePath(capsule, QPen(pal.color(QPalette::Highlight), 1.5));

        const QColor color = m_isLast ? primaryShade(pal) : secondaryShade(pal);
        double x = crumbPadding.left();
        if (m_symbolSide > 0) {
            const QPixmap pixmap =
                glyphPixmap(driveSymbol, m_symbolSide, devicePixelRatioF(), color);
            painter.drawPixmap(QPointF(x, std::round((height() - m_symbolSide) / 2.0)), pixmap);
            x += m_symbolSide + crumbGap;
        }
        painter.setPen(color);
        painter.drawText(QRectF(x, 0, width() - x, height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    }

    void focusInEvent(QFocusEvent* event) override
    {
        // The ring shows where the keyboard is; a click needs no such help.
        m_keyboardFocus =
            event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        QAbstractButton::focusInEvent(event);
    }

  private:
    bool m_keyboardFocus = false;
    bool m_isRoot;
    bool m_isLast;
    int m_symbolSide = 0;
};

} // namespace

BreadcrumbBar::BreadcrumbBar(QWidget* parent)
    : QWidget(parent), m_scrollArea(new QScrollArea(this)), m_row(new QWidget),
      m_rowLayout(new QHBoxLayout(m_row))
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_rowLayout->setContentsMargins(rowPadding);
    m_rowLayout->setSpacing(rowSpacing);
    m_rowLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_scrollArea->setAutoFillBackground(false);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setWidget(m_row);
    m_row->setAutoFillBackground(false);
}

int BreadcrumbBar::chevronCount() const
{
    int count = 0;
    for (const SymbolLabel* chevron : m_chevrons)
        count += chevron->hasGlyph() ? 1 : 0;
    return count;
}

void BreadcrumbBar::setPath(std::vector<FileNodePtr> path)
{
    m_path = std::move(path);
    rebuild();
}

void BreadcrumbBar::rebuild()
{
    // A crumb may be rebuilt away while it still handles its own click (its index is chosen,
    // the owner navigates and sets the new path), so the old ones go later.
    for (QWidget* child : m_row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        m_rowLayout->removeWidget(child);
        child->hide();
        child->setParent(nullptr);
        child->deleteLater();
    }
    m_crumbs.clear();
    m_chevrons.clear();

    const auto count = qsizetype(m_path.size());
    for (qsizetype index = 0; index < count; ++index) {
        if (index > 0) {
            auto* chevron = new SymbolLabel(
                "chevron.right", int(textSize(TextStyle::Caption2)),
                [](const QPalette& palette) { return tertiaryShade(palette); }, paintChevron,
                m_row);
            m_rowLayout->addWidget(chevron, 0, Qt::AlignVCenter);
            chevron->setVisible(chevron->hasGlyph());
            m_chevrons.append(chevron);
        }
        const FileNodePtr& node = m_path[size_t(index)];
        const QString name = pathText(std::string(node->name()));
        auto* crumb = new CrumbButton(name, index == 0, index == count - 1, m_row);
        connect(crumb, &QAbstractButton::clicked, this,
                [this, index] { emit crumbSelected(index); });
        m_rowLayout->addWidget(crumb, 0, Qt::AlignVCenter);
        // Shown now rather than by the layout's queued show, so that the row has its final
        // width before it is scrolled to the end.
        crumb->show();
        m_crumbs.append(crumb);
    }
    m_rowLayout->activate();
    m_row->adjustSize();
    updateGeometry();
    placeScrollArea();
    update();
}

QSize BreadcrumbBar::sizeHint() const
{
    return m_row->sizeHint();
}

QSize BreadcrumbBar::minimumSizeHint() const
{
    return {std::min(m_row->sizeHint().width(), 80), m_row->sizeHint().height()};
}

void BreadcrumbBar::placeScrollArea()
{
    // The capsule hugs the row while it fits and takes the whole width once it scrolls; then
    // the scrolled row stays clear of the capsule's rounded ends.
    const QSize row = m_row->sizeHint();
    const int top = std::max(0, (height() - row.height()) / 2);
    m_capsule = QRect(0, top, std::min(width(), row.width()), row.height());
    const int inset = row.width() > width() ? row.height() / 4 : 0;
    m_scrollArea->setGeometry(m_capsule.adjusted(inset, 0, -inset, 0));
    scrollToEnd();
    update();
}

void BreadcrumbBar::scrollToEnd()
{
    QScrollBar* bar = m_scrollArea->horizontalScrollBar();
    bar->setValue(bar->maximum());
}

void BreadcrumbBar::paintEvent(QPaintEvent*)
{
    if (m_path.empty())
        return;
    QPainter painter(this);
    const QRectF capsule = m_capsule;
    paintGlassPanel(painter, capsule, capsule.height() / 2, appearanceOf(palette()));
}

void BreadcrumbBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeScrollArea();
}

void BreadcrumbBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    scrollToEnd();
    // Sizes that were pending while hidden reach the scroll bars only once the event loop ran.
    QTimer::singleShot(0, this, &BreadcrumbBar::scrollToEnd);
}

} // namespace quillmore
