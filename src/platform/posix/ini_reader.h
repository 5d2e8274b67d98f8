// The POSIX private-profile (INI) reader, split so that the parsing works on a file's
// bytes alone and the file reading stays apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One "name=value" line of a section, names and values as the reader sees them:
// blanks around them dropped, each cut at a NUL byte. Quotes are still on the value.
struct IniKey {
    std::string name;
    std::string value;
};

// The keys of the first section of fileBytes named section (letter case ignored), in
// file order; empty when there is no such section.
std::vector<IniKey> IniSectionKeys(const std::string& fileBytes, const char* section);

// The answer of PlatformProfileString from a section's keys: with key == nullptr the
// key list, else the key's value or defaultValue.
uint32_t IniProfileAnswer(const std::vector<IniKey>& keys, const char* key,
                          const char* defaultValue, char* buffer, uint32_t size);

// The answer for one key's value: the value of found, unquoted and cut to the buffer,
// or defaultValue (trailing spaces dropped, unquoted) when found is nullptr.
uint32_t IniValueAnswer(const IniKey* found, const char* defaultValue, char* buffer, uint32_t size);

// A key name as the reader compares it: blanks around it dropped, letters lower-cased.
std::string IniNameKey(const char* name);

// The whole file at path ("\" read as "/"); false when it is not a readable regular file.
bool ReadIniFileBytes(const char* path, std::string* bytes);
