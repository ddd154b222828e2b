// The backdrop follows the palette: the wash is stronger in light than in dark, and the widget
// paints every pixel, tinted towards blue at the top leading corner.
#include "Backdrop.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillmore;

namespace {

QPalette windowPalette(QColor window, QColor text)
{
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

TEST(Backdrop, WashFollowsThePaletteAndCoversTheWidget)
{
    const QPalette original = QApplication::palette();
    QApplication::setPalette(windowPalette(QColor(240, 240, 240), Qt::black));
    Backdrop backdrop;
    backdrop.resize(300, 200);
    backdrop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));
    EXPECT_DOUBLE_EQ(backdrop.washOpacity(), 0.8);
    const QImage light = backdrop.grab().toImage();

    // The application hands a new palette to its widgets through the event loop.
    QApplication::setPalette(windowPalette(QColor(30, 30, 32), QColor(235, 235, 240)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return backdrop.washOpacity() == 0.55; }));
    const QImage dark = backdrop.grab().toImage();

    QApplication::setPalette(windowPalette(QColor(240, 240, 240), Qt::black));
    EXPECT_TRUE(QTest::qWaitFor([&] { return backdrop.washOpacity() == 0.8; }));
    QApplication::setPalette(original);

    for (const QImage& image : {light, dark}) {
        const QColor corner = image.pixelColor(2, 2);
        EXPECT_EQ(corner.alpha(), 255);
        EXPECT_GT(corner.blue(), corner.red() + 4);
    }
    EXPECT_LT(dark.pixelColor(150, 100).lightness(), 80);
    EXPECT_GT(light.pixelColor(150, 100).lightness(), 180);
}

} // namespace
