// RunwayNumberText on any designator, in a buffer with exactly one character to spare
// (its precondition), checked against the rule written out plainly.
#include <cstring>
#include <string>
#include <vector>

#include "initvars/runway_vars.h"
#include "support/fuzz_support.h"

static char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// A designator of at most two characters without R, L or C gets a 0 appended; otherwise each of
// those letters becomes its digit: "27" gives "270", "9l" gives "91" and "09C" gives "092".
static std::string ExpectedNumber(const std::string& designator) {
    std::string text;
    for (char c : designator) text += UpperAscii(c);
    bool hasSide = text.find_first_of("RLC") != std::string::npos;
    if (text.size() <= 2 && !hasSide) return text + "0";
    for (char& c : text) {
        if (c == 'L') c = '1';
        else if (c == 'C') c = '2';
        else if (c == 'R') c = '3';
    }
    return text;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));

    // The two extra bytes hold one appended character and the final NUL, so "27" gets four bytes
    // and "270" fills them. The last byte must still be NUL after the call.
    std::vector<char> buffer(text.size() + 2, '\0');
    std::memcpy(buffer.data(), text.data(), text.size());
    RunwayNumberText(buffer.data());
    FUZZ_CHECK(buffer.back() == '\0');
    FUZZ_CHECK(std::string(buffer.data()) == ExpectedNumber(text));
    return 0;
}
