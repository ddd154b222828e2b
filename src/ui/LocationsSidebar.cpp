/*
 * Builds the sidebar of places to scan: a list over LocationsSidebarModel filled from the
 * session's volumes, the folder shortcuts and the recent locations, with a Full Disk Access hint
 * and a Scan Folder button below it. The sidebar mirrors the session's active location into the
 * list's selection and turns a selection by the user into ScanSession::openLocation. m_mirroring
 * marks the selection changes the sidebar makes itself, so they are not taken as the user's
 * choice. Rows are rebuilt when volumes or recents change, keeping the scroll position, and
 * relative dates refresh every minute.
 */
#include "LocationsSidebar.h"

#include "FileNode.h"
#include "FolderShortcuts.h"
#include "FullDiskAccess.h"
#include "GlassPanel.h"
#include "LocationsSidebarDelegate.h"
#include "LocationsSidebarModel.h"
#include "ScanSession.h"
#include "SymbolIcons.h"
#include "UiStyle.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace quillmore {

namespace {

// A one-line text that ends in "…" when the column is too narrow, with the whole text as its
// tooltip then.
class ElidedLabel : public QLabel
{
  public:
    using QLabel::QLabel;

    // A minimum of 16 pixels wide lets the layout squeeze the label, while sizeHint asks for the
    // whole text's width.
    QSize minimumSizeHint() const override { return {16, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(text()), QLabel::sizeHint().height()};
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, width());
        // Recomputed on each paint, so the tooltip appears only while the text is elided and
        // disappears once it fits.
        setToolTip(shown == text() ? QString() : text());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), int(alignment()) | Qt::TextSingleLine, shown);
    }
};

// The hint that appears while the session lacks Full Disk Access, on a glass panel.
class FullDiskAccessRow : public QWidget
{
  public:
    explicit FullDiskAccessRow(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("fullDiskAccessRow"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 8, 10, 8);
        layout->setSpacing(10);

        m_symbol = new QLabel(this);
        // A fixed width keeps the text column in the same place whatever the glyph's own width.
        m_symbol->setFixedWidth(22);
        m_symbol->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_symbol);

        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        // The title may take two lines in a narrow sidebar; the explanation stays on one.
        auto* title = new QLabel(tr("Full Disk Access is off"), this);
        title->setWordWrap(true);
        title->setFont(textFont(font(), TextStyle::Callout, QFont::DemiBold));
        auto* detail = new ElidedLabel(tr("Needed to scan every folder without prompts"), this);
        detail->setFont(textFont(font(), TextStyle::Caption2));
        setTextColor(detail, secondaryShade(palette()));
        texts->addWidget(title);
        texts->addWidget(detail);
        layout->addLayout(texts, 1);

        auto* allow = new QPushButton(tr("Allow…"), this);
        allow->setObjectName(QStringLiteral("allowButton"));
        allow->setToolTip(tr("Opens System Settings › Privacy & Security › Full Disk Access"));
        allow->setFont(textFont(font(), TextStyle::Subheadline, QFont::DemiBold));
        // A small button: as wide as its text, not the style's minimum for dialog buttons.
        const QFontMetrics metrics(allow->font());
        // Example: text 50 pixels wide and 16 high gives a button of 68 by 24.
        allow->setFixedSize(metrics.horizontalAdvance(allow->text()) + 18, metrics.height() + 8);
        allow->setCursor(Qt::PointingHandCursor);
        // The accent-filled look of the one action that matters here.
        QPalette prominent = allow->palette();
        prominent.setColor(QPalette::Button, prominent.color(QPalette::Highlight));
        prominent.setColor(QPalette::ButtonText, prominent.color(QPalette::HighlightedText));
        allow->setPalette(prominent);
        connect(allow, &QPushButton::clicked, this, [] { openFullDiskAccessSettings(); });
        layout->addWidget(allow, 0, Qt::AlignVCenter);
        updateSymbol();
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintGlassPanel(painter, rect(), 12, appearanceOf(palette()));
    }

    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            updateSymbol();
    }

  private:
    void updateSymbol()
    {
        m_symbol->setPixmap(glyphPixmap("lock.shield", int(textSize(TextStyle::Title3)),
                                        devicePixelRatioF(), QColor(255, 149, 0)));
    }

    QLabel* m_symbol;
};

} // namespace

