// The translucent rounded panels that stand for the desktop's glass material: a wash of the
// window colour over whatever lies behind, with a hairline edge, in light and dark.
#pragma once

#ifndef Q_MOC_RUN
#include "ChartColors.h"
#endif

#include <QRectF>
#include <QWidget>

class QPainter;

namespace quillmore {

// Draws a panel on `rect` with corners of `radius` (half the height for a capsule).
void paintGlassPanel(QPainter& painter, const QRectF& rect, double radius, Appearance appearance);

// A container drawn as a glass panel behind its children, in the appearance of its palette.
// A negative radius makes a capsule whatever the height.
class GlassFrame : public QWidget
{
    Q_OBJECT
  public:
    explicit GlassFrame(double radius, QWidget* parent = nullptr);
    double radius() const { return m_radius; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double m_radius;
};

} // namespace quillmore
