// Line reading and field splitting of the navigation data files.
#include "plan/data_lines.h"

#include <charconv>
#include <cmath>
#include <cstring>

// Turns a data file, read through zlib, into lines and fields. The buffer holds the unread bytes
// from start to end: next() cuts lines out of them and calls fill() when no line end is left. The
// lines are views into that buffer, and SplitFields' fields are views into the line, so both must
// be used or copied before the following next(). A file that did not open gives no lines and
// leaves failed() false, so only opened() tells it from an empty one.
DataLines::DataLines(const std::string& p) : path(p) {
    file = gzopen(p.c_str(), "rb");
    // zlib takes a new buffer size only before the first read.
    if (file) gzbuffer(file, 1 << 17);
    buffer.resize(1 << 20);
}

DataLines::~DataLines() {
    if (file) gzclose(file);
}

// Reads the next chunk behind what is left of the buffer.
bool DataLines::fill() {
    if (atEnd) return false;
    // Moving the unread bytes to the front frees room behind them, but shifts the bytes under
    // views handed out earlier.
    if (start > 0) {
        std::memmove(buffer.data(), buffer.data() + start, end - start);
        end -= start;
        start = 0;
    }
    if (end == buffer.size()) buffer.resize(buffer.size() * 2);
    int got = gzread(file, buffer.data() + end, static_cast<unsigned>(buffer.size() - end));
    if (got <= 0) {
        // Nothing more: a read error, or the end, which may still come from data cut short.
        int code = 0;
        // gzread can return 0 for a compressed file that is cut short, so the stream's state is
        // asked for even without a negative result.
        const char* message = gzerror(file, &code);
        if (got < 0 || (code != Z_OK && code != Z_STREAM_END))
            readError = std::string("cannot be read (corrupt compressed data: ") + message + ")";
        atEnd = true;
        return false;
    }
    end += static_cast<size_t>(got);
    total += static_cast<unsigned long long>(got);
    if (total > kMaxDataFileBytes) {
        readError = "cannot be read: larger than " + std::to_string(kMaxDataFileBytes >> 20) + " MiB (decompressed)";
        atEnd = true;
        return false;
    }
    return true;
}

bool DataLines::next(std::string_view* line) {
    if (!file || failed()) return false;
    for (;;) {
        // Fetched anew on each pass, since fill() may move or reallocate the buffer.
        const char* base = buffer.data();
        const void* nl = start < end ? std::memchr(base + start, '\n', end - start) : nullptr;
        size_t waiting = nl ? static_cast<size_t>(static_cast<const char*>(nl) - (base + start)) : end - start;
        if (waiting > kMaxDataLineBytes + 1) {  // + 1: room for a CR before the LF
            ++number;
            readError = "a line longer than " + std::to_string(kMaxDataLineBytes) + " bytes";
            atEnd = true;
            return false;
        }
        if (nl) {
            size_t stop = static_cast<const char*>(nl) - base;
            size_t length = stop - start;
            if (length > 0 && base[start + length - 1] == '\r') --length;
            *line = std::string_view(base + start, length);
            start = stop + 1;
            ++number;
            return true;
        }
        if (!fill()) {
            // After a read error the partial line left in the buffer is not handed out as if it
            // were whole.
            if (failed()) return false;
            if (start == end) return false;
            // A last line without a line end.
            const char* rest = buffer.data();
            size_t length = end - start;
            if (rest[start + length - 1] == '\r') --length;
            carry.assign(buffer.data() + start, length);
            // Marks the rest as consumed, so the following call returns false.
            start = end;
            *line = carry;
            ++number;
            return true;
        }
    }
}

void SplitFields(std::string_view line, size_t maxFields, std::vector<std::string_view>* fields) {
    fields->clear();
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= n) break;
        // The last allowed field takes the rest: with maxFields 2, "1100 Version  text " gives
        // "1100" and "Version  text". A maxFields of 0 never matches here and so sets no limit.
        if (fields->size() + 1 == maxFields) {
            size_t stop = n;
            while (stop > i && (line[stop - 1] == ' ' || line[stop - 1] == '\t')) --stop;
            fields->push_back(line.substr(i, stop - i));
            return;
        }
        size_t j = i;
        while (j < n && line[j] != ' ' && line[j] != '\t') ++j;
        fields->push_back(line.substr(i, j - i));
        i = j;
    }
}

bool FieldInt(std::string_view field, int* value) {
    const char* first = field.data();
    const char* last = first + field.size();
    // from_chars does not accept a leading plus sign.
    if (first != last && *first == '+') ++first;
    auto result = std::from_chars(first, last, *value);
    // Text left over fails the field, but "12x" has by then stored 12: use *value only when the
    // result is true.
    return result.ec == std::errc() && result.ptr == last && first != last;
}

bool FieldDouble(std::string_view field, double* value) {
    const char* first = field.data();
    const char* last = first + field.size();
    if (first != last && *first == '+') ++first;
    // from_chars reads "inf" and "nan" in any format: such a field is unreadable.
    auto result = std::from_chars(first, last, *value, std::chars_format::fixed);
    // An exponent is not part of the fixed format, so "1e5" stops at the "e" and fails.
    return result.ec == std::errc() && result.ptr == last && first != last && std::isfinite(*value);
}

std::string LineError(const DataLines& lines, const std::string& message) {
    return lines.path + ":" + std::to_string(lines.number) + ": " + message;
}

// On success the version line has been consumed, and the caller's following next() gives the first
// line after it.
bool ReadDataHeader(DataLines* lines, const std::vector<int>& versions, std::string* error) {
    // "I" or "A" (byte order of the machine that wrote it), or an empty line where a
    // file leaves it out; then the version number and its text.
    std::string_view line;
    bool gotLine = false;
    while (lines->next(&line)) {
        bool byteOrderMark = line.size() >= 3 && static_cast<unsigned char>(line[0]) == 0xEF;
        // The mark's three bytes would otherwise stick to the first field and hide an "I" or the
        // version number.
        if (lines->number == 1 && byteOrderMark) line.remove_prefix(3);
        std::vector<std::string_view> probe;
        SplitFields(line, 2, &probe);
        if (probe.empty()) continue;
        if (lines->number <= 2 && (probe[0] == "I" || probe[0] == "A") && probe.size() == 1) continue;
        gotLine = true;
        break;
    }
    // Blank lines are skipped without limit above, but the version must stand on one of the first
    // three lines.
    if (!gotLine || lines->number > 3) {
        *error = lines->failed() ? lines->path + ": " + lines->problem()
                                 : lines->path + ": not a navigation data file (no version line at its start)";
        return false;
    }
    std::vector<std::string_view> fields;
    SplitFields(line, 2, &fields);
    int version = 0;
    if (fields.empty() || !FieldInt(fields[0], &version)) {
        *error = LineError(*lines, "not a navigation data file (no version number at its start)");
        return false;
    }
    for (int v : versions)
        if (v == version) return true;
    std::string known;
    // Versions 1000 and 1100 would be listed as "1000 or 1100".
    for (int v : versions) known += (known.empty() ? "" : " or ") + std::to_string(v);
    *error = LineError(*lines, "version " + std::to_string(version) + " is not read (only " + known + ")");
    return false;
}
