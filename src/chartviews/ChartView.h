// What the ring chart and the treemap share: their inputs (the shown folder, the selected ids,
// the hovered node, the appearance), the cached layout and when to rebuild it, the pointer
// (hover, leave, single clicks), the tooltip, and how one arc or cell is painted.
//
// A chart view reads everything it shows from its inputs and reports what the user does through
// signals; it knows nothing of the scan session, so that any screen can host it. The layout is
// rebuilt only when the LayoutKey of the shown folder and the view's size changes: hover,
// selection and appearance changes repaint from the cached layout.
#pragma once

// moc cannot parse the standard library's concepts headers that these pull in, and needs
// none of them to read the class.
#ifndef Q_MOC_RUN
#include "ChartColors.h"
#include "FileNodeMetaType.h"
#include "LayoutKey.h"
#endif

#include <QImage>
#include <QWidget>
#include <optional>
#include <set>
#include <string>

class QPainterPath;

namespace quillmore {

class ChartTooltip;

class ChartView : public QWidget
{
    Q_OBJECT
  public:
    explicit ChartView(qsizetype maxDepth, QWidget* parent = nullptr);
    ~ChartView() override;

    void setRoot(FileNodePtr root);
    const FileNodePtr& root() const { return m_root; }
    void setSelection(std::set<std::string> ids);
    const std::set<std::string>& selection() const { return m_selection; }
    // The hovered node as the host knows it (e.g. hovered in the file list). Repaints only; the
    // hovered() signal reports hover changes made by the pointer.
    void setHoveredNode(FileNodePtr node);
    const FileNodePtr& hoveredNode() const { return m_hovered; }
    // The appearance follows the widget's palette (a dark window colour means dark) until a host
    // sets one; a set appearance stays until followPalette() is called.
    void setAppearance(Appearance appearance);
    void followPalette();
    Appearance appearance() const { return m_appearance; }
    void setMaxDepth(qsizetype maxDepth);
    qsizetype maxDepth() const { return m_maxDepth; }

    // The pointer position while the pointer is over the view.
    std::optional<QPointF> hoverLocation() const { return m_hoverLocation; }
    ChartTooltip* tooltip() const { return m_tooltip; }
    // How many layouts this view has built; lets tests and benchmarks see that repaints reuse
    // the cached layout.
    int layoutBuildCount() const { return m_layoutBuildCount; }

    // A click opens a folder that has something to show; anything else is selected.
    static bool canZoomIn(const FileNode& node);

    QSize sizeHint() const override { return {520, 420}; }

  signals:
    void onSelect(quillmore::FileNodePtr node, Qt::KeyboardModifiers modifiers);
    void onZoom(quillmore::FileNodePtr node);
    void hovered(quillmore::FileNodePtr node);

  protected:
    // Builds the layout of `root` (possibly null: the empty layout) for `size`.
    virtual void buildLayout(const FileNodePtr& root, QSizeF size) = 0;
    // Draws the arcs or cells of the layout that reach `area`, in layout order. Runs on a worker
    // thread while the GUI thread waits, possibly on several at once for different areas: it may
    // read the view but must change nothing.
    virtual void drawItems(QPainter& painter, const ChartHighlighting& highlighting,
                           const QRectF& area) const = 0;
    // The node of the arc or cell under `point`, if any.
    virtual FileNodePtr itemAt(QPointF point) const = 0;
    // Draws what lies over the items (the ring chart's centre control).
    virtual void drawOverlay(QPainter&) {}
    // Lets a control over the items take a press or a click before the items do; returns whether
    // it took it.
    virtual bool pressOverlay(QPointF) { return false; }
    virtual bool clickOverlay(QPointF) { return false; }
    // Called when the pointer moves or leaves, after hover has been updated.
    virtual void pointerMoved() {}
    virtual ChartKind kind() const = 0;

    // Fill, hover overlay, separator and selection outline of one arc or cell.
    static void drawItem(QPainter& painter, const QPainterPath& shape, const EntryStyle& style);
    // Brings the layout up to date with the root and the size; cheap when nothing changed.
    void ensureLayout();
    bool isPressed() const { return m_pressed; }

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // The arcs or cells as drawn for the current layout, hover, selection and appearance, so that
    // repaints for anything else (the pointer over the centre control, the tooltip moving, the
    // window exposing the view) only copy it.
    void ensureItemsLayer(double ratio);
    void applyAppearance(Appearance appearance);
    void updateHover(std::optional<QPointF> location);
    void updateTooltip();

    FileNodePtr m_root;
    std::set<std::string> m_selection;
    FileNodePtr m_hovered;
    Appearance m_appearance = Appearance::Light;
    bool m_followsPalette = true;
    qsizetype m_maxDepth;
    std::optional<QPointF> m_hoverLocation;
    std::optional<LayoutKey> m_layoutKey;
    qsizetype m_layoutDepth = -1;
    int m_layoutBuildCount = 0;
    bool m_pressed = false;
    ChartTooltip* m_tooltip;

    struct LayerKey
    {
        int layoutBuildCount;
        const FileNode* hovered;
        quint64 selectionVersion;
        Appearance appearance;
        double ratio;
        QSize pixels;
        friend bool operator==(const LayerKey&, const LayerKey&) = default;
    };
    QImage m_itemsLayer;
    std::optional<LayerKey> m_layerKey;
    quint64 m_selectionVersion = 0;
};

} // namespace quillmore
