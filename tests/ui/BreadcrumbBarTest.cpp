// The breadcrumb bar: one crumb per folder, which index a press reports, the disabled current
// folder, and a path too long for the bar starting scrolled to its end.
#include "BreadcrumbBar.h"

#include "PathText.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace quillmore;

namespace {

// Folders /a, /a/b, … named by `names`, root first.
std::vector<FileNodePtr> chain(const std::vector<std::string>& names)
{
    std::vector<FileNodePtr> path;
    std::string id;
    for (const std::string& name : names) {
        id = path.empty() ? "/" + name : id + "/" + name;
        path.push_back(FileNode::makeDirectory(id, name, {}));
    }
    return path;
}

std::vector<FileNodePtr> longChain(int count, const std::string& stem)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(stem + std::to_string(i));
    return chain(names);
}

// The crumb is shown and lies wholly inside the bar's visible width.
bool isVisibleInBar(const BreadcrumbBar& bar, const QAbstractButton* crumb)
{
    const QRect inBar(crumb->mapTo(&bar, QPoint(0, 0)), crumb->size());
    return crumb->isVisible() && inBar.left() >= 0 && inBar.right() < bar.width();
}

TEST(BreadcrumbBar, SingleFolderIsOneDisabledCrumbWithoutChevron)
{
    BreadcrumbBar bar;
    bar.setPath(chain({"Computer"}));
    ASSERT_EQ(bar.crumbs().size(), 1);
    EXPECT_FALSE(bar.crumbs()[0]->isEnabled());
    EXPECT_EQ(bar.crumbs()[0]->text(), QStringLiteral("Computer"));
    EXPECT_EQ(bar.chevronCount(), 0);
}

TEST(BreadcrumbBar, PressingACrumbReportsItsIndexAndTheLastIsDisabled)
{
    BreadcrumbBar bar;
    // A name that is not UTF-8 keeps its byte instead of becoming a replacement character.
    const std::string oddName = "caf\xe9";
    bar.setPath(chain({"Computer", oddName, "ann"}));
    bar.resize(bar.sizeHint());
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    ASSERT_EQ(bar.crumbs().size(), 3);
    EXPECT_EQ(bar.chevronCount(), 2);
    EXPECT_EQ(bar.crumbs()[1]->text(), pathText(oddName));
    EXPECT_FALSE(bar.crumbs()[1]->text().contains(QChar(0xFFFD)));

    QSignalSpy spy(&bar, &BreadcrumbBar::crumbSelected);
    QTest::mouseClick(bar.crumbs()[0], Qt::LeftButton);
    QTest::mouseClick(bar.crumbs()[1], Qt::LeftButton);
    EXPECT_FALSE(bar.crumbs()[2]->isEnabled());
    QTest::mouseClick(bar.crumbs()[2], Qt::LeftButton);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][0].value<qsizetype>(), 0);
    EXPECT_EQ(spy[1][0].value<qsizetype>(), 1);
}

// The owner answers a press by setting the shorter path at once, while the pressed crumb is
// still delivering its click.
TEST(BreadcrumbBar, SettingThePathFromThePressItselfIsSafe)
{
    BreadcrumbBar bar;
    const auto path = chain({"Computer", "home", "ann", "Documents"});
    bar.setPath(path);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QObject::connect(&bar, &BreadcrumbBar::crumbSelected, &bar, [&](qsizetype index) {
        bar.setPath({path.begin(), path.begin() + index + 1});
    });
    QTest::mouseClick(bar.crumbs()[1], Qt::LeftButton);
    ASSERT_EQ(bar.crumbs().size(), 2);
    QTest::mouseClick(bar.crumbs()[0], Qt::LeftButton);
    ASSERT_EQ(bar.crumbs().size(), 1);
    EXPECT_FALSE(bar.crumbs()[0]->isEnabled());
}

TEST(BreadcrumbBar, LongPathStartsScrolledToItsEnd)
{
    BreadcrumbBar bar;
    bar.setPath(longChain(12, "folder-"));
    ASSERT_GT(bar.sizeHint().width(), 240);
    bar.resize(240, bar.sizeHint().height());
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_TRUE(QTest::qWaitFor([&] { return isVisibleInBar(bar, bar.crumbs().back()); }));
    EXPECT_FALSE(isVisibleInBar(bar, bar.crumbs().front()));

    // A new path while shown, and a resize, end at the trailing end again.
    bar.setPath(longChain(15, "other-"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return isVisibleInBar(bar, bar.crumbs().back()); }));
    bar.resize(180, bar.height());
    EXPECT_TRUE(QTest::qWaitFor([&] { return isVisibleInBar(bar, bar.crumbs().back()); }));
    EXPECT_FALSE(isVisibleInBar(bar, bar.crumbs().front()));
}

} // namespace
