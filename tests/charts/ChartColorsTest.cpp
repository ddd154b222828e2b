/*
 * Tests the chart colour code with GoogleTest. It covers OKLab conversion against reference values
 * and round trips, and the palette's wrapping, hue ranges, spacing, and depth and file mixes. It
 * also checks the colour chartColor gives each node of small trees, how ChartHighlighting fades,
 * overlays and outlines entries, the tooltip's text, and where chartTooltipPosition places the
 * tooltip. Trees come from the file and folder helpers, whose ids are full paths and whose names
 * are the last path component. Most checks loop over both appearances, so light and dark are held
 * to the same rules.
 */
#include "ChartColors.h"

#include "ChartTooltipPlacement.h"

#include <QLocale>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

// GoogleTest finds PrintTo overloads by argument-dependent lookup, so they must live in the
// namespace of QColor and QPointF, which these macros open. Failure messages then print #AARRGGBB
// and (x, y) instead of raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QColor& color, std::ostream* out)
{
    *out << color.name(QColor::HexArgb).toStdString();
}
inline void PrintTo(const QPointF& point, std::ostream* out)
{
    *out << "(" << point.x() << ", " << point.y() << ")";
}
QT_END_NAMESPACE

namespace quillmore {
namespace {

// This is the loop range for tests that must hold in light and dark alike.
constexpr Appearance bothAppearances[] = {Appearance::Light, Appearance::Dark};

// The name is the text after the last slash. An id without a slash yields npos, and npos + 1 wraps
// to 0, so the whole id becomes the name.
FileNodePtr file(const std::string& id, int64_t size)
{
    return FileNode::makeFile(id, id.substr(id.rfind('/') + 1), size);
}

FileNodePtr folder(const std::string& id, std::vector<FileNodePtr> children, bool denied = false)
{
    // The file-system root's last component would be empty, so it is named Computer instead.
    const std::string name = id == "/" ? "Computer" : id.substr(id.rfind('/') + 1);
    return FileNode::makeDirectory(id, name, std::move(children), denied);
}

QColor opaque(QRgb rgb)
{
    // Setting the alpha byte of the QRgb turns a 0xRRGGBB literal into a fully opaque colour.
    return QColor::fromRgb(rgb | 0xFF000000u);
}

// Channels as 8-bit values, which is what reaches the screen.
std::string rgb(const QColor& color)
{
    // HexRgb drops alpha, so tests that care about alpha check alphaF separately; comparing at 8
    // bits also lets float noise smaller than one step pass.
    return color.name(QColor::HexRgb).toStdString();
}

double chroma(const OKLab& lab)
{
    // This is the distance from the neutral axis, zero for greys.
    return std::hypot(lab.a, lab.b);
}

// Degrees, 0 to 360.
double hueAngle(const OKLab& lab)
{
    const double angle = std::atan2(lab.b, lab.a) * 180 / std::numbers::pi;
    // atan2 gives −180 to 180, so negative angles are moved up by a full turn; −30 becomes 330.
    return angle < 0 ? angle + 360 : angle;
}

// --- OKLab ------------------------------------------------------------------------------------

TEST(OKLab, KnownValuesOfPrimariesAndNeutrals)
{
    // Reference values published with OKLab (also those of CSS Color 4).
    struct Case
    {
        QRgb rgb;
        OKLab expected;
    };
    const Case cases[] = {
        {0xFFFFFF, {1.0, 0.0, 0.0}},
        {0x000000, {0.0, 0.0, 0.0}},
        {0xFF0000, {0.627955, 0.224863, 0.125846}},
        {0x00FF00, {0.866440, -0.233888, 0.179498}},
        {0x0000FF, {0.452014, -0.032457, -0.311528}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rgb(opaque(c.rgb)));
        // A tolerance of 5e-4 per component allows for the six-digit rounding of the expected
        // values.
        const OKLab lab = toOKLab(opaque(c.rgb));
        EXPECT_NEAR(lab.L, c.expected.L, 5e-4);
        EXPECT_NEAR(lab.a, c.expected.a, 5e-4);
        EXPECT_NEAR(lab.b, c.expected.b, 5e-4);
    }
}

TEST(OKLab, RoundTripKeepsEveryChannel)
{
    // Near-black, near-white and mid-grey values, plus every palette hue in both appearances, must
    // survive the conversion both ways unchanged at 8 bits per channel.
    std::vector<QColor> colors = {opaque(0xFFFFFF), opaque(0x000000), opaque(0x010203),
                                  opaque(0xFEFDFC), opaque(0x808080), opaque(0xFF0000),
                                  opaque(0x00FF00), opaque(0x0000FF), opaque(0x123456)};
    for (Appearance appearance : bothAppearances)
        for (int hue = 0; hue < paletteSize; ++hue)
            colors.push_back(paletteHue(static_cast<PaletteHue>(hue), appearance));
    for (const QColor& color : colors)
        EXPECT_EQ(rgb(fromOKLab(toOKLab(color))), rgb(color));
}

TEST(OKLab, MixingEndpointsAndMidpoint)
{
    const QColor pairs[][2] = {
        {opaque(0xFFFFFF), opaque(0x000000)},
        {opaque(0x297CEF), opaque(0x8C8C8C)},
        {opaque(0xE9C025), opaque(0x4EB4E7)},
    };
    for (const auto& pair : pairs) {
        // The endpoints t = 0 and t = 1 must give back each colour exactly at 8 bits.
        EXPECT_EQ(rgb(mixColors(pair[0], pair[1], 0.0)), rgb(pair[0]));
        EXPECT_EQ(rgb(mixColors(pair[0], pair[1], 1.0)), rgb(pair[1]));
    }
    // Half-way in OKLab lightness is L 0.5: linear 0.125, gamma-encoded 0.3886, channel 99.
    // A plain sRGB mix would give 128 (0x80), a mix in linear light 188 (0xBC).
    EXPECT_EQ(rgb(mixColors(Qt::white, Qt::black, 0.5)), "#636363");
    // Alpha mixes linearly: alpha 0 and 1 at t = 0.25 give 0.25.
    EXPECT_NEAR(mixColors(QColor(255, 0, 0, 0), QColor(255, 0, 0, 255), 0.25).alphaF(), 0.25, 1e-3);
}

// --- Palette ----------------------------------------------------------------------------------

TEST(Palette, ColorIndexWrapsAroundInBothDirections)
{
    struct Case
    {
        int colorIndex;
        PaletteHue hue;
    };
    // The palette repeats every 12 indices, upwards and for negative indices alike: 13 and 25 land
    // on 1, and −1 and −13 land on 11. The int extremes test wrapping at the ends of the range,
    // where INT_MIN leaves remainder 4 and INT_MAX remainder 7 modulo 12.
    const Case cases[] = {
        {0, PaletteHue::Blue},         {11, PaletteHue::Cyan},   {12, PaletteHue::Blue},
        {13, PaletteHue::Orange},      {25, PaletteHue::Orange}, {-1, PaletteHue::Cyan},
        {-12, PaletteHue::Blue},       {-13, PaletteHue::Cyan},  {INT_MIN, PaletteHue::Pink},
        {INT_MAX, PaletteHue::Indigo},
    };
    for (Appearance appearance : bothAppearances)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.colorIndex);
            // Depth 0 with a folder leaves the hue unmixed, so the result must equal paletteHue
            // exactly.
            EXPECT_EQ(paletteColor(c.colorIndex, 0, true, appearance),
                      paletteHue(c.hue, appearance));
        }
}

