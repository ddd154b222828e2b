// Keeps the window light or dark as the desktop prefers. Desktops whose Qt platform theme
// already hands Qt a dark palette need nothing; elsewhere (Qt 6.4 on GNOME, plain window
// managers) the preference is read from the desktop portal's "color-scheme" setting, and a dark
// palette on the Fusion style is applied while the desktop prefers dark. QUILLMORE_APPEARANCE
// (light or dark) overrides the desktop.
#pragma once

#include <QObject>
#include <QPalette>
#include <QString>
#include <QVariant>

class QDBusVariant;

namespace quillmore {

enum class ColorScheme { NoPreference, Dark, Light };

// The portal's value (0 no preference, 1 dark, 2 light), possibly wrapped in D-Bus variants.
ColorScheme colorSchemeFromPortal(const QVariant& value);

// A dark palette with the accent of `base` (its highlight colour).
QPalette darkPalette(const QPalette& base);

class DesktopAppearance : public QObject
{
    Q_OBJECT
  public:
    // Reads the preference now and follows its changes for the life of the object.
    explicit DesktopAppearance(QObject* parent = nullptr);

    // Applies `scheme`: dark when asked and the platform's own palette is light; the platform's
    // palette and style otherwise.
    void apply(ColorScheme scheme);
    bool isDarkApplied() const { return m_darkApplied; }

  private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

  private:
    QPalette m_platformPalette;
    QString m_platformStyle;
    bool m_darkApplied = false;
};

} // namespace quillmore
