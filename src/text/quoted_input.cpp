// Quoting outside text for messages.
#include "text/quoted_input.h"

namespace {

void AppendEscaped(std::string& out, unsigned char c) {
    static const char kHex[] = "0123456789ABCDEF";
    switch (c) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\\': out += "\\\\"; return;
    case '"': out += "\\\""; return;
    default: break;
    }
    // As c is unsigned, bytes from 128 on are not taken for control bytes; 0x1B comes out as \x1B.
    if (c < 0x20 || c == 0x7F) {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
        return;
    }
    out += static_cast<char>(c);
}

}  // namespace

std::string QuotedInput(std::string_view text) {
    // The bound counts bytes before escaping, so the result can be longer: 60 bytes of 0x01 give
    // 240 characters between the quotes. The cut may fall inside a UTF-8 character.
    const bool cut = text.size() > kQuotedInputBytes;
    const std::string_view shown = cut ? text.substr(0, kQuotedInputBytes) : text;
    std::string out;
    out.reserve(shown.size() + 8);
    out += '"';
    for (char c : shown) AppendEscaped(out, static_cast<unsigned char>(c));
    out += '"';
    if (cut) out += "...";
    return out;
}