// Each colour keeps the hue it is named after (OKLCh hue angle, degrees), so that the palette's
// order cannot silently change.
TEST(Palette, HuesKeepTheirNames)
{
    struct Case
    {
        PaletteHue hue;
        double from;
        double to;
    };
    const Case cases[] = {
        {PaletteHue::Blue, 245, 270},   {PaletteHue::Orange, 40, 65},
        {PaletteHue::Purple, 295, 325}, {PaletteHue::Green, 135, 160},
        {PaletteHue::Pink, 340, 365},   {PaletteHue::Teal, 180, 205},
        {PaletteHue::Yellow, 85, 105},  {PaletteHue::Indigo, 270, 292},
        {PaletteHue::Red, 15, 35},      {PaletteHue::Mint, 160, 185},
        {PaletteHue::Brown, 50, 75},    {PaletteHue::Cyan, 222, 245},
    };
    for (Appearance appearance : bothAppearances)
        for (const Case& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.hue));
            const OKLab lab = toOKLab(paletteHue(c.hue, appearance));
            double angle = hueAngle(lab);
            // Raising an angle below the range by 360 lets a range that crosses 0 be written past
            // 360; Pink's 340–365 accepts a hue of 3° as 363°.
            if (angle < c.from)
                angle += 360;
            EXPECT_GE(angle, c.from);
            EXPECT_LE(angle, c.to);
            // Brown is the one muted hue; every other one is clearly coloured.
            EXPECT_EQ(chroma(lab) < 0.09, c.hue == PaletteHue::Brown) << chroma(lab);
        }
}

