/*
 * Converts byte paths to QStrings and back. pathText walks the bytes, copying ASCII, decoding each
 * valid UTF-8 sequence found by validSequence into UTF-16 through appendCodePoint, and escaping
 * every other byte singly. pathFromText walks the UTF-16 units, re-encoding characters with
 * appendUtf8 and turning escapes back into their bytes.
 */
#include "PathText.h"

namespace quillmore {

namespace {

void appendCodePoint(QString& text, char32_t codePoint)
{
    // Code points from U+10000 need a surrogate pair; validSequence never yields a surrogate
    // value, so the single-unit branch gets only ordinary characters.
    if (codePoint >= 0x10000) {
        text.append(QChar(QChar::highSurrogate(codePoint)));
        text.append(QChar(QChar::lowSurrogate(codePoint)));
    } else {
        text.append(QChar(char16_t(codePoint)));
    }
}

// Length of the valid UTF-8 sequence at `i` (0 when the byte there does not start one), with
// the code point it encodes. Overlong forms, surrogates and values above U+10FFFF are invalid.
size_t validSequence(const std::string& bytes, size_t i, char32_t& codePoint)
{
    const auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    size_t length = 0;
    // Only the second byte has narrowed bounds: E0 needs A0 or more (no overlong forms below
    // U+0800), ED at most 9F (no surrogates), F0 at least 90, and F4 at most 8F (nothing above
    // U+10FFFF).
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is invalid, so its bytes are escaped one at a
    // time.
    if (i + length > bytes.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = at(i + k);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
            return 0;
        // For example C3 A9: 0xC3 & 0x1F = 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is é.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return length;
}

void appendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out.push_back(char(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(char(0xC0 | (codePoint >> 6)));
        out.push_back(char(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(char(0xE0 | (codePoint >> 12)));
        out.push_back(char(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(char(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (codePoint >> 18)));
        out.push_back(char(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(char(0x80 | (codePoint & 0x3F)));
    }
}

} // namespace

QString pathText(const std::string& path)
{
    QString text;
    text.reserve(qsizetype(path.size()));
    for (size_t i = 0; i < path.size();) {
        const auto byte = static_cast<unsigned char>(path[i]);
        // ASCII passes through unchanged, so escapes for bytes below 0x80 never occur, which is
        // what lets pathFromText reject them.
        if (byte < 0x80) {
            text.append(QChar(byte));
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        // On failure only one byte is consumed and the next is tried as a lead, so E2 41 gives
        // U+DCE2 followed by 'A'.
        if (const size_t length = validSequence(path, i, codePoint)) {
            appendCodePoint(text, codePoint);
            i += length;
        } else {
            // Only bytes 0x80 to 0xFF reach here, so the escapes run from U+DC80 to U+DCFF; 0xFF
            // becomes U+DCFF.
            text.append(QChar(char16_t(0xDC00 + byte)));
            ++i;
        }
    }
    return text;
}

std::optional<std::string> pathFromText(const QString& text)
{
    std::string path;
    path.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // A pair is decoded only when the low half follows directly; a high surrogate without one
        // falls through to rejection.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            appendUtf8(path, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
            path.push_back(char(unit - 0xDC00));
        } else if (QChar::isSurrogate(unit)) {
            return std::nullopt;
        } else {
            appendUtf8(path, unit);
        }
    }
    return path;
}

} // namespace quillmore
