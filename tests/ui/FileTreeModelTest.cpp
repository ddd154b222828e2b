// The file list's rows over a tree: order, the texts and roles of the four columns, disclosure,
// the branch colours, and that the model stays consistent as the view walks it.
#include "FileTreeModel.h"

#include "ChartColors.h"
#include "FileTreeListTestTrees.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <gtest/gtest.h>

namespace quillmore {
namespace {

using test::listFixture;

QString text(const FileTreeModel& model, const QModelIndex& row, int column)
{
    return model.data(row.siblingAtColumn(column)).toString();
}

TEST(FileTreeModel, TopLevelRowsInTreeOrderWithTheirColumns)
{
    test::EnglishLocale english;
    FileTreeModel model;
    model.setRoot(listFixture());

    const struct
    {
        QString name, share, size, items;
        bool expandable;
        QString symbol;
        bool denied;
    } rows[] = {
        {"big.mov", "58.8%", "6 MB", "\u2014", false, "film", false},
        {"docs", "29.4%", "3 MB", "3", true, "folder.fill", false},
        {"many", "11.8%", "1.2 MB", "1,200", true, "folder.fill", false},
        {"empty", "0.0%", "Zero KB", "0", false, "folder.fill", false},
        {"locked", "0.0%", "Zero KB", "0", false, "folder.badge.questionmark", true},
    };
    ASSERT_EQ(model.rowCount(), int(std::size(rows)));
    EXPECT_EQ(model.columnCount(), 4);
    for (int i = 0; i < model.rowCount(); ++i) {
        const QModelIndex row = model.index(i, 0);
        const auto& expected = rows[i];
        SCOPED_TRACE(expected.name.toStdString());
        EXPECT_EQ(text(model, row, FileTreeModel::NameColumn), expected.name);
        EXPECT_EQ(text(model, row, FileTreeModel::ShareColumn), expected.share);
        EXPECT_EQ(text(model, row, FileTreeModel::SizeColumn), expected.size);
        EXPECT_EQ(text(model, row, FileTreeModel::ItemsColumn), expected.items);
        EXPECT_EQ(model.hasChildren(row), expected.expandable);
        EXPECT_EQ(model.data(row, FileTreeModel::SymbolRole).toString(), expected.symbol);
        EXPECT_EQ(model.data(row, FileTreeModel::AccessDeniedRole).toBool(), expected.denied);
        EXPECT_EQ(model.data(row, Qt::ToolTipRole).toString(),
                  expected.denied ? QString("Quillmore wasn’t allowed to read this folder.")
                                  : QString());
    }
    const QModelIndex docs = model.index(1, 0);
    ASSERT_EQ(model.rowCount(docs), 2);
    EXPECT_EQ(text(model, model.index(0, 0, docs), 0), "a.txt");
    EXPECT_EQ(text(model, model.index(1, 0, docs), 0), "sub");
    EXPECT_EQ(model.rowCount(model.index(2, 0)), 1200);
    // Only the first column carries children.
    EXPECT_FALSE(model.hasChildren(docs.siblingAtColumn(FileTreeModel::SizeColumn)));
    EXPECT_EQ(model.rowCount(docs.siblingAtColumn(FileTreeModel::SizeColumn)), 0);

    const QStringList headers = {"Name", "Share", "Size", "Items"};
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), headers[column]);
}

// Names and ids are bytes: a name that is not UTF-8 still shows, and its id comes back whole.
TEST(FileTreeModel, NonUtf8NameKeepsItsBytes)
{
    const std::string id = "/r/bad\xff\xfe.txt";
    FileTreeModel model;
    model.setRoot(FileNode::makeDirectory("/r", "r", {FileNode::makeFile(id, id.substr(3), 5)}));
    const QModelIndex row = model.index(0, 0);
    EXPECT_EQ(model.data(row, FileTreeModel::IDRole).toByteArray().toStdString(), id);
    const QString name = model.data(row).toString();
    EXPECT_TRUE(name.startsWith("bad"));
    EXPECT_EQ(name.size(), 9); // one visible character for each of the two stray bytes
    EXPECT_EQ(model.indexForID(id), row);
}

