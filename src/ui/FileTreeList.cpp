/*
 * Shows a scan's file tree with FileTreeModel and FileTreeDelegate, and identifies rows by node ID
 * strings rather than model indexes. The expanded folders and the selection are kept as ID sets,
 * so setRoot can carry both across into a new tree. Selection changes are announced through
 * selectionEdited only when the user makes them. m_applyingSelection is raised while the code
 * selects rows itself. Double-click, Return and the context menu perform no file actions
 * themselves; they emit request signals carrying the nodes.
 */
#include "FileTreeList.h"

#include "FileTreeDelegate.h"
#include "FileTreeModel.h"
#include "SymbolIcons.h"
#include "UiStyle.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <algorithm>

namespace quillmore {

namespace {

constexpr int nameMinimumWidth = 140;
// Widths indexed by column; the name column's entry is only its minimum, since that column
// stretches.
constexpr int columnWidths[] = {nameMinimumWidth, 130, 80, 64};

} // namespace

FileTreeList::FileTreeList(QWidget* parent) : QTreeView(parent), m_model(new FileTreeModel(this))
{
    setModel(m_model);
    setItemDelegate(new FileTreeDelegate(this));
    // Every row is as tall as the first, so the view never measures the rows of a huge folder.
    setUniformRowHeights(true);
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setAllColumnsShowFocus(true);
    setEditTriggers(NoEditTriggers);
    setAlternatingRowColors(false);
    setSortingEnabled(false);
    // A double-click opens the folder in the chart; the disclosure arrow expands it.
    setExpandsOnDoubleClick(false);
    setTextElideMode(Qt::ElideMiddle);
    // The results screen draws the backdrop behind the list.
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    configureHeader();
    // The model receives the light or dark appearance of the current palette, and changeEvent
    // updates it when the palette or style changes.
    m_model->setAppearance(appearanceOf(palette()));

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FileTreeList::announceSelection);
    // These handlers keep m_expandedIDs in step with the view, so setRoot can expand the same
    // folders in a replacement tree.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (const FileNode* node = m_model->nodeAt(index))
            m_expandedIDs.insert(node->id());
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (const FileNode* node = m_model->nodeAt(index))
            m_expandedIDs.erase(node->id());
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (const FileNode* node = m_model->nodeAt(index))
            performPrimaryAction(node->id());
    });
}

FileTreeList::~FileTreeList() = default;

void FileTreeList::configureHeader()
{
    QHeaderView* columns = header();
    columns->setSectionsMovable(false);
    columns->setSectionsClickable(false);
    columns->setSortIndicatorShown(false);
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(FileTreeModel::NameColumn, QHeaderView::Stretch);
    // Every column from the share column to the last has a fixed width; only the name column
    // resizes.
    for (int column = FileTreeModel::ShareColumn; column < FileTreeModel::ColumnCount; ++column) {
        columns->setSectionResizeMode(column, QHeaderView::Fixed);
        columns->resizeSection(column, fixedColumnWidth(column));
    }
}

int FileTreeList::fixedColumnWidth(int column) const
{
    if (column != FileTreeModel::ItemsColumn)
        return columnWidths[column];
    // Folders of millions of items: the count must not be cut short.
    const int widest = fontMetrics().horizontalAdvance(QLocale().toString(8'888'888)) + 14;
    // The items column is at least as wide as its table entry and as wide as a seven-digit count
    // in the locale's format plus 14 pixels.
    return std::max(columnWidths[column], widest);
}

QSize FileTreeList::minimumSizeHint() const
{
    // The name column stretches but keeps its minimum width; the others are fixed.
    int width = frameWidth() * 2 + verticalScrollBar()->sizeHint().width() + indentation();
    // The name column is counted at its 140-pixel minimum here, together with every fixed column.
    for (int column = 0; column < FileTreeModel::ColumnCount; ++column)
        width += fixedColumnWidth(column);
    return {width, QTreeView::minimumSizeHint().height()};
}

void FileTreeList::setRoot(FileNodePtr root)
{
    // The same root pointer is a no-op, so the expansion and selection stay untouched.
    if (root == m_model->root())
        return;
    const std::set<std::string> selection = selectedIDs();
    // The set is emptied because the model reset collapses everything. Each expand below
    // re-inserts its ID through the expanded handler.
    const std::set<std::string> expanded = std::exchange(m_expandedIDs, {});
    // Raised so that selection changes caused by the reset and by the restore are not announced as
    // the user's edits.
    m_applyingSelection = true;
    m_model->setRoot(std::move(root));
    // Ancestors sort before their descendants, so each folder is expanded after its parent.
    for (const std::string& id : expanded) {
        const QModelIndex index = m_model->indexForID(id);
        // IDs missing from the new tree, and folders that now have no children, are dropped.
        if (index.isValid() && m_model->hasChildren(index))
            expand(index);
    }
    applySelection(selection);
    m_applyingSelection = false;
}

const FileNodePtr& FileTreeList::root() const
{
    return m_model->root();
}