// Every member widget, the model and the timer are parented to the sidebar, so they are deleted
// with it.
LocationsSidebar::LocationsSidebar(ScanSession* session, QWidget* parent)
    : QWidget(parent), m_session(session), m_model(new LocationsSidebarModel(this)),
      m_list(new QListView(this)), m_fullDiskAccessRow(new FullDiskAccessRow(this)),
      m_scanFolderButton(new QPushButton(this)), m_dateTimer(new QTimer(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_list->setObjectName(QStringLiteral("locationsList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new LocationsSidebarDelegate(m_list));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setMouseTracking(true);
    m_list->viewport()->setAttribute(Qt::WA_Hover);
    // The sidebar's own tint shows through the list.
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    layout->addWidget(m_list, 1);

    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(10, 10, 10, 10);
    bottom->setSpacing(8);
    bottom->addWidget(m_fullDiskAccessRow);
    // The Trash row (its size, "Empty…", the confirmation and the error alert) belongs here,
    // between the access hint and "Scan Folder…".
    m_scanFolderButton->setObjectName(QStringLiteral("scanFolderButton"));
    m_scanFolderButton->setText(tr("Scan Folder…"));
    m_scanFolderButton->setMinimumHeight(28);
    m_scanFolderButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateScanFolderIcon();
    bottom->addWidget(m_scanFolderButton);
    layout->addLayout(bottom);

    connect(m_scanFolderButton, &QPushButton::clicked, this, [this] {
        // Not inside the click: the folder dialog runs its own event loop.
        QPointer<ScanSession> session(m_session);
        // The QPointer skips the call when the session is gone by then, and the context object
        // drops it when the sidebar is.
        QTimer::singleShot(0, this, [session] {
            if (session)
                session->chooseFolder();
        });
    });
    // Connected after setModel, since setting a model gives the view a new selection model.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LocationsSidebar::onHighlightChanged);
    connect(m_list, &QWidget::customContextMenuRequested, this, &LocationsSidebar::showContextMenu);

    connect(m_session, &ScanSession::volumesChanged, this, &LocationsSidebar::rebuildRows);
    connect(m_session->recents(), &RecentLocationsStore::locationsChanged, this,
            &LocationsSidebar::rebuildRows);
    connect(m_session, &ScanSession::hasFullDiskAccessChanged, this,
            &LocationsSidebar::updateFullDiskAccessRow);
    // The session's choice goes through highlight, whose m_mirroring flag keeps it from being
    // opened a second time.
    connect(m_session, &ScanSession::activeLocationIDChanged, this, [this] {
        m_selection = m_session->activeLocationID();
        highlight(m_selection);
    });

    // "2 minutes ago" has to move on while the window stays open.
    m_dateTimer->setInterval(std::chrono::minutes(1));
    connect(m_dateTimer, &QTimer::timeout, this,
            [this] { m_model->refreshDates(QDateTime::currentDateTime()); });
    m_dateTimer->start();

    // Initial state: the active location is recorded before the first rebuild, so that rebuild can
    // highlight it.
    m_selection = m_session->activeLocationID();
    rebuildRows();
    updateFullDiskAccessRow();
}

std::optional<std::string> LocationsSidebar::selectedIdentifier() const
{
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return std::nullopt;
    // The list allows a single selection, so the first selected index is the only one.
    return selected.first().data(LocationsSidebarModel::IdentifierRole).toByteArray().toStdString();
}

void LocationsSidebar::paintEvent(QPaintEvent*)
{
    // A sidebar sits a shade apart from the content beside it.
    QPainter painter(this);
    const QColor window = palette().color(QPalette::Window);
    // Dark windows are lightened to 112 percent and light ones darkened by a factor of 1.04.
    painter.fillRect(rect(), appearanceOf(palette()) == Appearance::Dark ? window.lighter(112)
                                                                         : window.darker(104));
}

void LocationsSidebar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateScanFolderIcon();
}

void LocationsSidebar::updateScanFolderIcon()
{
    // The same side for the pixmap and the icon size keeps the glyph from being rescaled.
    const int side = 16;
    m_scanFolderButton->setIcon(
        QIcon(glyphPixmap("folder.badge.plus", side, devicePixelRatioF(),
                          m_scanFolderButton->palette().color(QPalette::ButtonText))));
    m_scanFolderButton->setIconSize(QSize(side, side));
}

void LocationsSidebar::rebuildRows()
{
    // The scroll position is taken before setContents and put back after it.
    const int scrolled = m_list->verticalScrollBar()->value();
    // Any selection changes while the model's contents are replaced are ignored, so refilling the
    // model never opens a location.
    m_mirroring = true;
    m_model->setContents(m_session->volumes(), folderShortcuts(), m_session->recents()->locations(),
                         QDateTime::currentDateTime());
    m_mirroring = false;
    // The previous choice is selected again in the new rows, or the selection is cleared if it is
    // no longer listed.
    highlight(m_selection);
    m_list->verticalScrollBar()->setValue(scrolled);
}

void LocationsSidebar::highlight(const std::optional<std::string>& identifier)
{
    // An identifier missing from the rows gives -1, which clears the selection.
    const int row = identifier ? m_model->rowOf(*identifier) : -1;
    m_mirroring = true;
    if (row >= 0)
        m_list->selectionModel()->setCurrentIndex(m_model->index(row),
                                                  QItemSelectionModel::ClearAndSelect);
    else
        m_list->selectionModel()->clearSelection();
    m_mirroring = false;
}

void LocationsSidebar::onHighlightChanged()
{
    if (m_mirroring)
        return;
    const std::optional<std::string> chosen = selectedIdentifier();
    // A cleared selection, or one matching the location already recorded, opens nothing.
    if (!chosen || chosen == m_selection)
        return;
    m_selection = chosen;
    open(*chosen);
}

void LocationsSidebar::open(const std::string& identifier)
{
    // Volumes first, then shortcuts, then recents: the first place with this identifier wins.
    std::optional<std::string> location;
    // Identifiers are a prefix ("volume:", "folder:" or "recent:") and the volume id, the
    // normalized shortcut path or the recent path; a volume opens by its url. An identifier that
    // matches nothing opens nothing.
    for (const VolumeInfo& volume : m_session->volumes())
        if ("volume:" + volume.id == identifier) {
            location = volume.url;
            break;
        }
    if (!location)
        for (const FolderShortcut& shortcut : folderShortcuts())
            if ("folder:" + normalizedPath(shortcut.path) == identifier) {
                location = shortcut.path;
                break;
            }
    if (!location)
        for (const RecentLocation& recent : m_session->recents()->locations())
            if ("recent:" + recent.path == identifier) {
                location = recent.path;
                break;
            }
    if (location)
        m_session->openLocation(*location, identifier);
}

void LocationsSidebar::showContextMenu(const QPoint& position)
{
    const QModelIndex index = m_list->indexAt(position);
    // Only Recent rows get a menu; clicks on empty space or other rows are ignored.
    if (!index.isValid() || m_model->row(index.row()).kind != LocationsSidebarModel::Kind::Recent)
        return;
    // Copied out of the model, so the action still holds it after the rows are rebuilt.
    const RecentLocation recent = m_model->row(index.row()).recent;
    auto* menu = new QMenu(this);
    // popup() does not block; deleting on close frees each menu once it is dismissed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* remove = menu->addAction(tr("Remove from Recents"));
    remove->setIcon(QIcon::fromTheme(QStringLiteral("edit-delete-remove"),
                                     QIcon::fromTheme(QStringLiteral("list-remove"))));
    // The action does nothing if the recents store is gone by the time it is triggered.
    QPointer<RecentLocationsStore> store(m_session->recents());
    connect(remove, &QAction::triggered, this, [store, recent] {
        if (store)
            store->remove(recent);
    });
    menu->popup(m_list->viewport()->mapToGlobal(position));
}

void LocationsSidebar::updateFullDiskAccessRow()
{
    // The hint shows only while the session lacks Full Disk Access, and this is re-run on each
    // change of that state.
    m_fullDiskAccessRow->setVisible(!m_session->hasFullDiskAccess());
}

} // namespace quillmore