TEST(Palette, EveryTwoHuesAreDistinguishable)
{
    for (Appearance appearance : bothAppearances)
        for (int i = 0; i < paletteSize; ++i)
            for (int j = i + 1; j < paletteSize; ++j) {
                const OKLab a = toOKLab(paletteHue(static_cast<PaletteHue>(i), appearance));
                const OKLab b = toOKLab(paletteHue(static_cast<PaletteHue>(j), appearance));
                // Each pair of hues must be at least 0.10 apart by Euclidean distance in OKLab, in
                // each appearance.
                EXPECT_GE(std::hypot(a.L - b.L, a.a - b.a, a.b - b.b), 0.10)
                    << "hues " << i << " and " << j;
            }
}

// Mixing towards white in OKLab moves lightness towards 1 and shrinks a and b by the same factor,
// so the share of white can be read back from the result. Where the mix leaves the sRGB gamut,
// the colour may lose a little more chroma, but never lightness or hue.
TEST(Palette, DepthMixesInWhiteUpToALimit)
{
    struct Case
    {
        int depth;
        double white;
    };
    // White grows by 0.13 per depth level and stops at 0.55. Depth 4 gives 0.52, depth 5 would
    // give 0.65 and is held at 0.55, and depth 0 or below mixes in none.
    const Case cases[] = {{-3, 0.0}, {0, 0.0},  {1, 0.13}, {2, 0.26}, {3, 0.39},
                          {4, 0.52}, {5, 0.55}, {6, 0.55}, {40, 0.55}};
    for (Appearance appearance : bothAppearances)
        for (int hue = 0; hue < paletteSize; ++hue)
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << "hue " << hue << " depth " << c.depth);
                const OKLab base = toOKLab(paletteHue(static_cast<PaletteHue>(hue), appearance));
                const OKLab shade = toOKLab(paletteColor(hue, c.depth, true, appearance));
                // Mixing a share w of white gives L = base + w(1 − base), so w = (L − base) / (1 −
                // base); base 0.6 with L 0.808 reads back as 0.52.
                EXPECT_NEAR((shade.L - base.L) / (1 - base.L), c.white, 0.002);
                const double chromaRatio = chroma(shade) / chroma(base);
                // Chroma may fall up to 0.05 below the exact 1 − w where gamut clipping takes
                // some, but may not rise more than 0.003 above it.
                EXPECT_LE(chromaRatio, 1 - c.white + 0.003);
                EXPECT_GE(chromaRatio, 1 - c.white - 0.05);
                EXPECT_NEAR(hueAngle(shade), hueAngle(base), 1.0);
            }
}

TEST(Palette, FilesMixInThirtyPercentGray)
{
    for (Appearance appearance : bothAppearances) {
        const OKLab gray = toOKLab(grayColor(appearance));
        // ASSERT ends the whole test at once, because the chroma and hue checks below hold only if
        // the gray adds no colour of its own.
        ASSERT_LT(chroma(gray), 1e-3) << "gray must be neutral";
        for (int hue = 0; hue < paletteSize; ++hue)
            for (int depth : {0, 2, 6}) {
                SCOPED_TRACE(testing::Message() << "hue " << hue << " depth " << depth);
                const OKLab folderShade = toOKLab(paletteColor(hue, depth, true, appearance));
                const OKLab fileShade = toOKLab(paletteColor(hue, depth, false, appearance));
                // This is a 30 % gray mix: lightness is 0.7 × the folder's plus 0.3 × the gray's,
                // and chroma shrinks to 0.7 because the gray has none.
                EXPECT_NEAR(fileShade.L, 0.7 * folderShade.L + 0.3 * gray.L, 0.002);
                EXPECT_NEAR(chroma(fileShade), 0.7 * chroma(folderShade), 0.003);
                EXPECT_NEAR(hueAngle(fileShade), hueAngle(folderShade), 1.0);
            }
    }
}

