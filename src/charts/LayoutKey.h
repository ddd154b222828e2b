// What a chart view compares to decide whether its cached layout is still valid.
//
// A layout depends on the shown folder and the chart's size only. The folder is recognised by
// its id, size and item count rather than by node identity, so that a rescan that changes
// nothing, or a renamed root, keeps the layout the view already has.
#pragma once

#include <QSizeF>
#include <cstdint>
#include <string>

namespace quillmore {

class FileNode;

struct LayoutKey
{
    std::string rootID;
    int64_t rootSize = 0;
    int64_t itemCount = 0;
    QSizeF size;

    static LayoutKey of(const FileNode& root, QSizeF size);

    // Exact comparison of the size: QSizeF's own operator== is fuzzy, and a resize by a tiny
    // fraction of a point must still give a new layout.
    friend bool operator==(const LayoutKey& a, const LayoutKey& b) noexcept
    {
        return a.rootID == b.rootID && a.rootSize == b.rootSize && a.itemCount == b.itemCount &&
               a.size.width() == b.size.width() && a.size.height() == b.size.height();
    }
};

} // namespace quillmore
