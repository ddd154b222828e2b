/*
 * Builds a chart's layout cache key from its root's id and totals and the chart's size.
 */
#include "LayoutKey.h"

#include "FileNode.h"

namespace quillmore {

LayoutKey LayoutKey::of(const FileNode& root, QSizeF size)
{
    return LayoutKey{root.id(), root.size(), root.itemCount(), size};
}

} // namespace quillmore
