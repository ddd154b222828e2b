/*
 * Tests access by opening the privacy database under the home folder and closing it at once, and
 * can show the folder that holds it. homeFolder prefers the home recorded in the user database and
 * falls back to QDir's.
 */
#include "FullDiskAccess.h"

#include "SystemInfo.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quillmore {

namespace {

constexpr const char* privacyDatabase = "Library/Application Support/com.apple.TCC/TCC.db";

std::string homeFolder()
{
    if (std::optional<std::string> home = platform::userDatabaseHomeFolder())
        return *home;
    return QFile::encodeName(QDir::homePath()).toStdString();
}

} // namespace

bool probeFullDiskAccessAt(const std::string& homeFolder)
{
    const std::string path = homeFolder + "/" + privacyDatabase;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::close(descriptor);
        return true;
    }
    // Any other failure, ENOENT included, counts as access; errno is read right after the failed
    // open.
    return errno != EPERM && errno != EACCES;
}

bool probeFullDiskAccess()
{
    return probeFullDiskAccessAt(homeFolder());
}

void openFullDiskAccessSettings()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // path() drops the file name, which leaves the folder that holds the database.
    const QString folder =
        QFileInfo(
            QFile::decodeName(QByteArray::fromStdString(homeFolder() + "/" + privacyDatabase)))
            .path();
    if (QFileInfo(folder).isDir())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace quillmore
