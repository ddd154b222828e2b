#include "FileErrors.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace quillmore::platform {

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD"; // U+FFFD

// The length of the well-formed UTF-8 sequence that starts at `text[0]`, or 0 when there is
// none (stray continuation byte, overlong form, surrogate, beyond U+10FFFF, or cut short).
size_t utf8SequenceLength(std::string_view text)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    // The second byte's range is narrower than 80..BF after some lead bytes; that is where
    // overlong forms, surrogates and code points above U+10FFFF are excluded.
    unsigned char secondMin = 0x80;
    unsigned char secondMax = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            secondMin = 0xA0;
        else if (lead == 0xED)
            secondMax = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            secondMin = 0x90;
        else if (lead == 0xF4)
            secondMax = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < secondMin || byte(1) > secondMax)
        return 0;
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

// File names are arbitrary bytes; the sentence must stay valid UTF-8 wherever it is shown, so
// every byte that is not part of a well-formed sequence becomes U+FFFD.
std::string toValidUtf8(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        const size_t length = utf8SequenceLength(text);
        if (length == 0) {
            result += replacementCharacter;
            text.remove_prefix(1);
        } else {
            result += text.substr(0, length);
            text.remove_prefix(length);
        }
    }
    return result;
}

// The name the user knows the item by: the last path component, ignoring trailing slashes.
std::string_view displayName(std::string_view path)
{
    const size_t end = path.find_last_not_of('/');
    if (end == std::string_view::npos)
        return path.empty() ? path : std::string_view("/");
    path = path.substr(0, end + 1);
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// glibc declares the GNU strerror_r (returning the text, which may or may not be in `buffer`)
// when _GNU_SOURCE is defined, as g++ always does, and the XSI one (returning an error number)
// otherwise; overloading on the result type accepts either.
[[maybe_unused]] std::string strerrorText(const char* text, const char*, int)
{
    return text;
}

[[maybe_unused]] std::string strerrorText(int result, const char* buffer, int errorCode)
{
    if (result != 0)
        return "Unknown error " + std::to_string(errorCode);
    return buffer;
}

std::string systemErrorText(int errorCode)
{
    char buffer[256] = {};
    std::string text =
        strerrorText(strerror_r(errorCode, buffer, sizeof(buffer)), buffer, errorCode);
    if (text.empty())
        text = "Unknown error " + std::to_string(errorCode);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace

std::string describeFileError(int errorCode, const std::string& path, bool isFolder)
{
    const std::string name = "“" + toValidUtf8(displayName(path)) + "”";
    const std::string item = std::string(isFolder ? "The folder " : "The file ") + name;
    const std::string notOpened = item + " couldn’t be opened";

    switch (errorCode) {
    case EACCES:
    case EPERM:
        return notOpened + " because you don’t have permission to view it.";
    case ENOENT:
        return item + " doesn’t exist.";
    case ENOTDIR:
        return notOpened + " because a part of its path isn’t a folder.";
    case ENAMETOOLONG:
        return notOpened + " because its name or path is too long.";
    case ELOOP:
        return notOpened + " because its path has too many levels of symbolic links.";
    case EIO:
        return item + " couldn’t be read because of an input/output error on the disk.";
    case ENOMEM:
        return notOpened + " because there isn’t enough memory.";
    case EMFILE:
    case ENFILE:
        return notOpened + " because too many files are open.";
    case ENODEV:
    case ENXIO:
        return notOpened + " because the device it’s on isn’t available.";
    case ETIMEDOUT:
    case EHOSTDOWN:
        // Typically a network file system whose server has gone away.
        return notOpened + " because the server it’s stored on isn’t responding.";
    case ECANCELED:
        return "The scan of " + name + " was cancelled.";
    default:
        return notOpened + ": " + systemErrorText(errorCode) + ".";
    }
}

} // namespace quillmore::platform
