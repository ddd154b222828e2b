/*
 * Builds the JSON summary of a scan with Qt's JSON classes. It holds the root's totals, the number
 * of unreadable folders and the first `top` children. Every name and the path go through
 * withInvalidBytesReplaced before QString::fromUtf8, so the conversion never meets invalid UTF-8.
 */
#include "JsonSummary.h"

#include "Utf8Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <algorithm>

namespace quillmore::cli {

namespace {

QString jsonText(std::string_view text)
{
    const std::string valid = withInvalidBytesReplaced(text);
    return QString::fromUtf8(valid.data(), static_cast<qsizetype>(valid.size()));
}

} // namespace

// Recurses through directory children only. A root that is itself denied counts 1 before its
// folders' counts are added.
int64_t deniedFolderCount(const FileNode& root)
{
    int64_t count = root.isAccessDenied() ? 1 : 0;
    for (const FileNodePtr& child : root.children())
        if (child->isDirectory())
            count += deniedFolderCount(*child);
    return count;
}

QByteArray jsonSummary(const FileNode& root, int top, double seconds)
{
    QJsonArray children;
    const auto nodes = root.children();
    // A negative `top` is clamped to 0, which gives an empty "children" array. The entries are
    // taken in the order children() returns them.
    const size_t count = std::min(nodes.size(), static_cast<size_t>(std::max(top, 0)));
    for (size_t i = 0; i < count; ++i) {
        const FileNode& child = *nodes[i];
        children.append(QJsonObject{
            {"name", jsonText(child.name())},
            {"size", static_cast<qint64>(child.size())},
            {"itemCount", static_cast<qint64>(child.itemCount())},
            {"isDirectory", child.isDirectory()},
        });
    }
    const QJsonObject summary{
        {"path", jsonText(root.id())},
        {"name", jsonText(root.name())},
        {"size", static_cast<qint64>(root.size())},
        {"itemCount", static_cast<qint64>(root.itemCount())},
        {"deniedFolders", static_cast<qint64>(deniedFolderCount(root))},
        {"seconds", seconds},
        {"children", children},
    };
    return QJsonDocument(summary).toJson(QJsonDocument::Indented);
}

} // namespace quillmore::cli
