#include "SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quillmore {

void SystemClipboard::setText(const QString& text)
{
    // Without a QGuiApplication (the command line, headless tests) there is no clipboard.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

} // namespace quillmore