// --- chartColor -------------------------------------------------------------------------------

TEST(ChartColor, FollowsTheBranchAndDepthOfTheNodeInTheRoot)
{
    // Children sort by size: /r/big (index 0), /r/mid (1), /r/small.txt (2).
    const FileNodePtr root =
        folder("/r", {file("/r/small.txt", 10), folder("/r/mid", {file("/r/mid/x.png", 200)}),
                      folder("/r/big", {folder("/r/big/sub", {file("/r/big/sub/deep.txt", 500),
                                                              folder("/r/big/sub/empty", {})}),
                                        file("/r/big/b.txt", 100)})});
    // elsewhere lies outside /r, while sameIDOtherTree carries the id of /r/big/sub/deep.txt but
    // belongs to a tree of its own.
    const FileNodePtr elsewhere = file("/s/other.txt", 5);
    const FileNodePtr sameIDOtherTree = file("/r/big/sub/deep.txt", 1);
    // The prefix rule: /r/bigger is not inside /r/big, and belongs to no branch.
    const FileNodePtr lookalike = file("/r/bigger", 1);

    struct Case
    {
        const char* id;
        int colorIndex;
        int depth;
        bool isDirectory;
    };
    // The colour index is the position of the root's child that the node descends from, and the
    // depth counts levels below that child; /r/big/sub/deep.txt is two levels under /r/big, so it
    // gets index 0 and depth 2.
    const Case cases[] = {
        {"/r/big", 0, 0, true},
        {"/r/big/sub", 0, 1, true},
        {"/r/big/sub/deep.txt", 0, 2, false},
        {"/r/big/sub/empty", 0, 2, true},
        {"/r/big/b.txt", 0, 1, false},
        {"/r/mid", 1, 0, true},
        {"/r/mid/x.png", 1, 1, false},
        {"/r/small.txt", 2, 0, false},
    };
    for (Appearance appearance : bothAppearances) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            // findNode looks the id up within root, and ASSERT stops the test before a missing
            // node is dereferenced.
            const FileNodePtr node = findNode(root, c.id);
            ASSERT_TRUE(node);
            EXPECT_EQ(chartColor(*node, root, appearance),
                      paletteColor(c.colorIndex, c.depth, c.isDirectory, appearance));
        }
        // The root itself, a node outside it and the lookalike all take the neutral secondary
        // colour.
        EXPECT_EQ(chartColor(*root, root, appearance), secondaryColor(appearance));
        EXPECT_EQ(chartColor(*elsewhere, root, appearance), secondaryColor(appearance));
        EXPECT_EQ(chartColor(*lookalike, root, appearance), secondaryColor(appearance));
        // Only the id matters, not whether the node object belongs to this tree.
        EXPECT_EQ(chartColor(*sameIDOtherTree, root, appearance),
                  paletteColor(0, 2, false, appearance));
    }
}

TEST(ChartColor, ChildrenOfTheFileSystemRoot)
{
    // The root's id is a bare slash, so its children's ids start with "/" alone rather than the
    // root id plus a slash. Even so, /home (20 bytes) gets index 0 and /f (5 bytes) index 1.
    const FileNodePtr root = folder("/", {folder("/home", {file("/home/a", 20)}), file("/f", 5)});
    EXPECT_EQ(chartColor(*findNode(root, "/home/a"), root, Appearance::Dark),
              paletteColor(0, 1, false, Appearance::Dark));
    EXPECT_EQ(chartColor(*findNode(root, "/f"), root, Appearance::Dark),
              paletteColor(1, 0, false, Appearance::Dark));
}

// --- Highlighting -----------------------------------------------------------------------------

class Highlighting : public testing::Test
{
  protected:
    // /r/a/b/f is a file at depth 2; /r/ab merely extends /r/a without a slash.
    const FileNodePtr root = folder(
        "/r", {folder("/r/a", {folder("/r/a/b", {file("/r/a/b/f", 40), file("/r/a/b/g", 30)}),
                               file("/r/a/h", 20)}),
               folder("/r/ab", {file("/r/ab/k", 15)}), file("/r/c", 10)});

