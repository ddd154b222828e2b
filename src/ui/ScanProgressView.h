// The panel shown while a scan runs: which folder, how many items and bytes so far, the path
// being read (shortened in the middle), and "Cancel" (also Escape).
#pragma once

#ifndef Q_MOC_RUN
#include "ScanStream.h"
#endif

#include <QWidget>

namespace quillmore {

class ScanProgressView : public QWidget
{
    Q_OBJECT
  public:
    explicit ScanProgressView(QWidget* parent = nullptr);

    void setProgress(const ScanProgress& progress);
    void setFolderName(const QString& folderName);

  signals:
    void cancelRequested();
};

} // namespace quillmore
