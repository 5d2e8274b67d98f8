// Reads a navigation data file line by line, plain or gzip-compressed, and splits
// lines into blank-separated fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

// The bounds of a data file, well over the published data (Debian's apt.dat: 106 MB,
// its longest line 960 bytes): a longer line or a larger file is refused, so that
// hostile data cannot hold the planner's memory or time without limit.
constexpr size_t kMaxDataLineBytes = 16 * 1024;
constexpr unsigned long long kMaxDataFileBytes = 512ull * 1024 * 1024;  // decompressed

// Guard over an open data file. Lines come out without their line end ("\n" or
// "\r\n"); number counts from 1.
struct DataLines {
    explicit DataLines(const std::string& path);
    ~DataLines();
    DataLines(const DataLines&) = delete;
    DataLines& operator=(const DataLines&) = delete;

    bool opened() const { return file != nullptr; }
    // The next line into *line (valid until the next call); false at the end of the
    // file or on a read error (then failed() is true and problem() tells why).
    bool next(std::string_view* line);
    bool failed() const { return !readError.empty(); }
    const std::string& problem() const { return readError; }

    std::string path;
    long number = 0;

  private:
    bool fill();
    gzFile file = nullptr;
    std::vector<char> buffer;
    size_t start = 0, end = 0;
    bool atEnd = false;
    unsigned long long total = 0;  // bytes read so far, decompressed
    std::string readError;
    std::string carry;
};

// The blank-separated fields of line; at most maxFields, the last one then holding the
// rest of the line (a name with blanks), trailing blanks removed.
void SplitFields(std::string_view line, size_t maxFields, std::vector<std::string_view>* fields);

// Numbers of a field; false when the whole field is not one (a number out of the
// type's range, infinity and NaN are not numbers here).
bool FieldInt(std::string_view field, int* value);
bool FieldDouble(std::string_view field, double* value);

// Checks the two lines every file of the data set opens with: "I" or "A", then the
// version number with its text. Returns false with *error set when they are not there or
// the version is not one of versions.
bool ReadDataHeader(DataLines* lines, const std::vector<int>& versions, std::string* error);

// "FILE:LINE: message" for the line last read.
std::string LineError(const DataLines& lines, const std::string& message);
