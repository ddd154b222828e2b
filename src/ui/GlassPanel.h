// The translucent rounded panels that stand for the desktop's glass material: a wash of the
// window colour over whatever lies behind, with a hairline edge, in light and dark.
#pragma once

#include "ChartColors.h"

#include <QRectF>

class QPainter;

namespace quillmore {

// Draws a panel on `rect` with corners of `radius` (half the height for a capsule).
void paintGlassPanel(QPainter& painter, const QRectF& rect, double radius, Appearance appearance);

} // namespace quillmore
