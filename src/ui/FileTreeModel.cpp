/*
 * Serves a Qt item model over a FileNode tree without building any rows: an index stores the node
 * whose child it is, and its row picks that child. index() records a Placement for a parent node
 * the first time the view asks for rows beneath it, and parent() and tint() read those records
 * back. setRoot clears every record inside a model reset, so no record outlives the tree it points
 * into. Display text, alignment, tooltips and the custom roles all come from the node that nodeAt
 * reaches through an index.
 */
#include "FileTreeModel.h"

#include "FileKindSymbols.h"
#include "Formatting.h"
#include "PathText.h"

#include <QLocale>
#include <algorithm>

namespace quillmore {

FileTreeModel::FileTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

FileTreeModel::~FileTreeModel() = default;

void FileTreeModel::setRoot(FileNodePtr root)
{
    // The same pointer returns before any reset, so views keep their expansion, selection and
    // scroll position.
    if (root == m_root)
        return;
    beginResetModel();
    // The old tree stays alive until the views have dropped every index into it.
    const FileNodePtr previous = std::exchange(m_root, std::move(root));
    // Every Placement key and parent pointer points into the old tree; clearing inside the reset
    // means no lookup can match a node of the new tree that happens to reuse an old address.
    m_placements.clear();
    endResetModel();
}

void FileTreeModel::setAppearance(Appearance appearance)
{
    // An unchanged appearance emits nothing.
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    // Only the top-level range is announced; with no root or no children the count is 0, and the
    // guard avoids building an index for row -1.
    const int rows = rowCount();
    // Views repaint everything they show for one dataChanged, nested rows included.
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, ColumnCount - 1), {TintRole});
}

const FileNode* FileTreeModel::parentNodeOf(const QModelIndex& index) const
{
    // Indexes of other models are rejected, so their internal pointers are never cast to FileNode.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<const FileNode*>(index.internalPointer());
}

const FileNode* FileTreeModel::nodeAt(const QModelIndex& index) const
{
    const FileNode* parent = parentNodeOf(index);
    if (!parent)
        return nullptr;
    const auto children = parent->children();
    // A row past the end of the children gives null rather than reading out of range.
    return size_t(index.row()) < children.size() ? children[size_t(index.row())].get() : nullptr;
}

const FileNode* FileTreeModel::nodeOrRoot(const QModelIndex& index) const
{
    // An invalid index stands for the root, which is how top-level queries reach m_root; with no
    // root this is null.
    return index.isValid() ? nodeAt(index) : m_root.get();
}

void FileTreeModel::placeParent(const QModelIndex& index) const
{
    const FileNode* node = nodeAt(index);
    // The first record for a node is kept; asking for the same rows again does not rewrite it.
    if (m_placements.contains(node))
        return;
    const FileNode* parent = parentNodeOf(index);
    if (parent == m_root.get()) {
        m_placements.insert(node, Placement{parent, index.row(), 0, index.row()});
        return;
    }
    // The parent's record exists because the view got this index from index() with the parent's
    // own index, which placed the parent first. Example: top-level row 3 is recorded as {root, 3,
    // 0, 3}; its child at row 5 becomes {that node, 5, 1, 3}, inheriting branch 3.
    const Placement above = m_placements.value(parent);
    m_placements.insert(node, Placement{parent, index.row(), above.depth + 1, above.branch});
}

QModelIndex FileTreeModel::indexForID(std::string_view id) const
{
    if (!m_root)
        return {};
    // The path's first node is looked up among the root's children, and an empty path (the root's
    // own id) gives an invalid index.
    const auto path = pathTo(m_root, id);
    if (!path || path->empty())
        return {};
    QModelIndex found;
    const FileNode* parent = m_root.get();
    for (const FileNodePtr& node : *path) {
        const auto children = parent->children();
        const auto at = std::find(children.begin(), children.end(), node);
        if (at == children.end())
            return {};
        // Building through index() also places each ancestor. Example: a path [A, B] with A at row
        // 2 and B at row 0 of A gives index(0, 0, index(2, 0)).
        found = index(int(at - children.begin()), NameColumn, found);
        parent = node.get();
    }
    return found;
}

