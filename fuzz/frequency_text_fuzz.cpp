// RepairFrequencyText on any text, in a buffer with exactly one character to spare
// (its precondition): the result is "0", the text itself, or the text and a "5".
#include <cstring>
#include <string>
#include <vector>

#include "initvars/frequency_text.h"
#include "support/fuzz_support.h"

static bool OnlyDigitsAndPoints(const std::string& text) {
    return text.find_first_not_of("0123456789.") == std::string::npos;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));

    std::vector<char> buffer(text.size() + 2, '\0');
    std::memcpy(buffer.data(), text.data(), text.size());
    RepairFrequencyText(buffer.data());
    FUZZ_CHECK(buffer.back() == '\0');
    std::string repaired(buffer.data());

    std::string expected = text;
    if (!OnlyDigitsAndPoints(text)) expected = "0";
    else if (!text.empty() && (text.back() == '2' || text.back() == '7')) expected += '5';
    FUZZ_CHECK(repaired == expected);
    return 0;
}
