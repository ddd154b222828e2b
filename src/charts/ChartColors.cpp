#include "ChartColors.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quillmore {

namespace {

// The palette was designed in OKLCh (lightness, chroma, hue angle in degrees) and rounded to
// sRGB; chroma was lowered where a hue left the sRGB gamut. Light-appearance hues sit at
// L 0.50–0.82 so that they hold against a white window; dark-appearance hues are 0.04–0.08 lighter
// so that they glow against a dark one. Neighbours in palette order differ strongly in hue, and
// every pair of hues is at least 0.10 apart in OKLab, so adjacent top-level branches never blur.
//
//            light                          dark
//   blue     #297CEF  L .60 C .19 h 258     #4490FE  L .66 C .18 h 258
//   orange   #F58028  L .72 C .17 h  52     #FD923E  L .76 C .16 h  55
//   purple   #9C51CC  L .58 C .19 h 310     #B16AE0  L .65 C .18 h 310
//   green    #3BAC56  L .66 C .16 h 148     #48C063  L .72 C .17 h 148
//   pink     #E34990  L .64 C .20 h 356     #F15F9F  L .69 C .19 h 356
//   teal     #079390  L .60 C .10 h 192     #1DAAA7  L .67 C .11 h 192
//   yellow   #E9C025  L .82 C .16 h  92     #F4CE3B  L .86 C .16 h  94
//   indigo   #584FBF  L .50 C .17 h 282     #6E6AD5  L .58 C .16 h 282
//   red      #DE3C3A  L .60 C .20 h  26     #F05751  L .66 C .19 h  26
//   mint     #47C3A2  L .74 C .12 h 172     #5ED7B5  L .80 C .12 h 172
//   brown    #926B49  L .56 C .07 h  62     #A8805D  L .63 C .07 h  62
//   cyan     #4EB4E7  L .73 C .12 h 234     #68CAFE  L .80 C .12 h 234
constexpr std::array<QRgb, paletteSize> lightHues{
    0x297CEF, 0xF58028, 0x9C51CC, 0x3BAC56, 0xE34990, 0x079390,
    0xE9C025, 0x584FBF, 0xDE3C3A, 0x47C3A2, 0x926B49, 0x4EB4E7,
};
constexpr std::array<QRgb, paletteSize> darkHues{
    0x4490FE, 0xFD923E, 0xB16AE0, 0x48C063, 0xF15F9F, 0x1DAAA7,
    0xF4CE3B, 0x6E6AD5, 0xF05751, 0x5ED7B5, 0xA8805D, 0x68CAFE,
};

// Neutral greys (equal channels), so that greying a file only lowers its chroma and moves its
// lightness, and never tints it.
constexpr QRgb gray = 0x8C8C8C;
constexpr QRgb lightPrimary = 0x1F1F1F;
constexpr QRgb darkPrimary = 0xF2F2F2;
constexpr QRgb lightSecondary = 0x6B6B6B;
constexpr QRgb darkSecondary = 0xA3A3A3;

constexpr double whitePerDepth = 0.13;
constexpr double maxWhite = 0.55;
constexpr double fileGray = 0.3;
// From depth 5 on the white share stays at its maximum, so six depth shades cover every depth.
constexpr int depthShades = 6;

QColor opaque(QRgb rgb)
{
    return QColor::fromRgb(rgb | 0xFF000000u);
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

double toLinear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double toGamma(double linear)
{
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

// The shade of one entry for every hue, depth shade and directory flag, per appearance; mixing in
// OKLab costs powers and cube roots, and a paint asks for thousands of entries.
struct ShadeTable
{
    std::array<std::array<std::array<QColor, 2>, depthShades>, paletteSize> shades;

    explicit ShadeTable(const std::array<QRgb, paletteSize>& hues)
    {
        for (int hue = 0; hue < paletteSize; ++hue)
            for (int depth = 0; depth < depthShades; ++depth) {
                QColor color = opaque(hues[static_cast<size_t>(hue)]);
                if (depth > 0)
                    color =
                        mixColors(color, whiteColor(), std::min(whitePerDepth * depth, maxWhite));
                shades[static_cast<size_t>(hue)][static_cast<size_t>(depth)][1] = color;
                shades[static_cast<size_t>(hue)][static_cast<size_t>(depth)][0] =
                    mixColors(color, opaque(gray), fileGray);
            }
    }
};

const ShadeTable& shadeTable(Appearance appearance)
{
    static const ShadeTable light(lightHues);
    static const ShadeTable dark(darkHues);
    return appearance == Appearance::Light ? light : dark;
}

} // namespace

QColor paletteHue(PaletteHue hue, Appearance appearance)
{
    const auto& hues = appearance == Appearance::Light ? lightHues : darkHues;
    return opaque(hues[static_cast<size_t>(hue)]);
}

QColor whiteColor()
{
    return opaque(0xFFFFFF);
}

QColor blackColor()
{
    return opaque(0x000000);
}

QColor grayColor(Appearance)
{
    return opaque(gray);
}

QColor primaryColor(Appearance appearance)
{
    return opaque(appearance == Appearance::Light ? lightPrimary : darkPrimary);
}

QColor secondaryColor(Appearance appearance)
{
    return opaque(appearance == Appearance::Light ? lightSecondary : darkSecondary);
}

// --- OKLab ------------------------------------------------------------------------------------

// The matrices are Björn Ottosson's, from linear sRGB (D65) through the LMS cone response.
OKLab toOKLab(const QColor& color)
{
    const QColor rgb = color.toRgb();
    const double r = toLinear(rgb.redF());
    const double g = toLinear(rgb.greenF());
    const double b = toLinear(rgb.blueF());
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

namespace {

struct LinearRGB
{
    double r, g, b;

    bool isInGamut() const
    {
        constexpr double tolerance = 1e-7;
        return r >= -tolerance && r <= 1 + tolerance && g >= -tolerance && g <= 1 + tolerance &&
               b >= -tolerance && b <= 1 + tolerance;
    }
};

LinearRGB toLinearRGB(const OKLab& lab)
{
    const double l = std::pow(lab.L + 0.3963377774 * lab.a + 0.2158037573 * lab.b, 3);
    const double m = std::pow(lab.L - 0.1055613458 * lab.a - 0.0638541728 * lab.b, 3);
    const double s = std::pow(lab.L - 0.0894841775 * lab.a - 1.2914855480 * lab.b, 3);
    return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
            -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
            -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

} // namespace

QColor fromOKLab(const OKLab& lab, double alpha)
{
    // The sRGB gamut is not convex in OKLab, so a mix of two colours inside it can leave it
    // (blue towards white does). Clamping channels would shift hue and lightness; lowering chroma
    // at the same lightness and hue, found by bisection, keeps the shade where the mix put it.
    const OKLab clamped{std::clamp(lab.L, 0.0, 1.0), lab.a, lab.b};
    LinearRGB linear = toLinearRGB(clamped);
    if (!linear.isInGamut()) {
        double inside = 0.0;
        double outside = 1.0;
        for (int step = 0; step < 24; ++step) {
            const double middle = (inside + outside) / 2;
            if (toLinearRGB({clamped.L, clamped.a * middle, clamped.b * middle}).isInGamut())
                inside = middle;
            else
                outside = middle;
        }
        linear = toLinearRGB({clamped.L, clamped.a * inside, clamped.b * inside});
    }
    const auto channel = [](double value) {
        return static_cast<float>(toGamma(std::clamp(value, 0.0, 1.0)));
    };
    return QColor::fromRgbF(channel(linear.r), channel(linear.g), channel(linear.b),
                            static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
}

QColor mixColors(const QColor& from, const QColor& to, double amount)
{
    const OKLab a = toOKLab(from);
    const OKLab b = toOKLab(to);
    const auto lerp = [amount](double x, double y) { return x + (y - x) * amount; };
    return fromOKLab({lerp(a.L, b.L), lerp(a.a, b.a), lerp(a.b, b.b)},
                     lerp(from.alphaF(), to.alphaF()));
}

// --- Branch colours ---------------------------------------------------------------------------

QColor paletteColor(int colorIndex, int depth, bool isDirectory, Appearance appearance)
{
    const int hue = (colorIndex % paletteSize + paletteSize) % paletteSize;
    const int shade = std::clamp(depth, 0, depthShades - 1);
    return shadeTable(appearance)
        .shades[static_cast<size_t>(hue)][static_cast<size_t>(shade)][isDirectory ? 1 : 0];
}

QColor chartColor(const FileNode& node, const FileNodePtr& root, Appearance appearance)
{
    const std::string id = node.id();
    const FileNode* branch = childContaining(*root, id);
    if (!branch)
        return secondaryColor(appearance);
    const auto children = root->children();
    const auto position =
        std::find_if(children.begin(), children.end(),
                     [branch](const FileNodePtr& child) { return child.get() == branch; });
    const int colorIndex = static_cast<int>(position - children.begin());
    const auto path = pathTo(root, id);
    const int depth = path && !path->empty() ? static_cast<int>(path->size()) - 1 : 0;
    return paletteColor(colorIndex, depth, node.isDirectory(), appearance);
}

// --- Highlighting -----------------------------------------------------------------------------

ChartHighlighting::ChartHighlighting(ChartKind kind, Appearance appearance, const FileNode* hovered,
                                     const std::set<std::string>& selection)
    : m_appearance(appearance), m_hovered(hovered), m_hoveredID(hovered ? hovered->id() : ""),
      m_selection(&selection)
{
    const bool rings = kind == ChartKind::Rings;
    m_hoverOverlay = withAlpha(whiteColor(), rings ? 0.30 : 0.28);
    m_separator = appearance == Appearance::Dark ? withAlpha(blackColor(), 0.35)
                                                 : withAlpha(whiteColor(), rings ? 0.75 : 0.80);
}

bool ChartHighlighting::isFaded(const FileNode& node) const
{
    if (!m_hovered)
        return false;
    return !node.hasID(m_hoveredID) && !node.liesInside(m_hoveredID) &&
           !node.enclosesID(m_hoveredID);
}

EntryStyle ChartHighlighting::style(const FileNode& node, int colorIndex, int depth) const
{
    EntryStyle style;
    style.fill = paletteColor(colorIndex, depth, node.isDirectory(), m_appearance);
    if (isFaded(node))
        style.fill = withAlpha(style.fill, fadedOpacity);
    if (m_hovered && node.hasID(m_hoveredID))
        style.hoverOverlay = m_hoverOverlay;
    style.separator = m_separator;
    // Building the id allocates, so it is built only when there is a selection to look it up in.
    if (!m_selection->empty() && m_selection->contains(node.id()))
        style.selectionOutline = primaryColor(m_appearance);
    return style;
}

} // namespace quillmore
