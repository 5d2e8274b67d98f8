// GetToken on any text, delimiter set and token number, with dst exactly as large as
// src (its precondition), checked against a plain tokenizer.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "flightdata/text_utils.h"
#include "support/fuzz_support.h"

// The n-th maximal run of bytes not in delimiters (n <= 1: the first), or "".
static std::string ExpectedToken(const std::string& src, const std::string& delimiters, int n) {
    std::vector<std::string> tokens;
    std::string current;
    for (char c : src) {
        if (delimiters.find(c) != std::string::npos) {
            if (!current.empty()) tokens.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) tokens.push_back(current);
    size_t index = n <= 1 ? 0 : static_cast<size_t>(n) - 1;
    return index < tokens.size() ? tokens[index] : std::string();
}

// A text without NUL bytes (a NUL would only end it early).
static std::string TextWithoutNul(FuzzedDataProvider& input, size_t maxLength) {
    std::string text = input.ConsumeRandomLengthString(maxLength);
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return text;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    int n = input.ConsumeIntegral<int>();
    // The callers' set is " \t,"; any set, the empty one included, must work.
    std::string delimiters = input.ConsumeBool() ? std::string(" \t,") : TextWithoutNul(input, 8);
    std::string src = TextWithoutNul(input, 4096);

    std::vector<char> dst(src.size() + 1, '\x7f');
    char* result = GetToken(dst.data(), src.c_str(), delimiters.c_str(), n);
    FUZZ_CHECK(result == dst.data());
    FUZZ_CHECK(std::memchr(dst.data(), '\0', dst.size()) != nullptr);
    FUZZ_CHECK(std::string(dst.data()) == ExpectedToken(src, delimiters, n));
    return 0;
}
