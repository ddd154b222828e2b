/*
 * Asks the session bus's FileManager1 service, asynchronously, to show the given paths selected.
 * When no bus is connected or the call returns an error, opens the first path's parent folder
 * instead. The method returns before any reply arrives.
 */
#include "DBusFileRevealer.h"

#include "FileUri.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

namespace quillmore {

namespace {

// QUrl keeps percent-encoded bytes that are not UTF-8 as they are, so this URL still names the
// exact folder when it is handed on.
QUrl folderUrl(const std::string& path)
{
    // fromEncoded takes the ASCII bytes as they are, keeping non-UTF-8 percent-escapes intact.
    return QUrl::fromEncoded(fileUriFromPath(parentFolder(path)), QUrl::StrictMode);
}

} // namespace

void DBusFileRevealer::reveal(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    QStringList uris;
    for (const std::string& path : paths)
        uris << QString::fromLatin1(fileUriFromPath(path));
    // Computed now and captured by value, since the reply handler runs after this returns.
    const QUrl fallback = folderUrl(paths.front());

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QDesktopServices::openUrl(fallback);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes the URI list and a startup id, passed empty.
    call << uris << QString();
    // The watcher owns itself: with it as the connection context, it deletes itself after the
    // reply is handled.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [fallback](QDBusPendingCallWatcher* finished) {
                         if (finished->isError())
                             QDesktopServices::openUrl(fallback);
                         finished->deleteLater();
                     });
}

} // namespace quillmore
