// The scan error panel: which button asks for what, and a reason that wraps instead of widening
// the panel or losing its lines.
#include "ScanErrorView.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillmore;

namespace {

// Puts a ScanErrorView on screen and checks its two buttons and its message label. One test spies
// on both request signals so each click is seen to raise only its own; the other sets a short
// message, then a long one, and compares the label's and panel's sizes after layout.
TEST(ScanErrorView, EachButtonAsksForItsOwnAction)
{
    ScanErrorView view;
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Spying on both signals shows that each click raises only its own request.
    QSignalSpy retry(&view, &ScanErrorView::retryRequested);
    QSignalSpy dismiss(&view, &ScanErrorView::dismissRequested);
    EXPECT_EQ(view.backButton()->text(), QStringLiteral("Back"));
    EXPECT_EQ(view.retryButton()->text(), QStringLiteral("Try Again"));

    QTest::mouseClick(view.retryButton(), Qt::LeftButton);
    EXPECT_EQ(retry.count(), 1);
    EXPECT_EQ(dismiss.count(), 0);
    QTest::mouseClick(view.backButton(), Qt::LeftButton);
    EXPECT_EQ(retry.count(), 1);
    EXPECT_EQ(dismiss.count(), 1);
}

TEST(ScanErrorView, LongReasonWrapsWithinItsWidthAndKeepsEveryLine)
{
    ScanErrorView view;
    view.setMessage(QStringLiteral("Short."));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The panel's width with a short message is the baseline the long message is measured against.
    const int narrowPanel = view.panel()->width();

    QString reason;
    for (int i = 0; i < 12; ++i)
        reason += QStringLiteral("The folder can’t be opened. ");
    // Twelve copies of one sentence, trimmed of the trailing space so message() can be compared
    // exactly.
    view.setMessage(reason.trimmed());
    // Lets pending layout run so the sizes below reflect the new message.
    QTest::qWait(0);
    EXPECT_EQ(view.message(), reason.trimmed());
    QLabel* label = nullptr;
    // The label is found by its text; if several matched, the last one found would be kept.
    for (QLabel* candidate : view.findChildren<QLabel*>())
        if (candidate->text() == view.message())
            label = candidate;
    ASSERT_NE(label, nullptr);
    EXPECT_LE(label->width(), 380);
    // Every wrapped line fits in the label's height.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    // More than three line spacings tall, so the reason really wrapped onto several lines.
    EXPECT_GT(label->height(), 3 * label->fontMetrics().lineSpacing());
    EXPECT_GT(view.panel()->width(), narrowPanel);
    // The panel may widen past its short-message width but stays within 380 + 2 × 36 + 1 = 453
    // pixels.
    EXPECT_LE(view.panel()->width(), 380 + 2 * 36 + 1);
}

} // namespace
