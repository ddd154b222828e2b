/*
 * Follows the desktop's light or dark preference and switches the whole application between the
 * platform's own palette and style and a dark palette on Fusion. The preference comes from the
 * QUILLMORE_APPEARANCE environment variable when it holds a known value. Otherwise it comes from
 * the portal's Settings interface on the session bus: it is read once at construction, and later
 * values arrive through the SettingChanged signal. Every path ends in apply, which compares the
 * wanted state with m_darkApplied. It restores the palette and style captured at construction, so
 * the object has to be built before anything else changes the application's appearance.
 */
#include "DesktopAppearance.h"

#include "UiStyle.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <QStyle>
#include <QStyleFactory>

namespace quillmore {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// The value is lowercased first, so "Dark" and "DARK" also select dark; unset or any other value
// gives nullopt and leaves the choice to the portal.
std::optional<ColorScheme> overriddenScheme()
{
    const QByteArray value = qgetenv("QUILLMORE_APPEARANCE").toLower();
    if (value == "dark")
        return ColorScheme::Dark;
    if (value == "light")
        return ColorScheme::Light;
    return std::nullopt;
}

// Falls back to NoPreference when there is no session bus, when the call fails or times out, or
// when the reply carries no arguments.
ColorScheme portalScheme()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return ColorScheme::NoPreference;
    QDBusInterface settings(portalService, portalPath, settingsInterface, bus);
    // A desktop without a portal must not hold up the start of the window.
    settings.setTimeout(500);
    const QDBusMessage reply =
        settings.call(QStringLiteral("Read"), appearanceGroup, colorSchemeKey);
    // A missing portal or a timeout yields an error reply rather than a ReplyMessage, which lands
    // here.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return ColorScheme::NoPreference;
    return colorSchemeFromPortal(reply.arguments().first());
}

} // namespace

// Read wraps the number in one or more D-Bus variants, and the loop strips any depth of them. For
// example, QDBusVariant(QDBusVariant(1)) unwraps twice to 1 and gives Dark. A non-numeric value
// and every number other than 1 and 2, 0 included, give NoPreference.
ColorScheme colorSchemeFromPortal(const QVariant& value)
{
    QVariant inner = value;
    while (inner.metaType() == QMetaType::fromType<QDBusVariant>())
        inner = inner.value<QDBusVariant>().variant();
    bool ok = false;
    const uint number = inner.toUInt(&ok);
    if (!ok)
        return ColorScheme::NoPreference;
    switch (number) {
    case 1:
        return ColorScheme::Dark;
    case 2:
        return ColorScheme::Light;
    default:
        return ColorScheme::NoPreference;
    }
}

QPalette darkPalette(const QPalette& base)
{
    // Built from a fresh palette rather than a copy of `base`, so nothing light from the platform
    // leaks through; only the accent is taken over.
    QPalette palette;
    const QColor window(44, 44, 46);
    const QColor base_(30, 30, 32);
    const QColor text(236, 236, 238);
    const QColor disabledText(130, 130, 134);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base_);
    palette.setColor(QPalette::AlternateBase, QColor(38, 38, 40));
    palette.setColor(QPalette::ToolTipBase, QColor(58, 58, 60));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(58, 58, 60));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, QColor(72, 72, 74));
    palette.setColor(QPalette::Midlight, QColor(62, 62, 64));
    palette.setColor(QPalette::Mid, QColor(50, 50, 52));
    palette.setColor(QPalette::Dark, QColor(24, 24, 26));
    palette.setColor(QPalette::Shadow, Qt::black);
    const QColor accent = base.color(QPalette::Active, QPalette::Highlight);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // lighter(130) makes the link colour 30% brighter than the accent, so links stay distinct from
    // the selection.
    palette.setColor(QPalette::Link, accent.lighter(130));
    // Only these three text roles and the highlight get a separate disabled colour; the other
    // roles use the same colour in every group.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(80, 80, 84));
    return palette;
}

// The palette and the style name are captured before apply can change them, so switching back to
// light restores exactly what the platform gave. With no style the name stays empty, and apply
// then leaves the style alone.
DesktopAppearance::DesktopAppearance(QObject* parent)
    : QObject(parent), m_platformPalette(QApplication::palette()),
      m_platformStyle(QApplication::style() ? QApplication::style()->name() : QString())
{
    // With an override the constructor returns before subscribing, so portal changes are not
    // followed afterwards.
    if (const std::optional<ColorScheme> scheme = overriddenScheme()) {
        apply(*scheme);
        return;
    }
    // The string-based connection only takes effect when the slot's signature matches the signal's
    // (string, string, variant) arguments.
    QDBusConnection::sessionBus().connect(portalService, portalPath, settingsInterface,
                                          QStringLiteral("SettingChanged"), this,
                                          SLOT(settingChanged(QString, QString, QDBusVariant)));
    apply(portalScheme());
}

void DesktopAppearance::settingChanged(const QString& group, const QString& key,
                                       const QDBusVariant& value)
{
    if (group == appearanceGroup && key == colorSchemeKey)
        apply(colorSchemeFromPortal(value.variant()));
}

// Dark is applied only when it is asked for and the platform palette is light, so a platform that
// is already dark is left alone. Light and NoPreference both restore the platform's palette and
// style. Repeating the current state returns early: a second Dark after the first changes nothing.
void DesktopAppearance::apply(ColorScheme scheme)
{
    const bool wantDark =
        scheme == ColorScheme::Dark && appearanceOf(m_platformPalette) == Appearance::Light;
    if (wantDark == m_darkApplied)
        return;
    m_darkApplied = wantDark;
    if (wantDark) {
        // The platform's style may draw with its own light colours whatever the palette says;
        // Fusion draws everything from the palette.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette(m_platformPalette));
    } else {
        if (!m_platformStyle.isEmpty())
            QApplication::setStyle(QStyleFactory::create(m_platformStyle));
        QApplication::setPalette(m_platformPalette);
    }
}

} // namespace quillmore
