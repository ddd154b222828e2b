/*
 * Builds a fixed-size glass panel centred in the view, holding a warning symbol, a title, a
 * wrapped message and two buttons, and turns the button clicks into the retryRequested and
 * dismissRequested signals. The message label is fitted again to a 380-pixel width, and hidden
 * when empty, whenever the text or the font changes.
 */
#include "ScanErrorView.h"

#include "GlassPanel.h"
#include "PillButton.h"
#include "ShadedLabel.h"
#include "SymbolLabel.h"
#include "UiStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillmore {

namespace {
constexpr int messageWidth = 380;
}

ScanErrorView::ScanErrorView(QWidget* parent)
    : QWidget(parent), m_panel(new GlassFrame(28, this)), m_title(new QLabel(m_panel)),
      m_message(new ShadedLabel({}, secondaryShade, m_panel)),
      m_back(new PillButton(tr("Back"), PillButton::Kind::Bordered, m_panel)),
      m_retry(new PillButton(tr("Try Again"), PillButton::Kind::Prominent, m_panel))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_panel, 0, Qt::AlignCenter);
    m_panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(36, 36, 36, 36);
    column->setSpacing(14);
    // The panel takes exactly the size of its contents, so it grows with a longer message.
    column->setSizeConstraint(QLayout::SetFixedSize);

    auto* symbol = new SymbolLabel(
        "exclamationmark.triangle.fill", 44,
        [](const QPalette& palette) {
            // The tint is computed from the palette each time, so it follows a switch between
            // light and dark appearance.
            return paletteHue(PaletteHue::Orange, appearanceOf(palette));
        },
        paintWarningTriangle, m_panel);
    column->addWidget(symbol, 0, Qt::AlignHCenter);

    m_title->setText(tr("Couldn’t Scan Folder"));
    m_title->setFont(textFont(font(), TextStyle::Title2, QFont::DemiBold));
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title, 0, Qt::AlignHCenter);

    m_message->setFont(textFont(font(), TextStyle::Body));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The reason is shown as plain text, never as markup, and the user can select it to copy it.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_message, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(m_back);
    buttons->addWidget(m_retry);
    // 4 more on top of the column's spacing of 14 leaves 18 pixels above the buttons.
    column->addSpacing(4);
    column->addLayout(buttons);
    column->setAlignment(buttons, Qt::AlignHCenter);

    // Return triggers "Try Again".
    m_retry->setDefault(true);
    connect(m_back, &QPushButton::clicked, this, &ScanErrorView::dismissRequested);
    connect(m_retry, &QPushButton::clicked, this, &ScanErrorView::retryRequested);
    // The message is still empty here, so the label starts hidden.
    fitMessage();
}

void ScanErrorView::setMessage(const QString& message)
{
    m_message->setText(message);
    fitMessage();
}

QString ScanErrorView::message() const
{
    return m_message->text();
}

void ScanErrorView::fitMessage()
{
    m_message->fitToWidth(messageWidth);
    // An empty reason removes the label from the column, so no blank gap is left between the title
    // and the buttons.
    m_message->setVisible(!m_message->text().isEmpty());
}

void ScanErrorView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        fitMessage();
    QWidget::changeEvent(event);
}

} // namespace quillmore
