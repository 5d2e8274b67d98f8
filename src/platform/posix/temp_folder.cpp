// A temporary folder of the program, noted for removal on an interrupt.
#include "platform/posix/temp_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/posix/interrupt_cleanup.h"

TempFolder::~TempFolder() {
    for (const std::string& f : files) {
        std::remove((path + "/" + f).c_str());
        PosixForgetTemporary((path + "/" + f).c_str());
    }
    if (path.empty()) return;
    rmdir(path.c_str());
    PosixForgetTemporary(path.c_str());
}

bool MakeTempFolder(const char* stem, std::vector<std::string> files, TempFolder* folder, std::string* error) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + stem + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    PosixInterruptsHeld held;  // the folder is noted before an interrupt can see it
    if (!mkdtemp(buffer.data())) {
        *error = std::string("cannot make a temporary folder: ") + std::strerror(errno);
        return false;
    }
    folder->path = buffer.data();
    folder->files = std::move(files);
    // A path the interrupt table cannot hold would be left behind by an interrupt.
    bool noted = PosixNoteTemporary(folder->path.c_str(), true);
    for (const std::string& f : folder->files) noted = PosixNoteTemporary((folder->path + "/" + f).c_str()) && noted;
    if (!noted) {
        *error = std::string("cannot make a temporary folder: ") + std::strerror(ENAMETOOLONG);
        return false;  // the folder's guard removes it
    }
    return true;
}

