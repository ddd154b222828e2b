/*
 * Checks the plain-text report of a scanned tree: a headline with the root's name, total size and
 * item count, then one line per largest child with size, share and name in aligned columns. Each
 * test builds a FileNode tree from an Item description with build, renders it with textReport
 * limited to a number of children, and splits the output with linesOf, which also checks that the
 * output ends with a newline. Expected numbers come from the same formatting helpers the report
 * uses. The tests therefore check the layout and the choice of children, not number formatting.
 */
#include "TextReport.h"

#include "Formatting.h"
#include "TextLines.h"
#include "Trees.h"
#include "Utf8Text.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace quillmore;
using namespace quillmore::cli;
using namespace quillmore::cli::testing;

namespace {

// Column (in characters) where the name begins: after the size, the share and two spaces.
size_t nameColumn(const std::string& line, const std::string& name)
{
    // The name must be the last part of the line. The text before it is measured with
    // displayWidth, so the column is compared in displayed characters rather than bytes, and
    // multibyte sizes or shares do not shift it.
    EXPECT_TRUE(line.ends_with(name)) << line;
    return displayWidth(line.substr(0, line.size() - name.size()));
}

// The total is 3,000,000 + 2,000,000 + 45,000,000 + 900 = 50,000,900 bytes, the figure the
// headline shows and the shares divide by. The five items are a.jpg, b.jpg, raw, c.raw and
// notes.txt, so nested entries are counted.
const Item photos = folder("photos", {
                                         file("a.jpg", 3'000'000),
                                         file("b.jpg", 2'000'000),
                                         folder("raw", {file("c.raw", 45'000'000)}),
                                         file("notes.txt", 900),
                                     });

TEST(TextReport, HeadlineThenLargestChildrenInAlignedColumns)
{
    // The id passed to build is the full path, but the headline shows only the item's name.
    const FileNodePtr root = build(photos, "/home/ann/photos");
    const std::vector<std::string> lines = linesOf(textReport(*root, 10));
    // One headline plus the four direct children; the nested c.raw gets no line of its own.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "photos \xC2\xB7 " + utf8(formatByteCount(50'000'900)) + " \xC2\xB7 " +
                            utf8(formatItemCount(5)));

    // The children are in descending size order; raw's size comes only from its child c.raw.
    const std::pair<std::string, int64_t> expected[] = {
        {"raw", 45'000'000}, {"a.jpg", 3'000'000}, {"b.jpg", 2'000'000}, {"notes.txt", 900}};
    // Unset until the first line, so value_or makes the first comparison pass and fixes the column
    // for the lines after it.
    std::optional<size_t> column;
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& [name, size] = expected[i];
        const std::string& line = lines[i + 1];
        EXPECT_NE(line.find(utf8(formatByteCount(size))), std::string::npos) << line;
        // For raw, the share is 45,000,000 / 50,000,900, a little under 0.9.
        EXPECT_NE(line.find(utf8(formatShare(size / 50'000'900.0))), std::string::npos) << line;
        const size_t nameStart = nameColumn(line, name);
        EXPECT_EQ(nameStart, column.value_or(nameStart)) << "names are not aligned: " << line;
        column = nameStart;
        // Sizes and shares are right-aligned: the share ends two columns before the name.
        const std::string share = utf8(formatShare(size / 50'000'900.0));
        EXPECT_EQ(line.substr(0, line.size() - name.size()).ends_with(share + "  "), true) << line;
    }
}

TEST(TextReport, ShowsAtMostTopChildren)
{
    const FileNodePtr root = build(photos, "/home/ann/photos");
    // Each pair is a top value and the expected line count. 0 gives the headline alone, 2 gives
    // the headline plus two lines, and 100 is capped by the four children that exist.
    const std::pair<int, size_t> cases[] = {{0, 1}, {2, 3}, {4, 5}, {100, 5}};
    for (const auto& [top, lineCount] : cases)
        EXPECT_EQ(linesOf(textReport(*root, top)).size(), lineCount) << "top " << top;
}

TEST(TextReport, EmptyRootHasZeroShares)
{
    // All sizes are zero, so a share would divide by a zero total; each child line must show
    // formatShare(0) instead.
    const FileNodePtr root = build(folder("empty", {file("a", 0), file("b", 0)}), "/tmp/empty");
    const std::vector<std::string> lines = linesOf(textReport(*root, 10));
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 1; i < 3; ++i)
        EXPECT_NE(lines[i].find(utf8(formatShare(0))), std::string::npos) << lines[i];
}

TEST(TextReport, NamesKeepEachChildOnOneLine)
{
    // The root and child names carry an invalid byte, a newline and a tab; none of these may break
    // a child onto a second line.
    const FileNodePtr root =
        build(folder("od\xFF"
                     "d\n",
                     {file("two\nlines", 20), file("tab\there", 10), file("bad\xFE\xFF", 5)}),
              "/srv/odd");
    const std::vector<std::string> lines = linesOf(textReport(*root, 10));
    ASSERT_EQ(lines.size(), 4u);
    // In the headline the invalid byte becomes the replacement sequence and the newline becomes a
    // backslash followed by n.
    EXPECT_TRUE(lines[0].starts_with("od\xEF\xBF\xBD"
                                     "d\\n \xC2\xB7 "))
        << lines[0];
    EXPECT_TRUE(lines[1].ends_with("  two\\nlines")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with("  tab\\there")) << lines[2];
    EXPECT_TRUE(lines[3].ends_with("  bad\xEF\xBF\xBD\xEF\xBF\xBD")) << lines[3];
}

} // namespace
