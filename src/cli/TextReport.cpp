/*
 * Formats the plain-text report: a header line with the root's name, size and item count, then one
 * row for each of the first `top` children. Each row has a right-aligned size column, a
 * right-aligned share column and the name. The rows are built in two passes: the first formats
 * every size and share and records the widest of each, and the second pads to those widths.
 */
#include "TextReport.h"

#include "Formatting.h"
#include "Utf8Text.h"

#include <QString>
#include <algorithm>
#include <vector>

namespace quillmore::cli {

namespace {

constexpr std::string_view separator = " \xC2\xB7 "; // " · "
constexpr std::string_view columnGap = "  ";

// Pads on the left by display columns, not bytes. Text that is already as wide as `width`, or
// wider, is returned unchanged.
std::string padded(const std::string& text, size_t width)
{
    const size_t used = displayWidth(text);
    return used >= width ? text : std::string(width - used, ' ') + text;
}

} // namespace

std::string textReport(const FileNode& root, int top)
{
    std::string out = terminalSafe(root.name());
    out += separator;
    out += formatByteCount(root.size()).toStdString();
    out += separator;
    out += formatItemCount(root.itemCount()).toStdString();
    out += '\n';

    const auto children = root.children();
    const size_t count = std::min(children.size(), static_cast<size_t>(std::max(top, 0)));
    struct Row
    {
        std::string size;
        std::string share;
    };
    std::vector<Row> rows;
    rows.reserve(count);
    size_t sizeWidth = 0;
    size_t shareWidth = 0;
    for (size_t i = 0; i < count; ++i) {
        const FileNode& child = *children[i];
        // A root of size zero gives every child a share of 0 instead of dividing by zero.
        const double fraction =
            root.size() < 1 ? 0.0
                            : static_cast<double>(child.size()) / static_cast<double>(root.size());
        Row row{formatByteCount(child.size()).toStdString(), formatShare(fraction).toStdString()};
        sizeWidth = std::max(sizeWidth, displayWidth(row.size));
        shareWidth = std::max(shareWidth, displayWidth(row.share));
        rows.push_back(std::move(row));
    }
    for (size_t i = 0; i < count; ++i) {
        out += columnGap;
        out += padded(rows[i].size, sizeWidth);
        out += columnGap;
        out += padded(rows[i].share, shareWidth);
        out += columnGap;
        // Names go through terminalSafe before reaching the terminal, as the root's name in the
        // header does.
        out += terminalSafe(children[i]->name());
        out += '\n';
    }
    return out;
}

} // namespace quillmore::cli
