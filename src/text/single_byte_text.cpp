// The two rules that make the host's single-byte texts, and the way back to UTF-8.
#include "text/single_byte_text.h"

#include <cstdint>
#include <cstdio>

// Length of the UTF-8 sequence that begins with lead (1 for anything unexpected).
static size_t SequenceLength(unsigned char lead) {
    // Tested from the highest down, since each lower bound also admits the leads of longer
    // sequences.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Takes the lead's value bits, then six from each following byte: C3 A9 gives 3, then 3 * 64 +
// 0x29 = 0xE9. Nothing is checked here: the caller keeps length within 1 to 4 and inside the text.
static uint32_t DecodeAt(const std::string& utf8, size_t at, size_t length) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(utf8[at + i]); };
    if (length == 1) return byte(0);
    static const unsigned char kLeadMask[5] = {0, 0, 0x1F, 0x0F, 0x07};
    uint32_t code = byte(0) & kLeadMask[length];
    for (size_t i = 1; i < length; ++i) code = (code << 6) | (byte(i) & 0x3Fu);
    return code;
}

bool FlightFileTextToSingleByte(const std::string& utf8, std::string* bytes, std::string* fault) {
    bytes->clear();
    size_t at = 0;
    size_t position = 1;
    while (at < utf8.size()) {
        size_t length = SequenceLength(static_cast<unsigned char>(utf8[at]));
        // A sequence cut short by the end of the text is decoded from the bytes there are, so
        // DecodeAt stays inside it.
        if (at + length > utf8.size()) length = utf8.size() - at;
        uint32_t code = DecodeAt(utf8, at, length);
        if (code == 0 || code > 0xFF) {
            char text[96];
            std::snprintf(text, sizeof text,
                          "character %zu, U+%04X, is not a single-byte character (U+0001 to U+00FF)",
                          position, static_cast<unsigned>(code));
            *fault = text;
            return false;
        }
        bytes->push_back(static_cast<char>(code));
        at += length;
        ++position;
    }
    return true;
}

std::string SingleByteToUtf8(const std::string& bytes) {
    std::string out;
    for (char ch : bytes) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
            continue;
        }
        // Codes 0x80 to 0xFF take exactly two bytes, the lead being C2 or C3: 0xE9 becomes C3 A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string NavDataTextToSingleByte(const std::string& text, size_t width) {
    std::string out;
    size_t i = 0, n = text.size();
    while (i < n && out.size() < width) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned code = c;
        size_t length = 1;
        if (c >= 0xC0 && c < 0xF8) {
            size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
            // The shift leaves the lead's value bits: 0x1F, 0x0F or 0x07 for one, two or three
            // following bytes.
            unsigned value = c & (0x3F >> extra);
            bool valid = i + extra < n;
            for (size_t k = 1; valid && k <= extra; ++k) {
                unsigned char d = static_cast<unsigned char>(text[i + k]);
                if ((d & 0xC0) != 0x80) valid = false;
                value = (value << 6) | (d & 0x3F);
            }
            // Otherwise the lead alone is kept as a Latin-1 byte and the next byte is read afresh:
            // E9 followed by "t" gives both.
            if (valid) {
                code = value > 0xFF ? '?' : value;
                length = extra + 1;
            }
        }
        i += length;
        // Dropped after i has moved on, so the loop advances and the character uses none of the
        // width.
        if (code < 0x20 || code == 0x7F) continue;
        out += static_cast<char>(code);
    }
    return out;
}
