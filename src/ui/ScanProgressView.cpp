/*
 * Builds the 540-pixel glass panel shown during a scan and fills its labels from each
 * ScanProgress. It keeps no scan state of its own and reports only a cancel request. applyFonts
 * picks the fonts at construction and again on every font change, the point at which the
 * digit-width test has to be repeated. countsText reads the four labels of the counts row back,
 * joined by single spaces.
 */
#include "ScanProgressView.h"

#include "ActivityIndicator.h"
#include "ElidedLabel.h"
#include "Formatting.h"
#include "GlassPanel.h"
#include "PathText.h"
#include "PillButton.h"
#include "ShadedLabel.h"
#include "UiStyle.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace quillmore {

namespace {

constexpr int panelWidth = 540;
constexpr int pathWidth = 440;

// Whether all ten digits of `font` are equally wide, so that counts that change ten times a
// second keep their width.
bool hasEqualWidthDigits(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(QLatin1Char('0'));
    // The nine other digits are compared with the width of '0'; the first mismatch is enough to
    // fail.
    for (char digit = '1'; digit <= '9'; ++digit)
        if (!qFuzzyCompare(metrics.horizontalAdvance(QLatin1Char(digit)), width))
            return false;
    return true;
}

} // namespace

ScanProgressView::ScanProgressView(QWidget* parent)
    : QWidget(parent), m_panel(new GlassFrame(28, this)),
      m_indicator(new ActivityIndicator(32, m_panel)),
      m_title(new ElidedLabel(Qt::ElideRight, m_panel)),
      m_count(new ShadedLabel({}, secondaryShade, m_panel)),
      m_itemsWord(new ShadedLabel(tr("items"), secondaryShade, m_panel)),
      m_separator(new ShadedLabel(QStringLiteral("·"), tertiaryShade, m_panel)),
      m_bytes(new ShadedLabel({}, secondaryShade, m_panel)),
      m_path(new ElidedLabel(Qt::ElideMiddle, m_panel)),
      m_cancel(new PillButton(tr("Cancel"), PillButton::Kind::Bordered, m_panel))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_panel, 0, Qt::AlignCenter);
    // The width is fixed and the height follows from the column's contents.
    m_panel->setFixedWidth(panelWidth);
    m_panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(40, 34, 40, 34);
    column->setSpacing(22);
    column->addWidget(m_indicator, 0, Qt::AlignHCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setShade(primaryShade);
    texts->addWidget(m_title);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    // Stretches on both sides centre the counts row under the title.
    row->addStretch(1);
    for (QLabel* label : {m_count, m_itemsWord, m_separator, m_bytes})
        row->addWidget(label);
    row->addStretch(1);
    texts->addLayout(row);

    m_path->setObjectName(QStringLiteral("currentPath"));
    m_path->setAlignment(Qt::AlignCenter);
    // Long paths are elided in the middle within 440 pixels.
    m_path->setMaximumWidth(pathWidth);
    m_path->setShade(tertiaryShade);
    texts->addWidget(m_path, 0, Qt::AlignHCenter);
    column->addLayout(texts);

    column->addWidget(m_cancel, 0, Qt::AlignHCenter);
    // Escape acts as a click, so it sends cancelRequested too.
    m_cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    m_cancel->setToolTip(tr("Stop the scan (Esc)"));
    connect(m_cancel, &QPushButton::clicked, this, &ScanProgressView::cancelRequested);

    applyFonts();
    // Fills the labels from a default progress, so the row has values before the first update.
    setProgress({});
}

void ScanProgressView::applyFonts()
{
    m_title->setFont(textFont(font(), TextStyle::Title2, QFont::DemiBold));
    QFont body = textFont(font(), TextStyle::Body);
    m_itemsWord->setFont(body);
    m_separator->setFont(body);
    // This font is replaced by the digits font below, which is the one m_bytes keeps.
    m_bytes->setFont(body);
    // Without equal-width digits in the system font, the numbers take the monospaced one, so
    // that the row does not shiver as the counts change.
    QFont digits = body;
    if (!hasEqualWidthDigits(body))
        digits = textFont(QFontDatabase::systemFont(QFontDatabase::FixedFont), TextStyle::Body);
    m_count->setFont(digits);
    m_bytes->setFont(digits);
    // The path is always shown in the monospaced font, at caption size.
    m_path->setFont(
        textFont(QFontDatabase::systemFont(QFontDatabase::FixedFont), TextStyle::Caption));
}

void ScanProgressView::setProgress(const ScanProgress& progress)
{
    // Grouped for the user's locale; for example, 1234 reads "1,234" in an English locale.
    m_count->setText(QLocale().toString(qlonglong(progress.itemCount)));
    m_bytes->setText(formatByteCount(progress.byteCount));
    m_path->setText(pathText(progress.currentPath));
}

void ScanProgressView::setFolderName(const QString& folderName)
{
    // A long folder name is elided at the right of the title.
    m_title->setText(tr("Scanning “%1”").arg(folderName));
}

QString ScanProgressView::countsText() const
{
    return QStringList{m_count->text(), m_itemsWord->text(), m_separator->text(), m_bytes->text()}
        .join(QLatin1Char(' '));
}

void ScanProgressView::changeEvent(QEvent* event)
{
    // The base class runs first, and setting the children's fonts does not send this view a font
    // change again.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyFonts();
}

} // namespace quillmore
