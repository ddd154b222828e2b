/*
 * Turns raw path bytes into percent-encoded file URIs and finds a path's parent folder.
 */
#include "FileUri.h"

namespace quillmore {

QByteArray fileUriFromPath(std::string_view path)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray uri("file://");
    // Reserves the worst case, three characters per byte.
    uri.reserve(uri.size() + qsizetype(path.size()) * 3);
    for (unsigned char byte : path) {
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~' || byte == '/';
        if (unreserved) {
            uri.append(char(byte));
        } else {
            uri.append('%');
            // The high nibble then the low, so byte 0xC3 becomes "%C3" and a space becomes "%20".
            uri.append(hex[byte >> 4]);
            uri.append(hex[byte & 0xF]);
        }
    }
    return uri;
}

std::string_view parentFolder(std::string_view path)
{
    const size_t slash = path.rfind('/');
    // "/home" has its slash at 0 and gives "/"; "/a/b" gives "/a"; a path without a slash gives
    // "/".
    if (slash == std::string_view::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace quillmore
