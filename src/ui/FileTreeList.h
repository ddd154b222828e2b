// The contents of the folder shown as a hierarchical table (name, share, size, items): one row
// per child in the tree's order, folders expandable in place, any number of rows selected by id.
// It reads one immutable tree and performs no operation itself: every command goes out through a
// signal, and the owner decides what it does.
#pragma once

#ifndef Q_MOC_RUN
#include "FileNode.h"
#endif

#include <QTreeView>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QMenu;

namespace quillmore {

class FileTreeModel;

class FileTreeList : public QTreeView
{
    Q_OBJECT
  public:
    using NodeList = std::vector<FileNodePtr>;

    explicit FileTreeList(QWidget* parent = nullptr);
    ~FileTreeList() override;

    // Lists the children of `root`. A new version of the same folder (after a rescan) keeps the
    // expanded rows and the selected rows that still exist. The list keeps no pointer into the
    // previous tree.
    void setRoot(FileNodePtr root);
    const FileNodePtr& root() const;
    // The selected rows by id; ids not in the tree select nothing. Does not emit
    // selectionEdited.
    void setSelectedIDs(const std::set<std::string>& ids);
    std::set<std::string> selectedIDs() const;
    FileTreeModel* fileModel() const { return m_model; }

    // The nodes of `ids` in the set's order: the root for its own id, any other node found by its
    // path from the root; ids not in the tree are skipped.
    NodeList resolvedNodes(const std::set<std::string>& ids) const;
    // The context menu for these rows, or null when none of them is in the tree. The menu is a
    // child of the list and must not outlive it.
    std::unique_ptr<QMenu> contextMenuFor(const std::set<std::string>& ids);

    QSize minimumSizeHint() const override;

  signals:
    // The user changed the selection.
    void selectionEdited(const std::set<std::string>& ids);
    void openRequested(const quillmore::FileNodePtr& node);
    void revealRequested(const quillmore::FileTreeList::NodeList& nodes);
    void copyPathsRequested(const quillmore::FileTreeList::NodeList& nodes);
    void refreshRequested(const quillmore::FileNodePtr& node);

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // The width of a column of fixed width; the Items column grows to hold a count of millions.
    int fixedColumnWidth(int column) const;
    void configureHeader();
    // Opens a folder that has something to show in the chart; reveals anything else.
    void performPrimaryAction(const std::string& id);
    void applySelection(const std::set<std::string>& ids);
    void announceSelection();

    FileTreeModel* m_model;
    // The rows the user expanded, by id, so that a new version of the tree shows them expanded.
    // A collapsed folder's expanded subfolders stay in here, as the view remembers them too.
    std::set<std::string> m_expandedIDs;
    bool m_applyingSelection = false;
};

} // namespace quillmore
