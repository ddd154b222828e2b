// The colours of the charts and of the file list's symbols and share bars.
//
// Every top-level child of the shown folder owns one hue of a twelve-hue palette; deeper items of
// its branch are lighter shades of that hue and files are greyer than folders. Shades are mixed
// in OKLab, where equal steps look equal, so that a depth step lightens yellow as visibly as blue
// and the grey of files does not muddy one hue more than another. The appearance is a parameter
// rather than global state, so that both palettes can be tested and previewed side by side.
#pragma once

#include "FileNode.h"

#include <QColor>
#include <optional>
#include <set>
#include <string>

namespace quillmore {

enum class Appearance { Light, Dark };

// The twelve hues in palette order; a colour index wraps around this list.
enum class PaletteHue {
    Blue,
    Orange,
    Purple,
    Green,
    Pink,
    Teal,
    Yellow,
    Indigo,
    Red,
    Mint,
    Brown,
    Cyan,
};
inline constexpr int paletteSize = 12;

// The unshaded palette colour of a hue.
QColor paletteHue(PaletteHue hue, Appearance appearance);

// The neutral colours the charts draw with besides the palette.
QColor whiteColor();
QColor blackColor();
QColor grayColor(Appearance appearance);
// Ordinary text.
QColor primaryColor(Appearance appearance);
// Secondary text; also the colour of items that belong to no branch of the shown folder.
QColor secondaryColor(Appearance appearance);

// --- OKLab ------------------------------------------------------------------------------------

struct OKLab
{
    double L = 0; // lightness, 0 (black) to 1 (white)
    double a = 0; // green (negative) to red (positive)
    double b = 0; // blue (negative) to yellow (positive)
};

// From gamma-encoded sRGB; alpha is ignored.
OKLab toOKLab(const QColor& color);
// To gamma-encoded sRGB. A colour outside the sRGB gamut keeps its lightness and hue and loses
// as much chroma as it must.
QColor fromOKLab(const OKLab& lab, double alpha = 1.0);
// `from` moved towards `to` by `amount` (0 gives `from`, 1 gives `to`), interpolated in OKLab;
// alpha is interpolated linearly.
QColor mixColors(const QColor& from, const QColor& to, double amount);

// --- Branch colours ---------------------------------------------------------------------------

// The colour of a chart entry: the hue of colorIndex (wrapping, negative indices included),
// lightened by depth, and greyed for files.
QColor paletteColor(int colorIndex, int depth, bool isDirectory, Appearance appearance);

// The colour `node` has in a chart of `root`, for places that hold a node but no layout entry.
// The root itself and nodes outside it get the secondary colour.
QColor chartColor(const FileNode& node, const FileNodePtr& root, Appearance appearance);

// --- Highlighting -----------------------------------------------------------------------------

enum class ChartKind { Rings, Treemap };

// How one arc or cell is painted: fill, then the optional hover overlay over the same shape, then
// the separator outline, then the optional selection outline.
struct EntryStyle
{
    QColor fill; // its alpha carries the fading of entries outside the hovered branch
    std::optional<QColor> hoverOverlay;
    QColor separator;
    std::optional<QColor> selectionOutline;

    friend bool operator==(const EntryStyle&, const EntryStyle&) = default;
};

// The highlighting of one paint pass: made once per paint with what is hovered and selected, then
// asked for every entry in layout order. It keeps pointers to the hovered node and the selection,
// which must outlive it.
class ChartHighlighting
{
  public:
    static constexpr double separatorWidth = 1.0;
    static constexpr double selectionWidth = 2.0;
    static constexpr double fadedOpacity = 0.55;

    ChartHighlighting(ChartKind kind, Appearance appearance, const FileNode* hovered,
                      const std::set<std::string>& selection);

    EntryStyle style(const FileNode& node, int colorIndex, int depth) const;
    // Whether `node` lies outside the hovered item's branch (neither it, an ancestor of it nor a
    // descendant of it); false while nothing is hovered.
    bool isFaded(const FileNode& node) const;

  private:
    Appearance m_appearance;
    const FileNode* m_hovered;
    std::string m_hoveredID;
    const std::set<std::string>* m_selection;
    QColor m_hoverOverlay;
    QColor m_separator;
};

} // namespace quillmore
