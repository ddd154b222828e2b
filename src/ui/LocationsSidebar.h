// The sidebar column: volumes with their capacity, the folder shortcuts and the recent scans;
// below the list the Full Disk Access hint (only while access is missing) and "Scan Folder…".
// Choosing a row asks the session to open that place; the session's active location is mirrored
// back into the highlighted row.
#pragma once

#include <QWidget>
#include <optional>
#include <string>

namespace quillmore {

class ScanSession;

class LocationsSidebar : public QWidget
{
    Q_OBJECT
  public:
    explicit LocationsSidebar(ScanSession* session, QWidget* parent = nullptr);

    // The selection identifier of the highlighted row ("volume:/", "folder:/home/ann",
    // "recent:/home/ann"), absent when none is.
    std::optional<std::string> selectedIdentifier() const;
};

} // namespace quillmore