    const FileNode* node(const char* id) const
    {
        // This uses EXPECT because ASSERT cannot appear in a function that returns a value; a
        // missing id is reported and a null pointer is returned.
        const FileNode* found = findNode(root, id).get();
        EXPECT_TRUE(found) << id;
        return found;
    }
};

TEST_F(Highlighting, OnlyTheHoveredBranchKeepsFullStrength)
{
    const char* const entries[] = {"/r/a",   "/r/a/b", "/r/a/b/f", "/r/a/b/g",
                                   "/r/a/h", "/r/ab",  "/r/ab/k",  "/r/c"};
    struct Case
    {
        const char* hovered; // nullptr: nothing hovered
        std::vector<std::string> fullStrength;
    };
    // Each case lists the entries that keep alpha 1; every other entry in entries is faded.
    const Case cases[] = {
        {nullptr, {"/r/a", "/r/a/b", "/r/a/b/f", "/r/a/b/g", "/r/a/h", "/r/ab", "/r/ab/k", "/r/c"}},
        // A file at depth 2: its two ancestors and itself, not its sibling.
        {"/r/a/b/f", {"/r/a", "/r/a/b", "/r/a/b/f"}},
        // A folder: its ancestors and all its descendants; /r/ab is not inside /r/a.
        {"/r/a", {"/r/a", "/r/a/b", "/r/a/b/f", "/r/a/b/g", "/r/a/h"}},
        {"/r/ab/k", {"/r/ab", "/r/ab/k"}},
        // The shown folder itself: every entry lies inside it.
        {"/r", {"/r/a", "/r/a/b", "/r/a/b/f", "/r/a/b/g", "/r/a/h", "/r/ab", "/r/ab/k", "/r/c"}},
    };
    const std::set<std::string> noSelection;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hovered ? c.hovered : "nothing hovered");
        // A null hovered node means nothing is hovered, which leaves every entry at full strength.
        const FileNode* hovered = c.hovered ? findNode(root, c.hovered).get() : nullptr;
        const ChartHighlighting highlighting(ChartKind::Rings, Appearance::Light, hovered,
                                             noSelection);
        for (const char* id : entries) {
            SCOPED_TRACE(id);
            const bool full =
                std::find(c.fullStrength.begin(), c.fullStrength.end(), id) != c.fullStrength.end();
            // The fill must match paletteColor for the same index and depth in RGB, so
            // highlighting changes only the alpha: 1 inside the hovered branch and 0.55 elsewhere.
            const EntryStyle style = highlighting.style(*node(id), 3, 1);
            const QColor unfaded = paletteColor(3, 1, node(id)->isDirectory(), Appearance::Light);
            EXPECT_EQ(rgb(style.fill), rgb(unfaded));
            EXPECT_NEAR(style.fill.alphaF(), full ? 1.0 : 0.55, 1e-3);
            // Only the hovered entry itself gets the overlay.
            EXPECT_EQ(style.hoverOverlay.has_value(), c.hovered && std::string(c.hovered) == id);
        }
    }
}

TEST_F(Highlighting, EverythingLiesInsideTheFileSystemRoot)
{
    const FileNodePtr top =
        folder("/", {folder("/usr", {file("/usr/lib", 5)}), file("/vmlinuz", 3)});
    const std::set<std::string> noSelection;
    const ChartHighlighting rootHovered(ChartKind::Treemap, Appearance::Dark, top.get(),
                                        noSelection);
    // Hovering the root keeps both of its branches at full strength.
    EXPECT_FALSE(rootHovered.isFaded(*findNode(top, "/usr/lib")));
    EXPECT_FALSE(rootHovered.isFaded(*findNode(top, "/vmlinuz")));
    const ChartHighlighting deepHovered(ChartKind::Treemap, Appearance::Dark,
                                        findNode(top, "/usr/lib").get(), noSelection);
    // Hovering /usr/lib keeps its ancestor /usr at full strength but fades the other branch,
    // /vmlinuz.
    EXPECT_FALSE(deepHovered.isFaded(*findNode(top, "/usr")));
    EXPECT_TRUE(deepHovered.isFaded(*findNode(top, "/vmlinuz")));
}