QModelIndex FileTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= ColumnCount || row < 0)
        return {};
    if (parent.isValid() && parent.column() != NameColumn)
        return {};
    const FileNode* parentNode = nodeOrRoot(parent);
    if (!parentNode || size_t(row) >= parentNode->children().size())
        return {};
    // Top-level rows need no record: parent() and tint() recognise the root pointer directly.
    if (parent.isValid())
        placeParent(parent);
    // The internal pointer is the parent node, not the child, so handing out a row allocates
    // nothing.
    return createIndex(row, column, parentNode);
}

QModelIndex FileTreeModel::parent(const QModelIndex& child) const
{
    const FileNode* parentNode = parentNodeOf(child);
    if (!parentNode || parentNode == m_root.get())
        return {};
    // The parent node's record gives its own parent and row; the returned index is always in the
    // name column.
    const Placement placement = m_placements.value(parentNode);
    return createIndex(placement.row, NameColumn, placement.parent);
}

int FileTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != NameColumn)
        return 0;
    const FileNode* node = nodeOrRoot(parent);
    return node ? int(node->children().size()) : 0;
}

int FileTreeModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

bool FileTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != NameColumn)
        return false;
    const FileNode* node = nodeOrRoot(parent);
    // The expander follows nonEmptyChildren rather than the child count.
    return node && nonEmptyChildren(*node).has_value();
}

QColor FileTreeModel::tint(const QModelIndex& index, const FileNode& node) const
{
    // The same colour as chartColor(node, root), read from the placements instead of walking the
    // root's children: the top-level ancestor's row is the colour index, and the depth the shade.
    const FileNode* parent = parentNodeOf(index);
    if (parent == m_root.get())
        return paletteColor(index.row(), 0, node.isDirectory(), m_appearance);
    const Placement above = m_placements.value(parent);
    // Example: a grandchild of top-level row 3 has a parent recorded as {…, depth 1, branch 3}, so
    // it gets colour index 3 at shade 2.
    return paletteColor(above.branch, above.depth + 1, node.isDirectory(), m_appearance);
}

double FileTreeModel::fraction(const FileNode& node) const
{
    const int64_t total = m_root ? m_root->size() : 0;
    // Example: a node of 250 bytes under a root of 1000 gives 0.25; a root size of 0 or below
    // gives 0 instead of dividing by it.
    return total > 0 ? double(node.size()) / double(total) : 0.0;
}

QVariant FileTreeModel::displayText(const FileNode& node, int column) const
{
    switch (column) {
    case NameColumn:
        return pathText(std::string(node.name()));
    case ShareColumn:
        return formatShare(fraction(node));
    case SizeColumn:
        return formatByteCount(node.size());
    case ItemsColumn:
        // Files show an em dash in the Items column instead of a count.
        if (node.isDirectory())
            return QLocale().toString(qlonglong(node.itemCount()));
        return QStringLiteral("\u2014");
    }
    return {};
}

QVariant FileTreeModel::data(const QModelIndex& index, int role) const
{
    const FileNode* node = nodeAt(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(*node, index.column());
    case Qt::ToolTipRole:
        // The tooltip appears only on the name cell of a node marked access denied.
        if (index.column() == NameColumn && node->isAccessDenied())
            return tr("Quillmore wasn’t allowed to read this folder.");
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == SizeColumn || index.column() == ItemsColumn)
            return QVariant::fromValue(Qt::AlignTrailing | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeading | Qt::AlignVCenter);
    case FractionRole:
        return fraction(*node);
    case TintRole:
        return tint(index, *node);
    case SymbolRole:
        return QString::fromLatin1(symbolName(*node));
    case AccessDeniedRole:
        return node->isAccessDenied();
    case DirectoryRole:
        return node->isDirectory();
    case IDRole:
        // Holds the id's bytes unchanged, so a reader gets it back with
        // toByteArray().toStdString().
        return QByteArray::fromStdString(node->id());
    }
    return {};
}

QVariant FileTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole) {
        if (section == SizeColumn || section == ItemsColumn)
            return QVariant::fromValue(Qt::AlignTrailing | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeading | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return tr("Name");
    case ShareColumn:
        return tr("Share");
    case SizeColumn:
        return tr("Size");
    case ItemsColumn:
        return tr("Items");
    }
    return {};
}

Qt::ItemFlags FileTreeModel::flags(const QModelIndex& index) const
{
    const FileNode* node = nodeAt(index);
    if (!node)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Rows that nonEmptyChildren rules out are flagged so the view never asks for their children.
    if (!nonEmptyChildren(*node))
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

} // namespace quillmore
