/*
 * Checks writeNcduExport, which streams a FileNode tree to a FILE* as a JSON array of two numbers,
 * a header object and the root item. The tests capture the output in memory and parse it with
 * QJsonDocument. They turn the root item back into a testing Item and compare it with describe()
 * of the built tree. Other checks look at the raw text for exact name bytes and escapes. The rest
 * cover a file root wrapped in its parent folder, output larger than the writer's buffer, and a
 * failed write reported as false with errno set.
 */
#include "NcduExport.h"

#include "Trees.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace quillmore;
using namespace quillmore::cli;
using namespace quillmore::cli::testing;

namespace {

// A fixed version and timestamp let the header be compared exactly.
const NcduMetadata metadata{"9.8.7", 1'700'000'000};

std::string exported(const FileNode& root)
{
    char* data = nullptr;
    size_t size = 0;
    // open_memstream grows its own buffer. data and size are final only after fclose, so the
    // string is built after closing and the buffer is released with free.
    std::FILE* out = open_memstream(&data, &size);
    EXPECT_TRUE(writeNcduExport(out, root, metadata));
    std::fclose(out);
    std::string text(data, size);
    std::free(data);
    return text;
}

// An export item back as a tree item: arrays are folders (info object first), objects files.
Item fromExport(const QJsonValue& value)
{
    // In the export, files are objects carrying only name and dsize. An asize key would be a size
    // the tree never measured.
    if (value.isObject()) {
        const QJsonObject info = value.toObject();
        EXPECT_FALSE(info.contains("asize")) << "the tree knows no apparent sizes";
        return file(info["name"].toString().toStdString(), info["dsize"].toInteger());
    }
    const QJsonArray array = value.toArray();
    // A folder array always starts with its info object, so an empty array cannot be a valid
    // folder.
    EXPECT_FALSE(array.isEmpty());
    const QJsonObject info = array.first().toObject();
    Item item = folder(info["name"].toString().toStdString(), {}, info["read_error"].toBool());
    EXPECT_FALSE(info.contains("dsize")) << "folders hold nothing beyond their children here";
    // Children follow the info object from index 1 on, and each is decoded recursively, folders as
    // arrays and files as objects.
    for (qsizetype i = 1; i < array.size(); ++i)
        item.children.push_back(fromExport(array[i]));
    return item;
}

// The root item of an export, after checking the header.
Item rootOfExport(const std::string& text)
{
    // The export must finish with the root's closing bracket followed by a newline.
    EXPECT_TRUE(text.ends_with("]\n"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(text.data(), static_cast<qsizetype>(text.size())), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray top = document.array();
    // Exactly four elements: the numbers 1 and 2, the header object and the root item.
    EXPECT_EQ(top.size(), 4);
    EXPECT_EQ(top[0].toInteger(), 1);
    EXPECT_EQ(top[1].toInteger(), 2);
    const QJsonObject header = top[2].toObject();
    EXPECT_EQ(header["progname"].toString(), "quillmore");
    EXPECT_EQ(header["progver"].toString(), "9.8.7");
    EXPECT_EQ(header["timestamp"].toInteger(), 1'700'000'000);
    EXPECT_TRUE(top[3].isArray()) << "the top-level item must be a folder";
    return fromExport(top[3]);
}

TEST(NcduExport, WritesTheWholeTreeWithNestingAndReadErrors)
{
    // The names hold quotes, a backslash, a newline, a tab, control bytes and non-ASCII bytes, so
    // escaping is exercised. private is marked unreadable and must come back with read_error.
    // empty must come back as a folder with only its info object.
    const Item tree = folder("proj", {
                                         file("readme \"quoted\" back\\slash", 4096),
                                         folder("src",
                                                {
                                                    file("main.c", 8192),
                                                    folder("gen", {file("a\nb\tc", 12288)}),
                                                    folder("private", {}, true),
                                                }),
                                         folder("empty", {}),
                                         file("ctl\x01\x1f\x7f", 512),
                                         file("caf\xC3\xA9", 0),
                                     });
    const FileNodePtr root = build(tree, "/home/ann/proj");
    Item expected = describe(*root);
    // describe names the root by its plain name, but the export names it by the full scan path, so
    // the expectation is adjusted to match.
    expected.name = "/home/ann/proj"; // the root carries its full path
    EXPECT_EQ(rootOfExport(exported(*root)), expected);
}

TEST(NcduExport, NamesKeepTheirExactBytes)
{
    const FileNodePtr root =
        build(folder("raw\xFF", {file("\xFE\xFF.bin", 4096), file("q\"\\\n\x01\x7f", 1)}),
              "/data/raw\xFF");
    const std::string text = exported(*root);
    EXPECT_NE(text.find("[{\"name\":\"/data/raw\xFF\"}"), std::string::npos) << text;
    EXPECT_NE(text.find("{\"name\":\"\xFE\xFF.bin\",\"dsize\":4096}"), std::string::npos) << text;
    EXPECT_NE(text.find("{\"name\":\"q\\\"\\\\\\n\\u0001\\u007f\",\"dsize\":1}"), std::string::npos)
        << text;
}

TEST(NcduExport, FileRootIsWrittenInsideItsParentFolder)
{
    const FileNodePtr root = FileNode::makeFile("/srv/images/disk.img", "disk.img", 1 << 20);
    // A file root has no folder entry of its own. The export wraps it in a folder named after the
    // parent directory in the file's path.
    EXPECT_EQ(rootOfExport(exported(*root)), folder("/srv/images", {file("disk.img", 1 << 20)}));
}

TEST(NcduExport, StreamsTreesLargerThanItsBuffer)
{
    std::vector<Item> files;
    // 40,000 entries of roughly 60 bytes each push the output past the 2 MiB checked below.
    for (int i = 0; i < 40'000; ++i)
        files.push_back(file("file-with-a-longish-name-" + std::to_string(i), 4096 + i));
    const FileNodePtr root = build(folder("many", {folder("inner", std::move(files))}), "/many");
    const std::string text = exported(*root);
    ASSERT_GT(text.size(), size_t(2) << 20);
    const Item item = rootOfExport(text);
    ASSERT_EQ(item.children.size(), 1u);
    const std::vector<Item>& children = item.children[0].children;
    ASSERT_EQ(children.size(), 40'000u);
    // For this tree the export lists the children in reverse order of insertion: file 39999 first,
    // file 0 last.
    EXPECT_EQ(children.front(), file("file-with-a-longish-name-39999", 4096 + 39'999));
    EXPECT_EQ(children.back(), file("file-with-a-longish-name-0", 4096));
}

TEST(NcduExport, ReportsAFailedWrite)
{
    // Every write to /dev/full fails with ENOSPC. The writer must return false and leave that
    // errno. The test is skipped where the device does not exist.
    std::FILE* full = std::fopen("/dev/full", "w");
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    const FileNodePtr root = build(folder("d", {file("f", 1)}), "/d");
    // errno is cleared first, so an ENOSPC seen afterwards comes from this call.
    errno = 0;
    EXPECT_FALSE(writeNcduExport(full, *root, metadata));
    EXPECT_EQ(errno, ENOSPC);
    std::fclose(full);
}

} // namespace
