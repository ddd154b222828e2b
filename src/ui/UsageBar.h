// A fraction shown as a filled capsule on a faint capsule track: the volume capacity bars of the
// sidebar and the share bars of the file list, which their delegates paint with these. The bar
// never shows less than 4 % filled, so that a tiny share still reads as a bar.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace quillmore {

// The part of the width filled for `fraction`: clamped to 0.04 … 1, and 1 for NaN.
double usageBarFill(double fraction);

// The capacity bar's tint: red above 0.92, orange above 0.8, else `accent`.
QColor capacityTint(double fraction, const QColor& accent);

// Draws the bar into `rect` (its height is the bar's height).
void paintUsageBar(QPainter& painter, const QRectF& rect, double fraction, const QColor& tint,
                   const QColor& track);

} // namespace quillmore