TEST_F(Highlighting, OverlayAndSeparatorPerChartAndAppearance)
{
    struct Case
    {
        ChartKind kind;
        Appearance appearance;
        double overlayAlpha;
        QRgb separator;
        double separatorAlpha;
    };
    // The hover overlay is white at 0.30 on rings and 0.28 on the treemap in either appearance.
    // Separators are white in light (0.75 on rings, 0.80 on the treemap) and black at 0.35 in
    // dark.
    const Case cases[] = {
        {ChartKind::Rings, Appearance::Light, 0.30, 0xFFFFFF, 0.75},
        {ChartKind::Rings, Appearance::Dark, 0.30, 0x000000, 0.35},
        {ChartKind::Treemap, Appearance::Light, 0.28, 0xFFFFFF, 0.80},
        {ChartKind::Treemap, Appearance::Dark, 0.28, 0x000000, 0.35},
    };
    const std::set<std::string> noSelection;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.kind) << "/" << static_cast<int>(c.appearance));
        const FileNode* hovered = node("/r/a/h");
        const EntryStyle style =
            ChartHighlighting(c.kind, c.appearance, hovered, noSelection).style(*hovered, 0, 1);
        ASSERT_TRUE(style.hoverOverlay);
        EXPECT_EQ(rgb(*style.hoverOverlay), "#ffffff");
        EXPECT_NEAR(style.hoverOverlay->alphaF(), c.overlayAlpha, 1e-3);
        EXPECT_EQ(rgb(style.separator), rgb(opaque(c.separator)));
        EXPECT_NEAR(style.separator.alphaF(), c.separatorAlpha, 1e-3);
    }
}

