/*
 * Checks progressLine, which renders a ScanProgress (item count, byte count, current path) as a
 * single terminal line. The line must never exceed the given width in display cells. When there is
 * room, it must start with the formatted counts and keep both ends of a shortened path. Characters
 * that could break the line must be shown as text.
 */
#include "ProgressLine.h"

#include "Formatting.h"
#include "Utf8Text.h"

#include <gtest/gtest.h>

using namespace quillmore;
using namespace quillmore::cli;

namespace {

TEST(ProgressLine, FitsTheWidthAndKeepsBothEndsOfThePath)
{
    const ScanProgress progress{
        123'456, 7'890'000'000,
        "/home/ann/projects/website/node_modules/some-package/dist/index.js"};
    const std::string counts = formatItemCount(123'456).toStdString() + " \xC2\xB7 " +
                               formatByteCount(7'890'000'000).toStdString();
    for (size_t width : {10u, 30u, 50u, 79u, 200u}) {
        const std::string line = progressLine(progress, width);
        EXPECT_LE(displayWidth(line), width) << line;
        // The prefix and suffix checks apply only when the counts plus 20 cells fit. Narrower
        // widths only need to stay within bounds.
        if (displayWidth(counts) + 20 <= width) {
            EXPECT_TRUE(line.starts_with(counts + " \xC2\xB7 /home")) << line;
            EXPECT_TRUE(line.ends_with(".js")) << line;
        }
    }
    // At width 200 the whole path fits, so it must appear unshortened after a space.
    EXPECT_TRUE(progressLine(progress, 200).ends_with(" " + progress.currentPath));
}

TEST(ProgressLine, PathCannotBreakTheLine)
{
    const ScanProgress progress{1, 1, "/tmp/evil\n\x1b[2J\xFF"};
    const std::string line = progressLine(progress, 200);
    // The newline and escape byte become visible backslash text, and the invalid byte becomes a
    // replacement character. This keeps the progress on one line and sends no control sequence to
    // the terminal.
    EXPECT_TRUE(line.ends_with("/tmp/evil\\n\\x1b[2J\xEF\xBF\xBD")) << line;
}

} // namespace
