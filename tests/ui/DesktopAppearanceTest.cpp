/*
 * Checks how values read from the desktop portal map onto ColorScheme, including numbers outside
 * the mapped range, nested D-Bus wrapping, strings and null. It also checks that DesktopAppearance
 * applies a dark palette and then hands back the platform's palette unchanged.
 */
#include "DesktopAppearance.h"

#include "UiStyle.h"

#include <QApplication>
#include <QDBusVariant>
#include <gtest/gtest.h>

namespace quillmore {
namespace {

TEST(DesktopAppearance, ReadsThePortalsColorScheme)
{
    // Per this table, 0, 1 and 2 map to NoPreference, Dark and Light; 7 lies outside those and
    // falls back to NoPreference.
    const struct
    {
        QVariant value;
        ColorScheme scheme;
    } cases[] = {
        {QVariant(0u), ColorScheme::NoPreference},
        {QVariant(1u), ColorScheme::Dark},
        {QVariant(2u), ColorScheme::Light},
        {QVariant(7u), ColorScheme::NoPreference},
        // The portal's Read wraps the value in a variant, older portals twice.
        {QVariant::fromValue(QDBusVariant(QVariant(1u))), ColorScheme::Dark},
        {QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(2u))))),
         ColorScheme::Light},
        {QVariant(QStringLiteral("dark")), ColorScheme::NoPreference},
        {QVariant(), ColorScheme::NoPreference},
    };
    // The type name in the failure message tells apart cases whose values print alike.
    for (const auto& c : cases)
        EXPECT_EQ(colorSchemeFromPortal(c.value), c.scheme) << c.value.typeName();
}

// The offscreen platform's palette is light, as on a desktop whose theme ignores dark mode.
TEST(DesktopAppearance, AppliesADarkPaletteAndGivesTheDesktopsBack)
{
    const QPalette platform = QApplication::palette();
    ASSERT_EQ(appearanceOf(platform), Appearance::Light);
    DesktopAppearance appearance;
    appearance.apply(ColorScheme::Dark);
    EXPECT_TRUE(appearance.isDarkApplied());
    EXPECT_EQ(appearanceOf(QApplication::palette()), Appearance::Dark);
    // The dark palette keeps the platform's highlight colour.
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight),
              platform.color(QPalette::Highlight));
    appearance.apply(ColorScheme::NoPreference);
    EXPECT_FALSE(appearance.isDarkApplied());
    // NoPreference restores the whole platform palette, not just the dark roles.
    EXPECT_EQ(QApplication::palette(), platform);
}

} // namespace
} // namespace quillmore
