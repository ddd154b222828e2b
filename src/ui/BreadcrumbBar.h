// The path from the scanned root to the folder shown, one crumb per folder on a glass capsule;
// pressing a crumb reports its index (0 for the root). The last crumb is the folder shown and is
// disabled. A path too wide for the bar scrolls, starting at its trailing end.
#pragma once

#ifndef Q_MOC_RUN
#include "FileNode.h"
#endif

#include <QAbstractButton>
#include <QList>
#include <QWidget>
#include <vector>

class QScrollArea;
class QHBoxLayout;

namespace quillmore {

class SymbolLabel;

class BreadcrumbBar : public QWidget
{
    Q_OBJECT
  public:
    explicit BreadcrumbBar(QWidget* parent = nullptr);

    void setPath(std::vector<FileNodePtr> path);
    const std::vector<FileNodePtr>& path() const { return m_path; }

    // The crumbs in path order, root first.
    QList<QAbstractButton*> crumbs() const { return m_crumbs; }
    // The separators between crumbs that are drawn (none when the path has one node).
    int chevronCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void crumbSelected(qsizetype index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void rebuild();
    void placeScrollArea();
    void scrollToEnd();

    std::vector<FileNodePtr> m_path;
    QScrollArea* m_scrollArea;
    QWidget* m_row;
    QHBoxLayout* m_rowLayout;
    QList<QAbstractButton*> m_crumbs;
    QList<SymbolLabel*> m_chevrons;
    QRect m_capsule;
};

} // namespace quillmore
