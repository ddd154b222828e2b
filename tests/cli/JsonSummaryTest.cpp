/*
 * Checks jsonSummary on trees built with the testing helpers folder, file and build. The output
 * must parse as one JSON object with the root's path, name, size, item count, denied-folder count
 * and the seconds passed in. It must also hold a children array cut to the given limit, largest
 * first. It also checks deniedFolderCount, that sizes above the range a double holds exactly stay
 * exact, and that invalid UTF-8 in names and paths comes out as replacement characters.
 */
#include "JsonSummary.h"

#include "Trees.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace quillmore;
using namespace quillmore::cli;
using namespace quillmore::cli::testing;

namespace {

// Parse failures are recorded with EXPECT, not ASSERT, so the caller still gets an object,
// possibly empty, and its own checks report what differs.
QJsonObject parsed(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_TRUE(document.isObject());
    return document.object();
}

TEST(JsonSummary, DescribesTheRootAndItsLargestChildren)
{
    // Expected totals: size 7615 = 10 + 7000 + 5 + 600. itemCount 5 counts every item below the
    // root: small, big, x, y and middle.
    const FileNodePtr root = build(folder("data",
                                          {
                                              file("small", 10),
                                              folder("big", {file("x", 7000), file("y", 5)}),
                                              file("middle", 600),
                                          }),
                                   "/mnt/data");
    const QJsonObject summary = parsed(jsonSummary(*root, 2, 1.25));
    EXPECT_EQ(summary["path"].toString(), "/mnt/data");
    EXPECT_EQ(summary["name"].toString(), "data");
    EXPECT_EQ(summary["size"].toInteger(), 7615);
    EXPECT_EQ(summary["itemCount"].toInteger(), 5);
    EXPECT_EQ(summary["deniedFolders"].toInteger(), 0);
    EXPECT_DOUBLE_EQ(summary["seconds"].toDouble(), 1.25);

    // With a limit of 2, only the two largest children appear, in falling size. First comes big at
    // 7005 (7000 + 5) holding 2 items, then middle at 600. small at 10 is dropped, and files
    // report an itemCount of 0.
    const QJsonArray children = summary["children"].toArray();
    ASSERT_EQ(children.size(), 2);
    struct Expected
    {
        const char* name;
        qint64 size;
        qint64 itemCount;
        bool isDirectory;
    };
    const Expected expected[] = {{"big", 7005, 2, true}, {"middle", 600, 0, false}};
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QJsonObject child = children[i].toObject();
        EXPECT_EQ(child["name"].toString().toStdString(), expected[i].name);
        EXPECT_EQ(child["size"].toInteger(), expected[i].size);
        EXPECT_EQ(child["itemCount"].toInteger(), expected[i].itemCount);
        EXPECT_EQ(child["isDirectory"].toBool(), expected[i].isDirectory);
    }
}

TEST(JsonSummary, CountsDeniedFoldersAtEveryDepthAndKeepsLargeSizesExact)
{
    // Any route through a double would round this size, so the equality at the end shows the
    // writer emits the exact 64-bit integer.
    constexpr int64_t huge = (int64_t(1) << 53) + 1; // not representable as a double
    const Item tree = folder(
        "top",
        {
            folder("locked", {}, true),
            folder("open", {folder("deep", {folder("inner", {}, true)}, true), file("big", huge)}),
        },
        true);
    const FileNodePtr root = build(tree, "/top");
    // The trailing true marks a folder as denied. Counting must reach inner, which sits inside
    // deep inside open, itself not denied.
    EXPECT_EQ(deniedFolderCount(*root), 4); // top, locked, deep, inner
    const QJsonObject summary = parsed(jsonSummary(*root, 10, 0));
    EXPECT_EQ(summary["deniedFolders"].toInteger(), 4);
    EXPECT_EQ(summary["size"].toInteger(), huge);
}

TEST(JsonSummary, InvalidUtf8BecomesReplacementCharacters)
{
    // The quote and newline in the child name must round-trip through normal JSON escaping. The
    // invalid bytes become replacement characters: one for the byte after r, two for the pair in
    // the file name.
    const FileNodePtr root = build(folder("r\xFF", {file("a\xC0\xAF\"\n", 1)}), "/x/r\xFF");
    const QByteArray json = jsonSummary(*root, 10, 0);
    const QJsonObject summary = parsed(json);
    EXPECT_EQ(summary["path"].toString(), QString::fromUtf8("/x/r\uFFFD"));
    EXPECT_EQ(summary["name"].toString(), QString::fromUtf8("r\uFFFD"));
    EXPECT_EQ(summary["children"].toArray()[0].toObject()["name"].toString(),
              QString::fromUtf8("a\uFFFD\uFFFD\"\n"));
}

} // namespace
