// The path from the scanned root to the folder shown, one crumb per folder on a glass capsule;
// pressing a crumb reports its index (0 for the root). The last crumb is the folder shown and is
// disabled. A path too wide for the bar scrolls, starting at its trailing end.
#pragma once

#ifndef Q_MOC_RUN
#include "FileNode.h"
#endif

#include <QWidget>
#include <vector>

namespace quillmore {

class BreadcrumbBar : public QWidget
{
    Q_OBJECT
  public:
    explicit BreadcrumbBar(QWidget* parent = nullptr);

    void setPath(std::vector<FileNodePtr> path);
    const std::vector<FileNodePtr>& path() const { return m_path; }

  signals:
    void crumbSelected(qsizetype index);

  private:
    std::vector<FileNodePtr> m_path;
};

} // namespace quillmore
