#include "tests/support/test_support.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "shell/run_state.h"

FILE* BeginScriptCapture(char** buffer, size_t* size) { return open_memstream(buffer, size); }

std::string EndScriptCapture(FILE* stream, char** buffer, size_t* size, FILE* saved) {
    // A memory stream's buffer and size are valid only after a flush or close. The text is copied
    // by size before the buffer, which the caller of open_memstream owns, is freed.
    std::fflush(stream);
    std::string text(*buffer, *size);
    std::fclose(stream);
    std::free(*buffer);
    script = saved;
    return text;
}

PlanLeg MakeLeg(int32_t type, double latitude, double longitude, double altitude,
                const char* ident, const char* name) {
    PlanLeg leg{};
    leg.type = type;
    leg.latitude = latitude;
    leg.longitude = longitude;
    leg.altitude = altitude;
    SetText(leg.ident, ident);
    SetText(leg.name, name);
    return leg;
}

CloudLayer MakeCloud(int32_t base, int32_t top, uint8_t coverage) {
    CloudLayer cloud;
    std::memset(&cloud, 0, sizeof cloud);
    cloud.base = base;
    cloud.top = top;
    cloud.coverage = coverage;
    return cloud;
}

StandinScope::StandinScope(const StandinFlight* flight) {
    StandinSetFlight(flight);
    StandinResetCalls();
}
StandinScope::~StandinScope() { StandinSetFlight(nullptr); }

LegsScope::LegsScope(const std::vector<PlanLeg>& list) {
    legs = CreateRecordArray(kLegRecords);
    for (const PlanLeg& leg : list) AppendRecord(legs, &leg);
}
LegsScope::~LegsScope() {
    FreeRecordArray(legs);
    legs = nullptr;
}

TempDir::TempDir() {
    char pattern[] = "/tmp/advtwk2-test-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

static void RemoveTree(const std::string& path) {
    struct stat info;
    // lstat looks at a link itself, so a link is unlinked and its target, perhaps a folder
    // elsewhere, stays untouched.
    if (lstat(path.c_str(), &info) != 0) return;
    if (S_ISDIR(info.st_mode)) {
        if (DIR* dir = opendir(path.c_str())) {
            while (dirent* entry = readdir(dir)) {
                std::string name = entry->d_name;
                // Following "." would recurse without end and ".." would climb out of the tree.
                // The children go first because rmdir takes only an empty folder.
                if (name != "." && name != "..") RemoveTree(path + "/" + name);
            }
            closedir(dir);
        }
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

TempDir::~TempDir() { RemoveTree(path); }

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // A file that cannot be opened gives an empty string, the same as an empty file.
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

bool FileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    // readdir promises no order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string WithCrLf(const std::string& text) {
    std::string bytes;
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}

std::string TextWithLineFeedsAt(size_t size, std::initializer_list<size_t> positions) {
    std::string text(size, 'x');
    // The letters repeat after 26, so a lost or doubled byte shifts the pattern. Each position
    // must be below size.
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
    for (size_t at : positions) text[at] = '\n';
    return text;
}
