// The sunburst of the shown folder: its contents in rings around a round centre control that
// names the hovered item (or the folder) and leads back to the enclosing folder.
#pragma once

// moc cannot parse the standard library's concepts headers that these pull in, and needs
// none of them to read the class.
#ifndef Q_MOC_RUN
#include "ChartView.h"
#include "RingLayout.h"
#endif

#include <QString>
#include <string_view>

namespace quillmore {

class RingChartView : public ChartView
{
    Q_OBJECT
  public:
    static constexpr qsizetype defaultMaxDepth = 6;

    explicit RingChartView(QWidget* parent = nullptr);

    void setCanZoomOut(bool canZoomOut);
    bool canZoomOut() const { return m_canZoomOut; }

    const RingLayout& layout() const { return m_layout; }

    // The centre control, in the view's coordinates: a circle 6 points inside ring 0.
    QPointF centerControlCenter() const { return m_layout.center; }
    double centerControlDiameter() const;
    bool isCenterControlEnabled() const { return m_canZoomOut; }
    QString centerControlHelpText() const;
    // The symbol the centre control shows: the hovered item's kind, else "arrow.up" when there
    // is an enclosing folder, else the folder's own kind.
    std::string_view centerSymbol() const;

  signals:
    void onZoomOut();

  protected:
    void buildLayout(const FileNodePtr& root, QSizeF size) override;
    void drawItems(QPainter& painter, const ChartHighlighting& highlighting,
                   const QRectF& area) const override;
    FileNodePtr itemAt(QPointF point) const override;
    void drawOverlay(QPainter& painter) override;
    bool pressOverlay(QPointF point) override;
    bool clickOverlay(QPointF point) override;
    void pointerMoved() override;
    ChartKind kind() const override { return ChartKind::Rings; }
    bool event(QEvent* event) override;

  private:
    bool isInCenterControl(QPointF point) const;

    RingLayout m_layout;
    bool m_canZoomOut = false;
    bool m_pointerInCenter = false;
    bool m_centerPressed = false;
};

} // namespace quillmore
