#include "platform/posix/latin1_path.h"

#include <sys/stat.h>

#include <cstring>

namespace {

bool Exists(const char* path) {
    struct stat info;
    return stat(path, &info) == 0;
}

// Whether the folder part of path (up to its last "/"; "." without one) exists.
bool FolderExists(const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (!slash) return Exists(".");
    if (slash == path) return Exists("/");
    PosixPath folder;
    size_t length = static_cast<size_t>(slash - path);
    std::memcpy(folder.text, path, length);
    folder.text[length] = '\0';
    return Exists(folder.text);
}

// Length of the well-formed UTF-8 sequence at text[0..length), 0 when there is none
// (overlong forms, surrogates and code points past U+10FFFF are not well formed).
size_t Utf8SequenceLength(const unsigned char* text, size_t length) {
    unsigned char lead = text[0];
    if (lead < 0x80) return 1;
    size_t size = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (size == 0 || size > length) return 0;
    for (size_t i = 1; i < size; ++i)
        if ((text[i] & 0xC0) != 0x80) return 0;
    if (lead == 0xE0 && text[1] < 0xA0) return 0;
    if (lead == 0xED && text[1] > 0x9F) return 0;
    if (lead == 0xF0 && text[1] < 0x90) return 0;
    if (lead == 0xF4 && text[1] > 0x8F) return 0;
    return size;
}

bool IsUtf8(const unsigned char* text, size_t length) {
    for (size_t at = 0; at < length;) {
        size_t size = Utf8SequenceLength(text + at, length - at);
        if (size == 0) return false;
        at += size;
    }
    return true;
}

// Appends the component text[0..length) to out at *used, converted from Latin-1 when it
// is not valid UTF-8; false when out is full.
bool AppendComponent(const unsigned char* text, size_t length, PosixPath* out, size_t* used,
                     bool* converted) {
    bool convert = !IsUtf8(text, length);
    *converted = *converted || convert;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = text[i];
        size_t need = convert && c >= 0x80 ? 2 : 1;
        if (*used + need >= sizeof out->text) return false;
        if (need == 1) {
            out->text[(*used)++] = static_cast<char>(c);
        } else {
            out->text[(*used)++] = static_cast<char>(0xC0 | (c >> 6));
            out->text[(*used)++] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return true;
}

// The path with every component that is not valid UTF-8 read as Latin-1; false when
// no component needed it or the result does not fit.
bool ConvertedPath(const char* path, PosixPath* out) {
    auto* text = reinterpret_cast<const unsigned char*>(path);
    size_t used = 0;
    bool converted = false;
    size_t start = 0;
    for (size_t at = 0;; ++at) {
        if (text[at] != '/' && text[at] != '\0') continue;
        if (!AppendComponent(text + start, at - start, out, &used, &converted)) return false;
        if (text[at] == '\0') break;
        if (used + 1 >= sizeof out->text) return false;
        out->text[used++] = '/';
        start = at + 1;
    }
    out->text[used] = '\0';
    return converted;
}

}  // namespace

void PosixTryLatin1Path(PosixPath* path) {
    if (path->text[0] == '\0' || Exists(path->text)) return;
    PosixPath converted;
    if (!ConvertedPath(path->text, &converted)) return;
    if (Exists(converted.text) || (!FolderExists(path->text) && FolderExists(converted.text)))
        *path = converted;
}
