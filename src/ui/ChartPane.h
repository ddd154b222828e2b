// The chart of the folder shown in the results: the ring chart or the treemap as the session's
// chart style says, wired to the session's selection, hover and navigation, or an empty state
// for a folder that takes no space. Another folder gets a new chart (and a new layout cache);
// a new version of the same folder after a rescan keeps the chart.
#pragma once

#ifndef Q_MOC_RUN
#include "FileNode.h"
#endif

#include <QWidget>

namespace quillmore {

class ChartView;
class ScanSession;

class ChartPane : public QWidget
{
    Q_OBJECT
  public:
    static constexpr int padding = 20;

    explicit ChartPane(ScanSession* session, QWidget* parent = nullptr);

    void setNode(FileNodePtr node);
    const FileNodePtr& node() const { return m_node; }
    // The chart shown; null while the empty state shows (or no node is set).
    ChartView* chart() const { return m_chart; }
    QWidget* emptyState() const { return m_emptyState; }

  signals:
    // A new chart widget (or none) took the place of the one shown.
    void chartReplaced();

  private:
    // Builds the chart for the current node and style, replacing any chart shown.
    void rebuildChart();
    void updateCanZoomOut();

    ScanSession* m_session;
    FileNodePtr m_node;
    ChartView* m_chart = nullptr;
    QWidget* m_emptyState;
};

} // namespace quillmore
