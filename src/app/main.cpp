// quillmore: the desktop disk-space analyser. One window over one scan session; an optional
// folder on the command line is scanned at once.
#include "DesktopAppearance.h"
#include "MainWindow.h"
#include "QtFolderPicker.h"
#include "ScanSession.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QIcon>

using namespace quillmore;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillmore"));
    QApplication::setApplicationName(QStringLiteral("Quillmore"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLMORE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("quillmore"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillmore/quillmore.svg")));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QApplication::translate("main", "See what takes up space on your disks."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("folder"),
                                 QApplication::translate("main", "A folder to scan at start."),
                                 QStringLiteral("[FOLDER]"));
    parser.process(app);
    DesktopAppearance appearance;

    auto picker = std::make_unique<QtFolderPicker>();
    QtFolderPicker* folderPicker = picker.get();
    ScanSessionServices services;
    services.folderPicker = std::move(picker);
    ScanSession session(std::move(services));

    MainWindow window(&session);
    folderPicker->setWindow(&window);
    window.show();

    const QStringList folders = parser.positionalArguments();
    if (!folders.isEmpty()) {
        // An unreadable folder ends the scan in the failed phase, which shows its reason.
        const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(folders.first()));
        session.startScan(QFile::encodeName(absolute).toStdString());
    }
    return app.exec();
}
