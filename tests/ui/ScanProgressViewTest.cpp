// The scan progress panel: what it reads at the start of a scan, a long current path, a folder
// name with quotation marks of its own, and Escape.
#include "ScanProgressView.h"

#include "ElidedLabel.h"
#include "PathText.h"

#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillmore;

namespace {

// Fixture that sets a US English locale and shows an 800 × 500 ScanProgressView before each test,
// then puts back the locale saved in SetUp. The tests feed the view folder names and progress
// triples and read its counts text, title, path label and cancel signal. The path label is an
// ElidedLabel whose shown text settles only after layout, so some checks wait with QTest::qWaitFor
// or qWait(0).
class ScanProgressViewTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Saved before the default changes so TearDown can restore it for later tests.
        m_locale = QLocale();
        // Grouping and units below depend on this locale: 1234567 items read "1,234,567".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        view.resize(800, 500);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void TearDown() override { QLocale::setDefault(m_locale); }

    ScanProgressView view;

  private:
    QLocale m_locale;
};

TEST_F(ScanProgressViewTest, StartOfAScanReadsZeroAndShowsTheFolder)
{
    view.setFolderName(QStringLiteral("Documents"));
    view.setProgress({0, 0, "/home/ann/Documents"});
    // Zero bytes read "Zero KB" rather than a number.
    EXPECT_EQ(view.countsText(), QStringLiteral("0 items · Zero KB"));
    // The label takes its new width when the layout runs.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return view.pathLabel()->displayedText() == QStringLiteral("/home/ann/Documents");
    }));

    // 1,234,567 bytes round to "1.2 MB"; the path holds a raw byte that is not plain ASCII.
    view.setProgress({1234567, 1234567, "/home/ann/caf\xe9"});
    EXPECT_EQ(view.countsText(), QStringLiteral("1,234,567 items · 1.2 MB"));
    // The label's text must equal pathText of the same bytes, so the view converts paths the same
    // way.
    EXPECT_EQ(view.pathLabel()->text(), pathText("/home/ann/caf\xe9"));
}

TEST_F(ScanProgressViewTest, LongPathIsShortenedInTheMiddleOnOneLine)
{
    std::string path = "/start";
    // Grows the path past 2000 characters, far wider than the label.
    while (path.size() < 2000)
        path += "/a-rather-long-folder-name";
    path += "/the-end.txt";
    view.setProgress({10, 10, path});
    QTest::qWait(0);

    // The panel keeps its 540-pixel width however long the path is.
    EXPECT_EQ(view.panel()->width(), 540);
    ElidedLabel* label = view.pathLabel();
    EXPECT_LE(label->width(), 440);
    // Exactly one line tall, so the path is not wrapped.
    EXPECT_EQ(label->height(), label->fontMetrics().height());
    const QString shown = label->displayedText();
    EXPECT_TRUE(shown.contains(QStringLiteral("…")));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/start/")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("the-end.txt")));
    // The shortened text's drawn width fits inside the label.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->width());
}

TEST_F(ScanProgressViewTest, FolderNameKeepsItsOwnQuotes)
{
    // Curly and straight quotes plus a literal %1 must all appear unchanged between the quotes the
    // title adds.
    const QString name = QStringLiteral("My “Best” \"Files\" %1");
    view.setFolderName(name);
    EXPECT_EQ(view.titleLabel()->text(), QStringLiteral("Scanning “") + name + QStringLiteral("”"));
}

TEST_F(ScanProgressViewTest, EscapeCancelsOncePerPress)
{
    QSignalSpy spy(&view, &ScanProgressView::cancelRequested);
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() == 1; }));
    // Waits 300 ms to make sure one press does not raise a second cancel later.
    QTest::qWait(300);
    EXPECT_EQ(spy.count(), 1);
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() == 2; }));
    QTest::mouseClick(view.cancelButton(), Qt::LeftButton);
    // A mouse click counts at once, while each Escape press was waited for.
    EXPECT_EQ(spy.count(), 3);
}

} // namespace
