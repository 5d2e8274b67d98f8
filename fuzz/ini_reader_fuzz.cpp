// The INI reader on any file bytes: the parsing function on the bytes alone, and
// PlatformProfileString on the same bytes in a file, which must answer alike. Every
// answer must fit its buffer and end as the reader promises.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/ini_reader.h"
#include "support/fuzz_support.h"

namespace {

// The buffer sizes the runway readers use, and small ones where the cutting shows.
uint32_t ConsumeBufferSize(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: return 65535;
        case 1: return 80;
        default: return input.ConsumeIntegralInRange<uint32_t>(1, 300);
    }
}

std::string ConsumeName(FuzzedDataProvider& input, const char* usual) {
    if (input.ConsumeBool()) return usual;
    return input.ConsumeRandomLengthString(40);
}

// A key list answer: n characters before its final NUL, two NULs at its end.
void CheckKeyList(const std::vector<char>& buffer, uint32_t n) {
    FUZZ_CHECK(n < buffer.size());
    FUZZ_CHECK(buffer[n] == '\0');
    if (n == 0) return;
    bool endsWithTwoNuls = buffer[n - 1] == '\0' || (n + 1 < buffer.size() && buffer[n + 1] == '\0');
    FUZZ_CHECK(endsWithTwoNuls);
}

// A value answer: n characters and a NUL, no NUL inside.
void CheckValue(const std::vector<char>& buffer, uint32_t n) {
    FUZZ_CHECK(n < buffer.size());
    FUZZ_CHECK(buffer[n] == '\0');
    FUZZ_CHECK(std::strlen(buffer.data()) == n);
}

// The names of a full key list, in order.
std::vector<std::string> NamesOf(const std::vector<char>& list) {
    std::vector<std::string> names;
    for (size_t at = 0; at < list.size() && list[at] != '\0'; at += names.back().size() + 1)
        names.emplace_back(&list[at]);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = ConsumeName(input, input.ConsumeBool() ? "DEPARTURE_RWY" : "ARRIVAL_RWY");
    const std::string fallback = input.ConsumeBool() ? "not found" : input.ConsumeRandomLengthString(20);
    const uint32_t listSize = ConsumeBufferSize(input);
    const uint32_t valueSize = ConsumeBufferSize(input);
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    static const std::string path = FuzzScratchDir() + "/flight.ini";
    if (!FuzzWriteFile(path, bytes.data(), bytes.size())) FuzzFail("cannot write the INI file");

    const std::vector<IniKey> keys = IniSectionKeys(bytes, section.c_str());
    std::vector<char> list(listSize, '\x7f');
    std::vector<char> fromFile(listSize, '\x7f');
    uint32_t n = IniProfileAnswer(keys, nullptr, "", list.data(), listSize);
    uint32_t nFile = PlatformProfileString(section.c_str(), nullptr, "", fromFile.data(), listSize,
                                           path.c_str());
    CheckKeyList(list, n);
    FUZZ_CHECK(nFile == n && std::memcmp(list.data(), fromFile.data(), n + 1) == 0);

    // Every listed key, read as the runway readers read it.
    std::vector<char> wholeList(65535);
    IniProfileAnswer(keys, nullptr, "", wholeList.data(), 65535);
    for (const std::string& name : NamesOf(wholeList)) {
        std::vector<char> value(valueSize, '\x7f');
        std::vector<char> valueFromFile(valueSize, '\x7f');
        uint32_t length = IniProfileAnswer(keys, name.c_str(), fallback.c_str(), value.data(), valueSize);
        uint32_t lengthFromFile = PlatformProfileString(section.c_str(), name.c_str(), fallback.c_str(),
                                                        valueFromFile.data(), valueSize, path.c_str());
        CheckValue(value, length);
        FUZZ_CHECK(lengthFromFile == length &&
                   std::memcmp(value.data(), valueFromFile.data(), length + 1) == 0);
    }
    // A key that is not there gives the default, cut to the buffer.
    std::vector<char> missing(valueSize, '\x7f');
    CheckValue(missing, IniProfileAnswer(keys, "\x01 no such key", fallback.c_str(), missing.data(),
                                         valueSize));
    return 0;
}
