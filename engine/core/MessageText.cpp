/*
 * Turns any bytes into text that fits on one line. EscapeForMessage scans from the left, copying
 * printable ASCII and the multi-byte sequences Utf8Length accepts, and writing the rest as
 * escapes. Backslashes are copied unchanged, so the result cannot be turned back into the input
 * with certainty.
 */
#include "engine/core/MessageText.h"

#include <cstdint>

namespace engine {
namespace {
void AppendHex(std::string& out, unsigned char byte) {
    static constexpr char Digits[] = "0123456789abcdef";
    out += "\\x";
    out += Digits[byte >> 4];
    out += Digits[byte & 0xF];
}

// The length of the well-formed UTF-8 sequence at text[at], or 0.
size_t Utf8Length(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // Has to precede the reads below: 0xE2 0x82 at the end of the text asks for 3 bytes with 2
    // left and gives 0.
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    const unsigned char second = byte(at + 1);
    // Overlong forms, UTF-16 surrogates and code points beyond U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}
}  // namespace

std::string EscapeForMessage(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        switch (c) {
            case '\n':
                out += "\\n";
                ++i;
                continue;
            case '\r':
                out += "\\r";
                ++i;
                continue;
            case '\t':
                out += "\\t";
                ++i;
                continue;
            default:
                break;
        }
        const size_t length = c >= 0x80 ? Utf8Length(text, i) : 0;
        // U+0080..U+009F are the C1 controls, which some terminals obey as ESC sequences.
        const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        // Just one byte is escaped and the scan resumes at the next, so a bad lead does not
        // swallow readable text after it. U+0085, bytes C2 85, comes out as \xc2\x85, because the
        // 0x85 left over is no lead byte.
        if (length == 0 || c1) {
            AppendHex(out, c);
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace engine
