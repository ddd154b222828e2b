/*
 * Turns byte strings into UTF-8 that is fit to print. forEachSequence walks the text one
 * well-formed sequence at a time, as sequenceLength measures it, and hands the callback each
 * sequence, or the replacement for a single bad byte. withInvalidBytesReplaced joins what it is
 * handed, and terminalSafe first passes control sequences through appendEscape. displayWidth and
 * middleTruncated count code points by their lead bytes, so they expect the output of one of those
 * two.
 */
#include "Utf8Text.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace quillmore::cli {

namespace {

// Emitted once per rejected byte: E2 82 followed by "A" gives two replacements, then "A".
constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed sequence starting at `i` (Unicode table 3-7: no overlong forms, no
// surrogates, nothing above U+10FFFF); 0 when the byte there does not start one.
size_t sequenceLength(std::string_view text, size_t i)
{
    // Reads past the end as 0, which is not a continuation byte, so a sequence cut off by the end
    // of the text is rejected.
    const auto byte = [&](size_t k) -> unsigned char {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return isContinuation(byte(1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char second = byte(1);
        // E0 and ED narrow the second byte: E0 80..9F would be overlong, and ED A0..BF would
        // encode surrogates; F0 and F4 below do the same for four bytes.
        const bool secondOK = lead == 0xE0   ? (second >= 0xA0 && second <= 0xBF)
                              : lead == 0xED ? (second >= 0x80 && second <= 0x9F)
                                             : isContinuation(second);
        return secondOK && isContinuation(byte(2)) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char second = byte(1);
        const bool secondOK = lead == 0xF0   ? (second >= 0x90 && second <= 0xBF)
                              : lead == 0xF4 ? (second >= 0x80 && second <= 0x8F)
                                             : isContinuation(second);
        return secondOK && isContinuation(byte(2)) && isContinuation(byte(3)) ? 4 : 0;
    }
    return 0;
}

template <typename Emit> void forEachSequence(std::string_view text, Emit emit)
{
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = sequenceLength(text, i);
        // Only the one byte is skipped, so a valid sequence right after a stray byte is still kept
        // whole.
        if (length == 0) {
            emit(replacementCharacter);
            ++i;
        } else {
            emit(text.substr(i, length));
            i += length;
        }
    }
}

void appendEscape(std::string& out, std::string_view sequence)
{
    const auto c = static_cast<unsigned char>(sequence[0]);
    char buffer[8];
    switch (c) {
    case '\n':
        out += "\\n";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\r':
        out += "\\r";
        return;
    default:
        break;
    }
    if (sequence.size() == 1)
        std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
    else // a C1 control, U+0080 to U+009F
        std::snprintf(buffer, sizeof buffer, "\\u%04x",
                      ((c & 0x1F) << 6) | (static_cast<unsigned char>(sequence[1]) & 0x3F));
    out += buffer;
}

bool isControl(std::string_view sequence)
{
    const auto c = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1)
        return c < 0x20 || c == 0x7F;
    // C2 followed by 80..9F is exactly U+0080..U+009F; from C2 A0 on, the character is printable.
    return c == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0;
}

} // namespace

std::string withInvalidBytesReplaced(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    forEachSequence(text, [&](std::string_view sequence) { out += sequence; });
    return out;
}

std::string terminalSafe(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    forEachSequence(text, [&](std::string_view sequence) {
        if (isControl(sequence))
            appendEscape(out, sequence);
        else
            out += sequence;
    });
    return out;
}

size_t displayWidth(std::string_view utf8)
{
    size_t width = 0;
    // One column for each byte that is not a continuation, which means one per code point in valid
    // input.
    for (char c : utf8)
        width += !isContinuation(static_cast<unsigned char>(c));
    return width;
}

std::string middleTruncated(std::string_view utf8, size_t width)
{
    if (displayWidth(utf8) <= width)
        return std::string(utf8);
    if (width == 0)
        return {};
    std::vector<size_t> starts; // byte offset of every code point
    for (size_t i = 0; i < utf8.size(); ++i)
        if (!isContinuation(static_cast<unsigned char>(utf8[i])))
            starts.push_back(i);
    // One column goes to the ellipsis, and the head gets the smaller half: "abcdefgh" at width 5
    // gives kept 4, head 2, tail 2, so "ab…gh".
    const size_t kept = width - 1;
    const size_t head = kept / 2;
    const size_t tail = kept - head;
    std::string out(utf8.substr(0, starts[head]));
    out += "\xE2\x80\xA6";
    // At width 1 the tail is 0, starts has no index size, and the result is the ellipsis alone.
    out += utf8.substr(tail == 0 ? utf8.size() : starts[starts.size() - tail]);
    return out;
}

} // namespace quillmore::cli
