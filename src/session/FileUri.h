// file:// URIs built from the bytes of a path, so that names that are not UTF-8 still reach the
// very file (QUrl::fromLocalFile would first decode them to text and lose those bytes).
#pragma once

#include <QByteArray>
#include <string_view>

namespace quillmore {

// "file://" followed by the path with every byte other than unreserved characters and "/"
// percent-encoded; always ASCII.
QByteArray fileUriFromPath(std::string_view path);

// The folder holding `path` ("/" for items at the top); "/" for "/" itself.
std::string_view parentFolder(std::string_view path);

} // namespace quillmore
