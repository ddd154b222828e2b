// The contents of the folder shown as a hierarchical table (name, share, size, items): one row
// per child in the tree's order, folders expandable in place, any number of rows selected by id.
// It reads one immutable tree and performs no operation itself: every command goes out through a
// signal, and the owner decides what it does.
#pragma once

#ifndef Q_MOC_RUN
#include "FileNode.h"
#endif

#include <QTreeView>
#include <set>
#include <string>
#include <vector>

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
    // expanded rows that still exist.
    void setRoot(FileNodePtr root);
    const FileNodePtr& root() const;
    // The selected rows by id; ids not in the tree select nothing. Does not emit
    // selectionEdited.
    void setSelectedIDs(const std::set<std::string>& ids);
    std::set<std::string> selectedIDs() const;
    FileTreeModel* fileModel() const { return m_model; }

  signals:
    // The user changed the selection.
    void selectionEdited(const std::set<std::string>& ids);
    void openRequested(const quillmore::FileNodePtr& node);
    void revealRequested(const quillmore::FileTreeList::NodeList& nodes);
    void copyPathsRequested(const quillmore::FileTreeList::NodeList& nodes);
    void refreshRequested(const quillmore::FileNodePtr& node);

  private:
    FileTreeModel* m_model;
};

} // namespace quillmore
