/*
 * Builds the start screen as one centred vertical column between two equal stretches: a
 * gradient-filled hero symbol, the name, a shaded pitch, the scan button, a row of glass feature
 * chips, and a Full Disk Access row. The scan button asks the session to choose a folder, and the
 * access button calls openFullDiskAccessSettings. The access row's visibility is set once at
 * construction and then follows the session's hasFullDiskAccessChanged signal. The session is held
 * through a QPointer, so a destroyed session reads as null, which hides the row and makes the scan
 * button do nothing.
 */
#include "WelcomeView.h"

#include "FullDiskAccess.h"
#include "GlassPanel.h"
#include "PillButton.h"
#include "ScanSession.h"
#include "ShadedLabel.h"
#include "SymbolIcons.h"
#include "SymbolLabel.h"
#include "UiStyle.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

namespace quillmore {

namespace {

// This is the hero's side in logical pixels; the widget size, its image, the fallback pie and the
// gradient all use it.
constexpr int heroSide = 72;
constexpr const char* heroSymbol = "chart.pie.fill";

// A pie with one slice pulled out, for a theme without a pie chart glyph.
void paintPie(QPainter& painter, const QRectF& rect, const QColor& color)
{
    // The gap is 6 % of the width on each side, which leaves room for the pulled-out slice; at 72
    // px it is 4.32 px.
    const double gap = rect.width() * 0.06;
    const QRectF disc = rect.adjusted(gap, gap, -gap, -gap);
    QPainterPath body;
    body.moveTo(disc.center());
    body.arcTo(disc, 90 - 360 + 0, 270); // from 12 o'clock counter-clockwise round to 3 o'clock
    body.closeSubpath();
    QPainterPath slice;
    slice.moveTo(disc.center());
    // The missing quarter, from 3 o'clock to 12 o'clock, is built separately and then shifted up
    // and right by 0.9 of the gap, away from the body.
    slice.arcTo(disc, 0, 90);
    slice.closeSubpath();
    slice.translate(gap * 0.9, -gap * 0.9);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(body, color);
    painter.fillPath(slice, color);
    painter.restore();
}

// The product's symbol, filled with a blue-to-purple diagonal gradient.
class HeroSymbol : public QWidget
{
  public:
    explicit HeroSymbol(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(heroSide, heroSide);
        auto* shadow = new QGraphicsDropShadowEffect(this);
        // The shadow is set only here, always from the light-appearance purple at 25 % alpha, so
        // it does not change with the palette.
        QColor purple = paletteHue(PaletteHue::Purple, Appearance::Light);
        purple.setAlphaF(0.25f);
        shadow->setColor(purple);
        shadow->setBlurRadius(18);
        // The shadow falls 8 px below the symbol with an 18 px blur.
        shadow->setOffset(0, 8);
        setGraphicsEffect(shadow);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        const qreal ratio = devicePixelRatioF();
        const Appearance appearance = appearanceOf(palette());
        // The glyph is a mask: drawn in any colour, then the gradient replaces its colour.
        QImage image(QSize(int(std::ceil(heroSide * ratio)), int(std::ceil(heroSide * ratio))),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter mask(&image);
        const QPixmap glyph = symbolPixmap(heroSymbol, heroSide, ratio, Qt::black);
        if (!glyph.isNull())
            mask.drawPixmap(QPointF(0, 0), glyph);
        else
            paintPie(mask, QRectF(0, 0, heroSide, heroSide), Qt::black);
        // SourceIn keeps the alpha already drawn, so the gradient lands only inside the glyph's
        // shape and leaves the transparent rest untouched.
        mask.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // The gradient runs diagonally from the top-left corner to the bottom-right, with its two
        // hues chosen for the current appearance.
        QLinearGradient gradient(QPointF(0, 0), QPointF(heroSide, heroSide));
        gradient.setColorAt(0, paletteHue(PaletteHue::Blue, appearance));
        gradient.setColorAt(1, paletteHue(PaletteHue::Purple, appearance));
        mask.fillRect(QRectF(0, 0, heroSide, heroSide), gradient);
        // The mask painter has to end before the image is drawn onto the widget.
        mask.end();
        QPainter painter(this);
        painter.drawImage(QPointF(0, 0), image);
    }
};

// A small glass capsule naming one thing the program does.
QWidget* makeFeatureChip(const char* symbol, const QString& title, QWidget* parent)
{
    auto* chip = new GlassFrame(-1, parent);
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(12, 7, 12, 7);
    row->setSpacing(6);
    // parent must not be null, because its font is the base for the chip's text.
    const QFont callout = textFont(parent->font(), TextStyle::Callout);
    // The symbol is 2 px larger than the callout text: 13 + 2 = 15.
    row->addWidget(
        new SymbolLabel(symbol, int(textSize(TextStyle::Callout)) + 2, secondaryShade, {}, chip));
    auto* label = new ShadedLabel(title, secondaryShade, chip);
    label->setFont(callout);
    row->addWidget(label);
    return chip;
}

} // namespace

WelcomeView::WelcomeView(ScanSession* session, QWidget* parent)
    : QWidget(parent), m_session(session),
      m_scanButton(new PillButton(tr("Scan a Folder…"), PillButton::Kind::Prominent, this)),
      m_accessRow(new QWidget(this)),
      m_accessButton(new PillButton(tr("Grant Full Disk Access to scan everything without prompts"),
                                    PillButton::Kind::Glass, m_accessRow))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(40, 40, 40, 40);
    outer->setSpacing(16);
    outer->addStretch(1);

