// The rows of the file list over one immutable tree: the root's children in the tree's order,
// each folder's children below it, four columns (name, share, size, items).
//
// The model reads the tree lazily: a row exists for the view only once the view asks for it, so a
// folder of 100,000 items or a tree of millions of nodes shows at once. An index carries the node
// of its parent (its row picks the child), so rows cost nothing to hand out. Nodes have no parent
// pointers, so the model remembers where each folder that the view opened sits (parent, row,
// depth, branch) and answers parent() and the branch colour from that record. It keeps the root
// alive for as long as it shows it; every remembered pointer points into that tree and is
// forgotten on setRoot.
#pragma once

#ifndef Q_MOC_RUN
#include "ChartColors.h"
#include "FileNode.h"
#endif

#include <QAbstractItemModel>
#include <QHash>
#include <string_view>

namespace quillmore {

class FileTreeModel : public QAbstractItemModel
{
    Q_OBJECT
  public:
    enum Column { NameColumn, ShareColumn, SizeColumn, ItemsColumn, ColumnCount };

    enum Role {
        // double: the node's size ÷ the root's size, 0 when the root's size is not positive.
        FractionRole = Qt::UserRole + 1,
        // QColor: the colour the node has in a chart of the root.
        TintRole,
        // QString: the kind symbol ("folder.fill", "photo", …).
        SymbolRole,
        // bool
        AccessDeniedRole,
        // bool
        DirectoryRole,
        // QByteArray: the node's id, byte for byte.
        IDRole,
    };

    explicit FileTreeModel(QObject* parent = nullptr);
    ~FileTreeModel() override;

    // Shows the children of `root`. The same object again changes nothing; anything else resets
    // the model (the view restores expansion and selection by id).
    void setRoot(FileNodePtr root);
    const FileNodePtr& root() const { return m_root; }

    // The tint colours follow the appearance; changing it announces new tints for every row.
    void setAppearance(Appearance appearance);
    Appearance appearance() const { return m_appearance; }

    const FileNode* nodeAt(const QModelIndex& index) const;
    // The row (column 0) of the node with this id anywhere below the root, made on demand;
    // invalid for the root's own id and for ids not in the tree.
    QModelIndex indexForID(std::string_view id) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    // Where a node whose children the view asked for sits: its parent (the root for top-level
    // rows), its row there, its depth below the root's children (0 for a top-level row) and the
    // row of its top-level ancestor, which picks the hue of its branch.
    struct Placement
    {
        const FileNode* parent;
        int row;
        int depth;
        int branch;
    };

    // The node whose child the index is (the internal pointer).
    const FileNode* parentNodeOf(const QModelIndex& index) const;
    const FileNode* nodeOrRoot(const QModelIndex& index) const;
    // Remembers where the node of `index` sits, before the view gets indexes of its children.
    void placeParent(const QModelIndex& index) const;
    double fraction(const FileNode& node) const;
    QVariant displayText(const FileNode& node, int column) const;
    QColor tint(const QModelIndex& index, const FileNode& node) const;

    FileNodePtr m_root;
    Appearance m_appearance = Appearance::Light;
    mutable QHash<const FileNode*, Placement> m_placements;
};

} // namespace quillmore