void FileTreeList::setSelectedIDs(const std::set<std::string>& ids)
{
    // The previous flag value is restored rather than cleared, so a call made while setRoot is
    // running keeps the flag raised.
    const bool wasApplying = std::exchange(m_applyingSelection, true);
    applySelection(ids);
    m_applyingSelection = wasApplying;
}

// Selects each found row from the name column to the last column. IDs not in the tree are skipped,
// and ClearAndSelect with an empty set clears the selection.
void FileTreeList::applySelection(const std::set<std::string>& ids)
{
    QItemSelection selection;
    for (const std::string& id : ids) {
        const QModelIndex index = m_model->indexForID(id);
        if (index.isValid())
            selection.select(index, index.siblingAtColumn(FileTreeModel::ColumnCount - 1));
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

std::set<std::string> FileTreeList::selectedIDs() const
{
    std::set<std::string> ids;
    // selectedRows returns one index per fully selected row, so each node is counted once.
    for (const QModelIndex& index : selectionModel()->selectedRows(FileTreeModel::NameColumn))
        if (const FileNode* node = m_model->nodeAt(index))
            ids.insert(node->id());
    return ids;
}

void FileTreeList::announceSelection()
{
    if (!m_applyingSelection)
        emit selectionEdited(selectedIDs());
}

// The root is matched directly; any other ID is resolved through pathTo, whose last element is the
// node itself. IDs that do not resolve are left out, and the order follows the set's order.
FileTreeList::NodeList FileTreeList::resolvedNodes(const std::set<std::string>& ids) const
{
    const FileNodePtr& root = m_model->root();
    NodeList nodes;
    if (!root)
        return nodes;
    for (const std::string& id : ids) {
        if (root->hasID(id)) {
            nodes.push_back(root);
            continue;
        }
        auto path = pathTo(root, id);
        if (path && !path->empty())
            nodes.push_back(std::move(path->back()));
    }
    return nodes;
}

std::unique_ptr<QMenu> FileTreeList::contextMenuFor(const std::set<std::string>& ids)
{
    const NodeList nodes = resolvedNodes(ids);
    if (nodes.empty())
        return nullptr;
    // The menu is parented to the list and owned by the returned pointer. When no ID resolves, the
    // caller gets nullptr and no menu is shown.
    auto menu = std::make_unique<QMenu>(this);
    const auto add = [&](const QString& text, std::string_view symbol, auto&& handler) {
        QAction* action =
            menu->addAction(symbolIcon(symbol, palette().color(QPalette::Text)), text);
        connect(action, &QAction::triggered, this, handler);
    };
    if (nodes.size() == 1) {
        const FileNodePtr node = nodes.front();
        // Open in Chart appears only for a directory with children, the same rule
        // performPrimaryAction applies.
        if (node->isDirectory() && !node->children().empty())
            add(tr("Open in Chart"), "arrow.down.right.circle",
                [this, node] { emit openRequested(node); });
        add(tr("Reveal in File Manager"), "folder", [this, node] { emit revealRequested({node}); });
        add(tr("Copy Path"), "document.on.document",
            [this, node] { emit copyPathsRequested({node}); });
        if (node->isDirectory())
            add(tr("Rescan Folder"), "arrow.clockwise",
                [this, node] { emit refreshRequested(node); });
    } else {
        add(tr("Reveal in File Manager"), "folder", [this, nodes] { emit revealRequested(nodes); });
        add(tr("Copy Paths"), "document.on.document",
            [this, nodes] { emit copyPathsRequested(nodes); });
    }
    // The Trash commands belong at the end, after a separator, once the list hands them out.
    return menu;
}

void FileTreeList::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    const FileNode* clicked = m_model->nodeAt(index);
    if (!clicked)
        return;
    std::set<std::string> ids;
    // Right-clicking a selected row acts on the whole selection; right-clicking any other row acts
    // on that row alone and leaves the selection as it is.
    if (selectionModel()->isRowSelected(index.row(), index.parent()))
        ids = selectedIDs();
    else
        ids.insert(clicked->id());
    if (const auto menu = contextMenuFor(ids))
        menu->exec(event->globalPos());
}

void FileTreeList::performPrimaryAction(const std::string& id)
{
    const FileNodePtr node = m_model->root() ? findNode(m_model->root(), id) : FileNodePtr();
    if (!node)
        return;
    // A non-empty folder opens in the chart; a file or an empty folder is revealed in the file
    // manager instead.
    if (node->isDirectory() && !node->children().empty())
        emit openRequested(node);
    else
        emit revealRequested({node});
}

void FileTreeList::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is ignored, so Enter on the keypad counts as unmodified. Any other modifier
    // passes the key to QTreeView.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        const std::set<std::string> ids = selectedIDs();
        if (!ids.empty()) {
            // Only the first ID in the set's sorted order is acted on, which need not be the
            // current row.
            performPrimaryAction(*ids.begin());
            event->accept();
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}

void FileTreeList::changeEvent(QEvent* event)
{
    // The base handler runs first, so the view's own font, palette and style are updated before
    // the header and model are refreshed.
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        configureHeader();
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        m_model->setAppearance(appearanceOf(palette()));
        viewport()->update();
    }
}

} // namespace quillmore