// The tint of a row is the colour its node has in a chart of the root, in both appearances,
// however deep the row and whichever way the view reached it.
TEST(FileTreeModel, TintIsTheChartColour)
{
    const FileNodePtr root = listFixture();
    FileTreeModel model;
    model.setRoot(root);
    const char* ids[] = {"/r/big.mov",    "/r/docs",    "/r/docs/sub/deep.png",
                         "/r/docs/a.txt", "/r/many/f7", "/r/empty"};
    for (Appearance appearance : {Appearance::Light, Appearance::Dark}) {
        model.setAppearance(appearance);
        for (const char* id : ids) {
            const QModelIndex row = model.indexForID(id);
            ASSERT_TRUE(row.isValid()) << id;
            EXPECT_EQ(model.data(row, FileTreeModel::TintRole).value<QColor>(),
                      chartColor(*findNode(root, id), root, appearance))
                << id;
        }
    }
    // Reached through index() from the top instead of by id.
    const QModelIndex sub = model.index(1, 0, model.index(1, 0));
    EXPECT_EQ(model.data(model.index(0, 0, sub), FileTreeModel::TintRole).value<QColor>(),
              chartColor(*findNode(root, "/r/docs/sub/deep.png"), root, Appearance::Dark));
}

TEST(FileTreeModel, EmptyRootGivesZeroShares)
{
    test::EnglishLocale english;
    FileTreeModel model;
    model.setRoot(FileNode::makeDirectory(
        "/z", "z", {FileNode::makeFile("/z/a", "a", 0), FileNode::makeDirectory("/z/b", "b", {})}));
    for (int i = 0; i < model.rowCount(); ++i) {
        const QModelIndex row = model.index(i, 0);
        EXPECT_EQ(model.data(row, FileTreeModel::FractionRole).toDouble(), 0.0);
        EXPECT_EQ(text(model, row, FileTreeModel::ShareColumn), "0.0%");
    }
}

TEST(FileTreeModel, IndexForIDFindsNestedRowsAndNothingElse)
{
    FileTreeModel model;
    EXPECT_FALSE(model.indexForID("/r/docs").isValid()); // no root yet
    model.setRoot(listFixture());
    const QModelIndex deep = model.indexForID("/r/docs/sub/deep.png");
    ASSERT_TRUE(deep.isValid());
    EXPECT_EQ(deep.row(), 0);
    EXPECT_EQ(model.parent(deep), model.indexForID("/r/docs/sub"));
    EXPECT_EQ(model.parent(model.parent(deep)), model.index(1, 0));
    EXPECT_FALSE(model.parent(model.index(1, 0)).isValid());
    for (const char* id : {"/r", "/r/docs/nothing", "/elsewhere", "/r/doc"})
        EXPECT_FALSE(model.indexForID(id).isValid()) << id;
}

// Qt's own checker walks the whole model (parents, row counts, data of every role) after each
// change and aborts on any inconsistency.
TEST(FileTreeModel, PassesTheItemModelChecks)
{
    FileTreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRoot(listFixture());
    model.setAppearance(Appearance::Dark);
    model.setRoot(FileNode::makeDirectory("/s", "s", {FileNode::makeFile("/s/x", "x", 1)}));
    model.setRoot(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(FileTreeModel, SameRootDoesNotReset)
{
    const FileNodePtr root = listFixture();
    FileTreeModel model;
    model.setRoot(root);
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    model.setRoot(root);
    EXPECT_EQ(resets, 0);
    model.setRoot(listFixture()); // equal, but another object
    EXPECT_EQ(resets, 1);
}

} // namespace
} // namespace quillmore
