/*
 * Implements chooseFolder with a QFileDialog that opens without blocking and deletes itself once
 * closed. The caller gets the result only through `done`, which the dialog's finished signal calls
 * with the chosen folder or with nullopt.
 */
#include "QtFolderPicker.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace quillmore {

void QtFolderPicker::chooseFolder(const std::optional<std::string>& startFolder,
                                  std::function<void(std::optional<std::string>)> done)
{
    auto* dialog = new QFileDialog(m_window, QObject::tr("Choose a Folder to Scan"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setLabelText(QFileDialog::Accept, QObject::tr("Scan"));
    // The start folder arrives as file-system bytes and is decoded for Qt; without one the dialog
    // opens at the home folder.
    dialog->setDirectory(startFolder ? QFile::decodeName(QByteArray::fromStdString(*startFolder))
                                     : QDir::homePath());
    // Before a window is set the dialog opens on its own, not modal to any window.
    if (m_window)
        dialog->setWindowModality(Qt::WindowModal);

    // finished comes exactly once, whether the user chose, cancelled or closed the dialog.
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [dialog, done = std::move(done)](int result) {
                         std::optional<std::string> chosen;
                         const QStringList files = dialog->selectedFiles();
                         if (result == QDialog::Accepted && !files.isEmpty())
                             chosen = QFile::encodeName(files.constFirst()).toStdString();
                         if (done)
                             done(std::move(chosen));
                     });
    // open returns at once; the answer arrives later through finished.
    dialog->open();
}

} // namespace quillmore
