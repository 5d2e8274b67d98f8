// Conversion of data texts to single-byte texts.
#include "plan/single_byte.h"

// Reduces UTF-8 text to one byte per character, at most width bytes: codes up to 0xFF are kept,
// higher ones become '?', and control characters below 0x20 and 0x7F are dropped without using up
// width. A byte that begins no valid sequence stands for itself.
std::string SingleByteText(const std::string& text, size_t width) {
    std::string out;
    size_t i = 0, n = text.size();
    while (i < n && out.size() < width) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned code = c;
        size_t length = 1;
        if (c >= 0xC0 && c < 0xF8) {
            size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
            // The mask keeps the lead byte's payload: C3 A9 starts with 3, and 3 * 64 + 0x29 gives
            // 0xE9.
            unsigned value = c & (0x3F >> extra);
            bool valid = i + extra < n;
            for (size_t k = 1; valid && k <= extra; ++k) {
                unsigned char d = static_cast<unsigned char>(text[i + k]);
                if ((d & 0xC0) != 0x80) valid = false;
                value = (value << 6) | (d & 0x3F);
            }
            if (valid) {
                code = value > 0xFF ? '?' : value;
                length = extra + 1;
            }
        }
        i += length;
        if (code < 0x20 || code == 0x7F) continue;
        out += static_cast<char>(code);
    }
    return out;
}
