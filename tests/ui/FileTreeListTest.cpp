// The file list as the user drives it: context menus, the primary action, selection in both
// directions, and a new version of the tree under an expanded, selected list.
#include "FileTreeList.h"

#include "FileTreeListTestTrees.h"
#include "FileTreeModel.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace quillmore {
namespace {

using test::listFixture;
using IDs = std::set<std::string>;

QStringList actionTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

std::vector<std::string> idsOf(const FileTreeList::NodeList& nodes)
{
    std::vector<std::string> ids;
    for (const FileNodePtr& node : nodes)
        ids.push_back(node->id());
    return ids;
}

// What the list asked its owner to do.
struct Requests
{
    std::vector<std::string> opened, refreshed;
    std::vector<std::vector<std::string>> revealed, copied;
    std::vector<IDs> selections;

    explicit Requests(FileTreeList& list)
    {
        QObject::connect(&list, &FileTreeList::openRequested,
                         [this](const FileNodePtr& node) { opened.push_back(node->id()); });
        QObject::connect(&list, &FileTreeList::refreshRequested,
                         [this](const FileNodePtr& node) { refreshed.push_back(node->id()); });
        QObject::connect(&list, &FileTreeList::revealRequested,
                         [this](const FileTreeList::NodeList& n) { revealed.push_back(idsOf(n)); });
        QObject::connect(&list, &FileTreeList::copyPathsRequested,
                         [this](const FileTreeList::NodeList& n) { copied.push_back(idsOf(n)); });
        QObject::connect(&list, &FileTreeList::selectionEdited,
                         [this](const IDs& ids) { selections.push_back(ids); });
    }
};

class FileTreeListTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        list.setRoot(listFixture());
        list.resize(600, 400);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    QModelIndex row(const std::string& id) const { return list.fileModel()->indexForID(id); }
    QPoint centreOf(const std::string& id) const { return list.visualRect(row(id)).center(); }

    test::EnglishLocale english;
    FileTreeList list;
    Requests requests{list};
};

TEST_F(FileTreeListTest, ContextMenuOffersWhatAppliesToTheRows)
{
    const QString open = "Open in Chart", reveal = "Reveal in File Manager", copy = "Copy Path",
                  rescan = "Rescan Folder";
    const struct
    {
        IDs ids;
        QStringList items;
    } cases[] = {
        {{"/r/big.mov"}, {reveal, copy}},
        {{"/r/empty"}, {reveal, copy, rescan}},
        {{"/r/locked"}, {reveal, copy, rescan}},
        {{"/r/docs"}, {open, reveal, copy, rescan}},
        {{"/r"}, {open, reveal, copy, rescan}}, // the root's own id resolves to the root
        {{"/r/docs", "/r/big.mov", "/r/docs/sub/deep.png"}, {reveal, "Copy Paths"}},
        // Ids outside the tree are skipped; one that remains makes a single-item menu.
        {{"/r/nothing", "/r/docs/a.txt"}, {reveal, copy}},
    };
    for (const auto& c : cases) {
        const auto menu = list.contextMenuFor(c.ids);
        ASSERT_TRUE(menu) << c.items.join(", ").toStdString();
        EXPECT_EQ(actionTexts(*menu), c.items);
    }
    EXPECT_FALSE(list.contextMenuFor({"/elsewhere", "/r/nothing"}));
    EXPECT_FALSE(list.contextMenuFor({}));
}

TEST_F(FileTreeListTest, MenuActionsHandOverTheResolvedNodes)
{
    const auto trigger = [&](const IDs& ids, const QString& text) {
        const auto menu = list.contextMenuFor(ids);
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action->trigger();
        ADD_FAILURE() << "no " << text.toStdString();
    };
    trigger({"/r/docs"}, "Open in Chart");
    trigger({"/r/docs"}, "Rescan Folder");
    trigger({"/r/docs"}, "Copy Path");
    trigger({"/r/docs/sub/deep.png", "/r/big.mov"}, "Reveal in File Manager");
    trigger({"/r/docs/sub/deep.png", "/r/big.mov"}, "Copy Paths");

    EXPECT_EQ(requests.opened, std::vector<std::string>{"/r/docs"});
    EXPECT_EQ(requests.refreshed, std::vector<std::string>{"/r/docs"});
    using Lists = std::vector<std::vector<std::string>>;
    // In the set's order.
    EXPECT_EQ(requests.revealed, (Lists{{"/r/big.mov", "/r/docs/sub/deep.png"}}));
    EXPECT_EQ(requests.copied, (Lists{{"/r/docs"}, {"/r/big.mov", "/r/docs/sub/deep.png"}}));
}

// Right-clicking a row of the selection acts on the selection; another row acts on that row.
TEST_F(FileTreeListTest, RightClickChoosesTheRows)
{
    list.setSelectedIDs({"/r/big.mov", "/r/docs", "/r/many"});
    const auto menuAt = [&](const std::string& id) {
        QStringList shown;
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                shown = actionTexts(*menu);
                menu->close();
            }
        });
        const QPoint at = centreOf(id);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &event);
        return shown;
    };
    EXPECT_EQ(menuAt("/r/docs"), (QStringList{"Reveal in File Manager", "Copy Paths"}));
    EXPECT_EQ(menuAt("/r/empty"),
              (QStringList{"Reveal in File Manager", "Copy Path", "Rescan Folder"}));
}

