// The sidebar column: volumes with their capacity, the folder shortcuts and the recent scans;
// below the list the Full Disk Access hint (only while access is missing) and "Scan Folder…".
// Choosing a row asks the session to open that place; the session's active location is mirrored
// back into the highlighted row.
#pragma once

#include <QWidget>
#include <optional>
#include <string>

class QListView;
class QPushButton;
class QTimer;

namespace quillmore {

class LocationsSidebarModel;
class ScanSession;

class LocationsSidebar : public QWidget
{
    Q_OBJECT
  public:
    explicit LocationsSidebar(ScanSession* session, QWidget* parent = nullptr);

    // The selection identifier of the highlighted row ("volume:/", "folder:/home/ann",
    // "recent:/home/ann"), absent when none is.
    std::optional<std::string> selectedIdentifier() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void rebuildRows();
    // Highlights the row of `identifier` (none when absent or unknown) without opening it.
    void highlight(const std::optional<std::string>& identifier);
    void onHighlightChanged();
    void open(const std::string& identifier);
    void showContextMenu(const QPoint& position);
    void updateFullDiskAccessRow();
    void updateScanFolderIcon();

    ScanSession* m_session;
    LocationsSidebarModel* m_model;
    QListView* m_list;
    QWidget* m_fullDiskAccessRow;
    QPushButton* m_scanFolderButton;
    QTimer* m_dateTimer;
    // The identifier the sidebar last chose or mirrored; it outlives a rebuild of the rows.
    std::optional<std::string> m_selection;
    // Set while the sidebar itself moves the highlight, which must not open anything.
    bool m_mirroring = false;
};

} // namespace quillmore