    outer->addWidget(new HeroSymbol(this), 0, Qt::AlignHCenter);

    auto* title = new QLabel(QStringLiteral("Quillmore"), this);
    title->setFont(textFont(font(), TextStyle::LargeTitle, QFont::Bold));
    outer->addWidget(title, 0, Qt::AlignHCenter);

    auto* pitch = new ShadedLabel(tr("See what’s taking up space on your computer.\nPick a volume "
                                     "or folder in the sidebar, or choose any folder to scan."),
                                  secondaryShade, this);
    pitch->setAlignment(Qt::AlignHCenter);
    pitch->setFont(textFont(font(), TextStyle::Body));
    // This runs after setFont because fitToWidth measures with the current font; the two-line
    // pitch wraps at no more than 400 px.
    pitch->fitToWidth(400);
    outer->addWidget(pitch, 0, Qt::AlignHCenter);

    // The static_cast relies on m_scanButton having been created as a PillButton in the
    // initializer list.
    auto* scanButton = static_cast<PillButton*>(m_scanButton);
    QFont large = textFont(font(), TextStyle::Body, QFont::DemiBold);
    // This keeps Body's family and weight but uses 16 px instead of Body's 14.
    large.setPixelSize(16);
    scanButton->setFont(large);
    scanButton->setSymbol("magnifyingglass");
    scanButton->setPadding({24, 12, 24, 12});
    // The window's menu owns the shortcut; the button only tells it.
    m_scanButton->setToolTip(
        tr("Choose any folder to scan (%1)")
            .arg(QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText)));
    connect(m_scanButton, &QPushButton::clicked, this, [this] {
        // A session destroyed since construction makes the QPointer null, so the click then does
        // nothing.
        if (m_session)
            m_session->chooseFolder();
    });
    outer->addSpacing(10);
    outer->addWidget(m_scanButton, 0, Qt::AlignHCenter);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(10);
    chips->addWidget(makeFeatureChip("chart.pie", QStringLiteral("Rings"), this));
    chips->addWidget(makeFeatureChip("rectangle.3.group", QStringLiteral("Treemap"), this));
    chips->addWidget(makeFeatureChip("trash", QStringLiteral("Trash from the chart"), this));
    outer->addSpacing(22);
    outer->addLayout(chips);
    // Aligning the nested layout keeps the chip row at its natural width in the middle of the
    // column.
    outer->setAlignment(chips, Qt::AlignHCenter);

    // The row carries the extra space above the button, so that both go when it hides.
    auto* accessLayout = new QVBoxLayout(m_accessRow);
    // The 6 px top margin counts only while the row is shown, because a hidden row takes neither
    // room nor spacing.
    accessLayout->setContentsMargins(0, 6, 0, 0);
    accessLayout->addWidget(m_accessButton, 0, Qt::AlignHCenter);
    m_accessButton->setFont(textFont(font(), TextStyle::Callout));
    static_cast<PillButton*>(m_accessButton)->setSymbol("lock.shield");
    connect(m_accessButton, &QPushButton::clicked, this, [] { openFullDiskAccessSettings(); });
    outer->addWidget(m_accessRow, 0, Qt::AlignHCenter);

    outer->addStretch(1);

    // With no session there is nothing to connect, and followAccess then keeps the row hidden for
    // good.
    if (m_session)
        connect(m_session, &ScanSession::hasFullDiskAccessChanged, this,
                &WelcomeView::followAccess);
    // The signal reports only changes, so the starting state has to be read once here.
    followAccess();
}

void WelcomeView::followAccess()
{
    // The row is hidden when there is no session or access is already granted; it is shown only
    // while a live session lacks access.
    m_accessRow->setHidden(!m_session || m_session->hasFullDiskAccess());
}

} // namespace quillmore
