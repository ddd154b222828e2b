// The panel that names the item under the pointer in a chart: its kind symbol, its name, and its
// size, share of the shown folder and, for folders, item count.
//
// A child of the chart that the pointer passes through, so that hovering and clicking keep going
// to the chart below; the chart moves it with chartTooltipPosition().
#pragma once

// moc cannot parse the standard library's concepts headers that these pull in, and needs
// none of them to read the class.
#ifndef Q_MOC_RUN
#include "ChartColors.h"
#include "ChartTooltipPlacement.h"
#include "FileNode.h"
#endif

#include <QWidget>
#include <string_view>

namespace quillmore {

class ChartTooltip : public QWidget
{
    Q_OBJECT
  public:
    explicit ChartTooltip(QWidget* parent = nullptr);

    // Shows `node` of a chart of `root`, and takes its natural size (at most 280 points wide).
    void setContent(const FileNodePtr& node, const FileNodePtr& root, Appearance appearance);

    const ChartTooltipText& text() const { return m_text; }
    std::string_view symbol() const { return m_symbol; }
    const FileNodePtr& node() const { return m_node; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QFont nameFont() const;
    QFont detailsFont() const;

    FileNodePtr m_node;
    ChartTooltipText m_text;
    std::string_view m_symbol;
    QColor m_tint;
    Appearance m_appearance = Appearance::Light;
};

} // namespace quillmore