TEST_F(Highlighting, SelectedEntriesGetThePrimaryOutline)
{
    // /r/elsewhere is in the selection but not in the tree, and must change nothing else.
    const std::set<std::string> selection = {"/r/a/b", "/r/c", "/r/elsewhere"};
    for (Appearance appearance : bothAppearances) {
        const ChartHighlighting highlighting(ChartKind::Rings, appearance, nullptr, selection);
        struct Case
        {
            const char* id;
            bool selected;
        };
        // Selecting a folder outlines neither its children nor its parent.
        const Case cases[] = {{"/r/a/b", true},
                              {"/r/c", true},
                              {"/r/a", false},
                              {"/r/a/b/f", false},
                              {"/r/ab", false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            const EntryStyle style = highlighting.style(*node(c.id), 0, 0);
            ASSERT_EQ(style.selectionOutline.has_value(), c.selected);
            if (c.selected) {
                EXPECT_EQ(*style.selectionOutline, primaryColor(appearance));
            }
        }
    }
}

// --- Tooltip ----------------------------------------------------------------------------------

class TooltipText : public testing::Test
{
  protected:
    // The default locale is pinned to US English, so thousand separators and decimal points match
    // the expected strings on any machine.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // This restores the locale that was the default when the fixture was constructed.
    void TearDown() override { QLocale::setDefault(m_saved); }

  private:
    QLocale m_saved;
};

TEST_F(TooltipText, FoldersHaveThreePartsAndFilesTwo)
{
    // 1,024 files of 1,171,875 bytes make a 1.2 GB folder; with a second file the root holds
    // 3,478,260,870 bytes, so the folder's share is 34.4999…%, written 34.5%.
    std::vector<FileNodePtr> files;
    // 1,024 × 1,171,875 = 1,200,000,000 bytes, which is the folder's 1.2 GB.
    for (int i = 0; i < 1024; ++i)
        files.push_back(file("/r/Photos/p" + std::to_string(i) + ".jpg", 1'171'875));
    const FileNodePtr root =
        folder("/r", {folder("/r/Photos", std::move(files)), file("/r/disk.img", 2'278'260'870)});
    struct Case
    {
        const char* id;
        ChartTooltipText expected;
    };
    // A file of 1,171,875 bytes is 0.034 % of the root, so it prints as 0.0%. The root's 1,026
    // items are the 1,024 photos, the Photos folder and disk.img.
    const Case cases[] = {
        {"/r/Photos", {"Photos", "1.2 GB · 34.5% · 1,024 items"}},
        {"/r/disk.img", {"disk.img", "2.28 GB · 65.5%"}},
        {"/r/Photos/p7.jpg", {"p7.jpg", "1.2 MB · 0.0%"}},
        {"/r", {"r", "3.48 GB · 100.0% · 1,026 items"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ChartTooltipText text = chartTooltipText(*findNode(root, c.id), *root);
        EXPECT_EQ(text.name.toStdString(), c.expected.name.toStdString());
        EXPECT_EQ(text.details.toStdString(), c.expected.details.toStdString());
    }
}

TEST_F(TooltipText, AnEmptyRootGivesZeroShares)
{
    // With a root of zero bytes the shares print as 0.0%, and an empty folder reports 0 items.
    const FileNodePtr root = folder("/e", {folder("/e/inner", {}), file("/e/zero", 0)});
    EXPECT_EQ(chartTooltipText(*findNode(root, "/e/inner"), *root).details.toStdString(),
              "Zero KB · 0.0% · 0 items");
    EXPECT_EQ(chartTooltipText(*findNode(root, "/e/zero"), *root).details.toStdString(),
              "Zero KB · 0.0%");
}

TEST(TooltipPlacement, OffsetFromThePointerAndKeptInsideTheArea)
{
    // The cases put the reserved box at 280 × 48: pointer 302, 334 plus the 18-point offset
    // reaches exactly 600 − 280 and 400 − 48.
    const QSizeF reserved = ChartTooltipMetrics::reservedSize;
    struct Case
    {
        QPointF pointer;
        QSizeF tooltip;
        QRectF area;
        QPointF expected;
    };
    // The position is the pointer plus 18, capped at the area's right minus the width and bottom
    // minus the height, then raised to the area's left and top, which win when the area is too
    // small: 200 − 280 = −80 becomes 0. A 120 × 40 tooltip at 590, 390 is capped to 480, 360. In
    // the offset area, 690 + 18 = 708 is capped at 700 − 280 = 420.
    const Case cases[] = {
        // 18 points right of and below the pointer.
        {{10, 10}, reserved, {0, 0, 600, 400}, {28, 28}},
        // Near the bottom-right corner: pulled back to W − 280, H − 48.
        {{590, 390}, reserved, {0, 0, 600, 400}, {320, 352}},
        // Only one edge near.
        {{590, 10}, reserved, {0, 0, 600, 400}, {320, 28}},
        {{10, 390}, reserved, {0, 0, 600, 400}, {28, 352}},
        // Exactly at the limit and one point past it.
        {{302, 334}, reserved, {0, 0, 600, 400}, {320, 352}},
        {{303, 335}, reserved, {0, 0, 600, 400}, {320, 352}},
        {{301, 333}, reserved, {0, 0, 600, 400}, {319, 351}},
        // An area smaller than the box pins the tooltip to its corner.
        {{100, 20}, reserved, {0, 0, 200, 40}, {0, 0}},
        {{-50, -50}, reserved, {0, 0, 200, 40}, {0, 0}},
        // A pointer left of or above the area (still reported while dragging out).
        {{-30, -30}, reserved, {0, 0, 600, 400}, {0, 0}},
        // The tooltip's own size when it is known.
        {{590, 390}, {120, 40}, {0, 0, 600, 400}, {480, 360}},
        {{10, 10}, {320, 90}, {0, 0, 600, 400}, {28, 28}},
        {{590, 390}, {320, 90}, {0, 0, 600, 400}, {280, 310}},
        // An area that does not start at the origin.
        {{110, 60}, reserved, {100, 50, 600, 400}, {128, 78}},
        {{690, 440}, reserved, {100, 50, 600, 400}, {420, 402}},
        {{0, 0}, reserved, {100, 50, 600, 400}, {100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "pointer (" << c.pointer.x() << ", " << c.pointer.y() << ") tooltip "
                     << c.tooltip.width() << "×" << c.tooltip.height() << " area " << c.area.width()
                     << "×" << c.area.height());
        EXPECT_EQ(chartTooltipPosition(c.pointer, c.tooltip, c.area), c.expected);
    }
}

} // namespace
} // namespace quillmore
