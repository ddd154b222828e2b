// The treemap of the shown folder: rounded cells whose areas follow the sizes of its contents,
// nested a few levels, with names written into the cells large enough to hold them.
#pragma once

// moc cannot parse the standard library's concepts headers that these pull in, and needs
// none of them to read the class.
#ifndef Q_MOC_RUN
#include "ChartView.h"
#include "TreemapLayout.h"
#endif

namespace quillmore {

class TreemapView : public ChartView
{
    Q_OBJECT
  public:
    static constexpr qsizetype defaultMaxDepth = 3;
    // A cell shows its name only when larger than this (after its 0.5-point inset).
    static constexpr double minimumLabelWidth = 64;
    static constexpr double minimumLabelHeight = 22;

    explicit TreemapView(QWidget* parent = nullptr);

    const TreemapLayout& layout() const { return m_layout; }

    // The corner radius of a cell drawn on `rect` (already inset): 5 points, less for thin cells
    // so that their rounded ends still meet.
    static double cornerRadius(const QRectF& rect);
    static bool hasLabel(const QRectF& rect);

  protected:
    void buildLayout(const FileNodePtr& root, QSizeF size) override;
    void drawItems(QPainter& painter, const ChartHighlighting& highlighting,
                   const QRectF& area) const override;
    FileNodePtr itemAt(QPointF point) const override;
    ChartKind kind() const override { return ChartKind::Treemap; }

  private:
    TreemapLayout m_layout;
};

} // namespace quillmore
