/*
 * Tests the usage bar helpers. usageBarFill turns a used fraction into the drawn share, with a
 * 0.04 floor, a ceiling of 1, and NaN drawn as full. capacityTint keeps the accent up to 0.8 and
 * changes colour above 0.8 and again above 0.92. paintUsageBar is checked by painting into an
 * offscreen image.
 */
#include "UsageBar.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace quillmore {
namespace {

TEST(UsageBar, FillIsClampedAndNaNFillsTheBar)
{
    const struct
    {
        double fraction;
        double fill;
    } cases[] = {
        {0, 0.04}, {0.01, 0.04}, {0.04, 0.04}, {0.5, 0.5},
        {1, 1},    {1.5, 1},     {-3, 0.04},   {std::numeric_limits<double>::quiet_NaN(), 1}};
    // For example, -3 rises to the 0.04 floor and 1.5 drops to 1. Streaming c.fraction names the
    // failing input.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(usageBarFill(c.fraction), c.fill) << c.fraction;
}

TEST(UsageBar, CapacityTintThresholds)
{
    const QColor accent(10, 20, 30);
    EXPECT_EQ(capacityTint(0.8, accent), accent);
    EXPECT_NE(capacityTint(0.81, accent), accent);
    EXPECT_EQ(capacityTint(0.81, accent), capacityTint(0.92, accent)); // orange
    EXPECT_NE(capacityTint(0.93, accent), capacityTint(0.92, accent)); // red
    EXPECT_EQ(capacityTint(0.93, accent), capacityTint(1.0, accent));
}

// The filled part ends where the fill says: with fraction 0 only the first 4 % is tinted.
TEST(UsageBar, PaintsTheMinimumFill)
{
    QImage image(200, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintUsageBar(painter, QRectF(0, 0, 200, 10), 0, Qt::red, QColor(0, 0, 0, 30));
    }
    const auto isRed = [&](int x) {
        const QColor c = image.pixelColor(x, 5);
        return c.red() > 200 && c.green() < 60;
    };
    // At fraction 0 the fill is 0.04 × 200 = 8 px, so x = 5 is inside it and x = 12 is past its
    // end.
    EXPECT_TRUE(isRed(5));
    EXPECT_FALSE(isRed(12));
    EXPECT_FALSE(isRed(100));
}

} // namespace
} // namespace quillmore
