/*
 * Builds one checkable tool button per chart style in an exclusive button group, using the style's
 * value as the button's id, so the group's checked id converts straight back to a ChartStyle.
 * Clicks emit styleChosen with that id, while setStyle only checks a button. Icons are tinted from
 * the palette and retinted on palette changes, and a rounded track is painted behind the buttons.
 */
#include "ChartStylePicker.h"

#include "SymbolIcons.h"
#include "UiStyle.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace quillmore {

ChartStylePicker::ChartStylePicker(QWidget* parent)
    : QWidget(parent), m_group(new QButtonGroup(this))
{
    setToolTip(tr("Switch between rings and treemap"));
    setAccessibleName(tr("Chart Style"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    const struct
    {
        ChartStyle style;
        QString title;
        const char* symbol;
    } segments[] = {{ChartStyle::Rings, tr("Rings"), "chart.pie"},
                    {ChartStyle::Treemap, tr("Treemap"), "rectangle.3.group"}};
    for (const auto& segment : segments) {
        auto* button = new QToolButton(this);
        button->setText(segment.title);
        // The symbol name is stored on the button so that updateIcons can rebuild the tinted icon
        // later without the segments table.
        button->setProperty("symbol", QString::fromLatin1(segment.symbol));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::TabFocus);
        m_group->addButton(button, int(segment.style));
        layout->addWidget(button);
    }
    m_group->setExclusive(true);
    setStyle(ChartStyle::Rings);
    updateIcons();
    // idClicked fires for user clicks but not for setChecked, which keeps setStyle silent.
    connect(m_group, &QButtonGroup::idClicked, this,
            [this](int id) { emit styleChosen(ChartStyle(id)); });
}

void ChartStylePicker::setStyle(ChartStyle style)
{
    button(style)->setChecked(true);
}

ChartStyle ChartStylePicker::style() const
{
    // Relies on one button being checked, which the constructor's setStyle and the exclusive group
    // ensure; with none checked, checkedId would return -1.
    return ChartStyle(m_group->checkedId());
}

QToolButton* ChartStylePicker::button(ChartStyle style) const
{
    return static_cast<QToolButton*>(m_group->button(int(style)));
}

void ChartStylePicker::updateIcons()
{
    const QColor tint = primaryShade(palette());
    for (QAbstractButton* button : m_group->buttons())
        button->setIcon(symbolIcon(button->property("symbol").toString().toStdString(), tint));
}

void ChartStylePicker::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        updateIcons();
    QWidget::changeEvent(event);
}

void ChartStylePicker::paintEvent(QPaintEvent*)
{
    // A quiet track holds the two segments together, so that they read as one control.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(track, quaternaryShade(palette()));
}

} // namespace quillmore
