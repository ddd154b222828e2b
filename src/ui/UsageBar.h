// A fraction shown as a filled capsule on a faint capsule track: the volume capacity bars of the
// sidebar and the share bars of the file list. The bar never shows less than 4 % filled, so that
// a tiny share still reads as a bar.
#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace quillmore {

// The part of the width filled for `fraction`: clamped to 0.04 … 1, and 1 for NaN.
double usageBarFill(double fraction);

// The capacity bar's tint: red above 0.92, orange above 0.8, else `accent`.
QColor capacityTint(double fraction, const QColor& accent);

// Draws the bar into `rect` (its height is the bar's height).
void paintUsageBar(QPainter& painter, const QRectF& rect, double fraction, const QColor& tint,
                   const QColor& track);

class UsageBar : public QWidget
{
    Q_OBJECT
  public:
    explicit UsageBar(QWidget* parent = nullptr);

    void setFraction(double fraction);
    double fraction() const { return m_fraction; }
    // An invalid tint means the accent colour (the palette's highlight).
    void setTint(const QColor& tint);
    QColor tint() const;
    void setBarHeight(int height);

    QSize sizeHint() const override { return {64, m_barHeight}; }
    QSize minimumSizeHint() const override { return {8, m_barHeight}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double m_fraction = 0;
    QColor m_tint;
    int m_barHeight = 6;
};

// A UsageBar 5 points high, tinted by capacityTint.
class CapacityBar : public UsageBar
{
    Q_OBJECT
  public:
    explicit CapacityBar(QWidget* parent = nullptr);
    void setFraction(double fraction);
};

} // namespace quillmore
