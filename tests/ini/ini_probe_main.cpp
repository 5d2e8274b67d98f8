// Prints what the platform's private-profile reader answers for an INI file, in a plain
// form that two builds can compare line by line:
//   advtwk2_ini_probe FILE SECTION...
// For each section: its key names (as the runway readers ask for it, 65,535 bytes), then
// for every listed key its value through an 80-byte buffer with the default "not found",
// and through a 6-byte buffer. Bytes outside printable ASCII are shown as \xHH.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

static std::string Shown(const char* text, size_t length) {
    std::string shown;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        }
    }
    return shown;
}

static std::string Shown(const std::string& text) { return Shown(text.data(), text.size()); }

static void ProbeSection(const char* path, const char* section) {
    std::vector<char> names(65535, '\x7F');
    uint32_t copied = PlatformProfileString(section, nullptr, "", names.data(), 65535, path);
    // The names as a reader walks them: up to the first empty name.
    std::printf("[%s]\n", section);
    std::vector<std::string> keys;
    for (size_t at = 0; at < copied && names[at] != '\0';) {
        std::string key(&names[at]);
        keys.push_back(key);
        at += key.size() + 1;
    }
    for (const std::string& key : keys) std::printf("key \"%s\"\n", Shown(key).c_str());
    for (const std::string& key : keys) {
        char value[80];
        uint32_t length = PlatformProfileString(section, key.c_str(), "not found", value, sizeof value, path);
        std::printf("value \"%s\" = \"%s\" (%u)\n", Shown(key).c_str(), Shown(value, length).c_str(), length);
        char small[6];
        length = PlatformProfileString(section, key.c_str(), "not found", small, sizeof small, path);
        std::printf("cut6 \"%s\" = \"%s\" (%u)\n", Shown(key).c_str(), Shown(small, length).c_str(), length);
    }
    char missing[80];
    uint32_t length = PlatformProfileString(section, "NO_SUCH_KEY", "not found", missing, sizeof missing, path);
    std::printf("missing = \"%s\" (%u)\n", Shown(missing, length).c_str(), length);
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: advtwk2_ini_probe FILE SECTION...\n");
        return 64;
    }
    for (int i = 2; i < argc; ++i) ProbeSection(argv[1], argv[i]);
    return 0;
}
