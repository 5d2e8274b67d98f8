/*
 * Walks a text one UTF-8 sequence at a time and stops at the first malformed one. CheckUtf8 keeps
 * the position and the line number, while SequenceAt judges the bytes there and gives the length
 * to step over. A length of 0 means a fault, so it must never be used as a step.
 */
#include "standin/utf8_check.h"

#include <cstdio>

// Length of the well-formed sequence at text[at], 0 when there is none.
static size_t SequenceAt(const std::string& text, size_t at) {
    auto byte = [&](size_t i) -> unsigned {
        // Past the end the value is 0x100, which lies above each range tested below, so a sequence
        // cut short by the end of the text fails.
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0x100u;
    };
    unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned low = 0x80, high = 0xBF;  // the range of the byte after the lead
    // C0 and C1 are left out because they could only start overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

bool CheckUtf8(const std::string& text, std::string* fault) {
    size_t line = 1;
    for (size_t at = 0; at < text.size();) {
        // A single-byte E9 before a blank fails here: E9 asks for two more bytes, and 0x20 is
        // below 0x80.
        size_t length = SequenceAt(text, at);
        if (length == 0) {
            char message[128];
            std::snprintf(message, sizeof message,
                          "line %zu: byte 0x%02X is not UTF-8: save the file as UTF-8 "
                          "(characters up to U+00FF then give the same bytes)",
                          line, static_cast<unsigned>(static_cast<unsigned char>(text[at])));
            *fault = message;
            return false;
        }
        if (text[at] == '\n') ++line;
        at += length;
    }
    return true;
}
