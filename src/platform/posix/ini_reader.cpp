// Private-profile reader answering as GetPrivateProfileStringA does on the flight INI
// files: the key names of a section in file order, or one key's value cut to the buffer.
#include "platform/posix/ini_reader.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "flightdata/text_utils.h"
#include "platform/platform.h"
#include "platform/posix/slash_path.h"
#include "text/ascii_case.h"

// The Windows reader's blanks: the C white-space characters and the end-of-file byte.
static bool IsIniBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' ||
           c == '\x1a';
}

static bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return SameTextIgnoringAsciiCase(a, b);
}

// Drops blanks at both ends of [begin, end).
static std::string TrimmedText(const char* begin, const char* end) {
    while (begin < end && IsIniBlank(*begin)) ++begin;
    while (end > begin && IsIniBlank(end[-1])) --end;
    return std::string(begin, end);
}

// A NUL byte ends the text it stands in.
static std::string CutAtNul(std::string text) {
    size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

static std::string TrimmedName(const char* name) {
    return name ? TrimmedText(name, name + std::strlen(name)) : std::string();
}

// The section name of a "[name]" line (up to its last "]"); false for any other line.
static bool SectionHeader(const char* begin, const char* end, std::string* name) {
    if (begin == end || *begin != '[') return false;
    const char* close = end - 1;
    while (close > begin && *close != ']') --close;
    if (close == begin) return false;  // no "]": read as an ordinary line
    *name = CutAtNul(std::string(begin + 1, close));
    return true;
}

std::vector<IniKey> IniSectionKeys(const std::string& fileBytes, const char* section) {
    std::vector<IniKey> keys;
    // The asked section name is compared as given: Wine finds no "[S]" for " S ".
    std::string wanted = section ? section : "";
    const char* cursor = fileBytes.data();
    const char* fileEnd = cursor + fileBytes.size();
    if (fileBytes.compare(0, 3, "\xEF\xBB\xBF") == 0) cursor += 3;

    bool inWanted = false;
    while (cursor < fileEnd) {
        // CR LF, LF and a lone CR all end a line.
        const char* lineEnd = cursor;
        while (lineEnd < fileEnd && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
        const char* next = lineEnd;
        while (next < fileEnd && (*next == '\n' || *next == '\r')) ++next;

        const char* begin = cursor;
        const char* end = lineEnd;
        cursor = next;
        while (begin < end && IsIniBlank(*begin)) ++begin;
        while (end > begin && IsIniBlank(end[-1])) --end;
        if (begin == end || *begin == ';') continue;

        std::string sectionName;
        if (SectionHeader(begin, end, &sectionName)) {
            if (inWanted) break;  // the wanted section counts only its first time
            inWanted = SameNameIgnoringCase(sectionName, wanted);
            continue;
        }
        if (!inWanted) continue;
        const char* equals = static_cast<const char*>(std::memchr(begin, '=', end - begin));
        if (!equals) continue;  // a line without "=" is no key
        keys.push_back({CutAtNul(TrimmedText(begin, equals)), CutAtNul(TrimmedText(equals + 1, end))});
    }
    return keys;
}

// A value in matching single or double quotes loses them.
static std::string Unquoted(const std::string& value) {
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

// Copies text cut to size - 1 characters; returns the characters copied.
static uint32_t CopyCut(const std::string& text, char* buffer, uint32_t size) {
    size_t length = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<uint32_t>(length);
}

// Names each NUL-terminated and one more NUL; a list too long for the buffer is cut,
// keeps its two closing NULs and answers size - 2. An empty name ends the list; an
// empty list is two NULs where they fit.
static uint32_t CopyKeyList(const std::vector<IniKey>& keys, char* buffer, uint32_t size) {
    std::string list;
    for (const IniKey& key : keys) {
        if (key.name.empty()) break;
        list += key.name;
        list += '\0';
    }
    if (list.empty()) {
        buffer[0] = '\0';
        if (size >= 2) buffer[1] = '\0';
        return 0;
    }
    list += '\0';
    if (list.size() <= size) {
        std::memcpy(buffer, list.data(), list.size());
        return static_cast<uint32_t>(list.size() - 1);
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

uint32_t IniValueAnswer(const IniKey* found, const char* defaultValue, char* buffer, uint32_t size) {
    if (!buffer || size == 0) return 0;
    if (found) return CopyCut(Unquoted(found->value), buffer, size);
    // The default loses its trailing spaces, as the Windows reader does it.
    std::string fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && fallback.back() == ' ') fallback.pop_back();
    return CopyCut(Unquoted(fallback), buffer, size);
}

uint32_t IniProfileAnswer(const std::vector<IniKey>& keys, const char* key,
                          const char* defaultValue, char* buffer, uint32_t size) {
    if (!buffer || size == 0) return 0;
    if (!key) return CopyKeyList(keys, buffer, size);
    std::string wanted = TrimmedName(key);
    for (const IniKey& entry : keys)
        if (SameNameIgnoringCase(entry.name, wanted)) return IniValueAnswer(&entry, defaultValue, buffer, size);
    return IniValueAnswer(nullptr, defaultValue, buffer, size);
}

std::string IniNameKey(const char* name) {
    return LowerAsciiText(TrimmedName(name));
}

bool ReadIniFileBytes(const char* path, std::string* bytes) {
    bytes->clear();
    if (!path) return false;
    std::string posixPath = PosixSlashPath(path).text;
    // Only a regular file is read: a folder, a device or a pipe reads as missing.
    struct stat info;
    if (stat(posixPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    FILE* file = std::fopen(posixPath.c_str(), "rb");
    if (!file) return false;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->append(chunk, got);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) bytes->clear();
    return !failed;
}

namespace {

// One asked section of the run's file: its keys, and where each name first stands.
struct CachedSection {
    std::string name;
    std::vector<IniKey> keys;
    std::unordered_map<std::string, size_t> firstOfName;
};

// What one run has read of its INI file: the bytes once, each asked section once.
struct ProfileCache {
    bool active = false;
    bool haveFile = false;
    std::string path;
    bool readable = false;
    std::string bytes;
    std::vector<CachedSection> sections;
};

ProfileCache profileCache;

// Section of the file at path, from the cache when the run has read it already.
const CachedSection& CachedSectionOf(const char* section, const char* path) {
    ProfileCache& cache = profileCache;
    if (!cache.haveFile || cache.path != path) {
        std::string bytes;
        bool readable = ReadIniFileBytes(path, &bytes);
        std::string name = path;
        cache.sections.clear();
        cache.path.swap(name);
        cache.bytes.swap(bytes);
        cache.readable = readable;
        cache.haveFile = true;
    }
    for (const CachedSection& entry : cache.sections)
        if (entry.name == section) return entry;
    CachedSection read;
    read.name = section;
    if (cache.readable) read.keys = IniSectionKeys(cache.bytes, section);
    for (size_t i = 0; i < read.keys.size(); ++i)
        read.firstOfName.emplace(IniNameKey(read.keys[i].name.c_str()), i);  // keeps the first
    cache.sections.push_back(std::move(read));
    return cache.sections.back();
}

uint32_t CachedAnswer(const char* section, const char* key, const char* defaultValue, char* buffer,
                      uint32_t size, const char* path) {
    const CachedSection& read = CachedSectionOf(section, path);
    if (!key) return IniProfileAnswer(read.keys, nullptr, defaultValue, buffer, size);
    auto found = read.firstOfName.find(IniNameKey(key));
    const IniKey* entry = found == read.firstOfName.end() ? nullptr : &read.keys[found->second];
    return IniValueAnswer(entry, defaultValue, buffer, size);
}

}  // namespace

void PlatformBeginProfileRun() {
    profileCache = ProfileCache{};
    profileCache.active = true;
}

void PlatformEndProfileRun() { profileCache = ProfileCache{}; }

uint32_t PlatformProfileString(const char* section, const char* key, const char* defaultValue,
                               char* buffer, uint32_t size, const char* path) {
    if (!buffer || size == 0) return 0;
    if (section && path && profileCache.active)
        return CachedAnswer(section, key, defaultValue, buffer, size, path);
    std::string bytes;
    std::vector<IniKey> keys;
    if (section && ReadIniFileBytes(path, &bytes)) keys = IniSectionKeys(bytes, section);
    return IniProfileAnswer(keys, key, defaultValue, buffer, size);
}