TEST_F(FileTreeListTest, DoubleClickOpensFoldersWithChildrenAndRevealsTheRest)
{
    const auto doubleClick = [&](const std::string& id) {
        // The press and release that come before the second press of every double-click.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(id));
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centreOf(id));
    };
    doubleClick("/r/docs");
    doubleClick("/r/empty");
    doubleClick("/r/big.mov");
    EXPECT_EQ(requests.opened, std::vector<std::string>{"/r/docs"});
    using Lists = std::vector<std::vector<std::string>>;
    EXPECT_EQ(requests.revealed, (Lists{{"/r/empty"}, {"/r/big.mov"}}));
    // The folder opened in the chart; the list did not expand it as well.
    EXPECT_FALSE(list.isExpanded(row("/r/docs")));
}

// Return acts on the first selected id in the set's order.
TEST_F(FileTreeListTest, ReturnActsOnTheFirstSelectedID)
{
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Return); // nothing selected: nothing happens
    EXPECT_TRUE(requests.opened.empty());
    EXPECT_TRUE(requests.revealed.empty());

    list.setSelectedIDs({"/r/many", "/r/docs"});
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(requests.opened, std::vector<std::string>{"/r/docs"});

    list.setSelectedIDs({"/r/empty", "/r/locked"});
    QTest::keyClick(&list, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(requests.revealed, std::vector<std::vector<std::string>>{{"/r/empty"}});
}

TEST_F(FileTreeListTest, SelectionInBothDirections)
{
    const std::string deepID = "/r/docs/sub/deep.png";
    list.expand(row("/r/docs"));
    list.setSelectedIDs({"/r/many", deepID, "/r/nothing"});
    EXPECT_TRUE(requests.selections.empty());
    EXPECT_EQ(list.selectedIDs(), (IDs{"/r/many", deepID}));
    EXPECT_TRUE(list.selectionModel()->isRowSelected(row("/r/many").row(), {}));

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf("/r/big.mov"));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      centreOf("/r/docs/a.txt"));
    ASSERT_EQ(requests.selections.size(), 2u);
    EXPECT_EQ(requests.selections[0], IDs{"/r/big.mov"});
    EXPECT_EQ(requests.selections[1], (IDs{"/r/big.mov", "/r/docs/a.txt"}));

    list.setSelectedIDs({});
    EXPECT_TRUE(list.selectedIDs().empty());
    EXPECT_EQ(requests.selections.size(), 2u);
}

TEST_F(FileTreeListTest, SelectionKeepsNonUtf8IDs)
{
    const std::string id = "/q/caf\xe9";
    list.setRoot(FileNode::makeDirectory("/q", "q", {FileNode::makeFile(id, id.substr(3), 1)}));
    list.setSelectedIDs({id});
    EXPECT_EQ(list.selectedIDs(), IDs{id});
}

// A rescan grafts a new version of the tree: what was expanded and selected stays so where it
// still exists, nothing is announced, and the old tree can go at once (run under ASan).
TEST_F(FileTreeListTest, NewVersionOfTheTreeKeepsExpansionAndSelection)
{
    list.expand(row("/r/docs"));
    list.expand(row("/r/docs/sub"));
    list.expand(row("/r/many"));
    list.setSelectedIDs({"/r/docs/sub/deep.png", "/r/many/f3", "/r/big.mov"});
    requests.selections.clear();

    FileNodePtr old = list.root();
    auto sub =
        FileNode::makeDirectory("/r/docs/sub", "sub",
                                {FileNode::makeFile("/r/docs/sub/deep.png", "deep.png", 1'000'000),
                                 FileNode::makeFile("/r/docs/sub/new.txt", "new.txt", 5'000'000)});
    FileNodePtr next = removingIDs(replacingSubtree(old, sub), {"/r/many", "/r/big.mov"});
    old = nullptr;
    list.setRoot(next); // the fixture's tree is released here: the list held the last reference
    next = nullptr;

    EXPECT_TRUE(list.isExpanded(row("/r/docs")));
    EXPECT_TRUE(list.isExpanded(row("/r/docs/sub")));
    EXPECT_EQ(list.selectedIDs(), IDs{"/r/docs/sub/deep.png"});
    EXPECT_TRUE(requests.selections.empty());
    // docs grew past its sibling; its new child is listed first.
    EXPECT_EQ(list.fileModel()->data(list.fileModel()->index(0, 0)).toString(), "docs");
    EXPECT_EQ(row("/r/docs/sub/new.txt").row(), 0);
    // Painting reads only the new tree.
    EXPECT_FALSE(list.grab().isNull());

    // A folder that comes back later is not expanded again: its expansion went with it.
    list.setRoot(listFixture());
    EXPECT_TRUE(list.isExpanded(row("/r/docs/sub")));
    EXPECT_FALSE(list.isExpanded(row("/r/many")));
}

// A folder of millions of items shows its whole count, in this font and in a larger one.
TEST_F(FileTreeListTest, ItemsColumnHoldsACountOfMillions)
{
    for (const int pixelSize : {13, 20}) {
        QFont font = list.font();
        font.setPixelSize(pixelSize);
        list.setFont(font);
        const int needed = list.fontMetrics().horizontalAdvance(QLocale().toString(1'085'008));
        EXPECT_GT(list.header()->sectionSize(FileTreeModel::ItemsColumn), needed) << pixelSize;
    }
}

TEST_F(FileTreeListTest, TintsFollowThePalette)
{
    const QModelIndex docs = row("/r/docs");
    const QColor light = docs.data(FileTreeModel::TintRole).value<QColor>();
    QPalette dark = list.palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, Qt::white);
    list.setPalette(dark);
    EXPECT_EQ(list.fileModel()->appearance(), Appearance::Dark);
    EXPECT_EQ(docs.data(FileTreeModel::TintRole).value<QColor>(),
              chartColor(*findNode(list.root(), "/r/docs"), list.root(), Appearance::Dark));
    EXPECT_NE(docs.data(FileTreeModel::TintRole).value<QColor>(), light);
}

} // namespace
} // namespace quillmore
