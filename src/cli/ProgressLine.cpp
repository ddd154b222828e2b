/*
 * Joins the item count, the byte count and the current path into one line and fits it to `width`
 * by truncating in the middle. The path gets only the columns left after the counts and the
 * separators.
 */
#include "ProgressLine.h"

#include "Formatting.h"
#include "Utf8Text.h"

namespace quillmore::cli {

std::string progressLine(const ScanProgress& progress, size_t width)
{
    // The middle dot takes two UTF-8 bytes but one column, so widths are measured with
    // displayWidth, not size().
    constexpr std::string_view separator = " \xC2\xB7 ";
    std::string line = formatItemCount(progress.itemCount).toStdString();
    line += separator;
    line += formatByteCount(progress.byteCount).toStdString();
    if (progress.currentPath.empty())
        return middleTruncated(line, width);
    line += separator;
    const size_t used = displayWidth(line);
    // Below a few columns a path tells nothing; the counts matter more.
    if (used + 8 > width)
        return middleTruncated(line.substr(0, line.size() - separator.size()), width);
    line += middleTruncated(terminalSafe(progress.currentPath), width - used);
    return line;
}

} // namespace quillmore::cli
