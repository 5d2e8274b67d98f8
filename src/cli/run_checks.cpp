/*
 * Puts questions to the file system around a run, by stat and a trial open: whether the host
 * folder has its parts, which inputs will be missed, whether two paths lead to one file. The
 * functions share no state and need no order among themselves. The folder check gives its caller a
 * refusal, while the input check only prints warnings and lets the run go on.
 */
#include "cli/run_checks.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "platform/path_split.h"
#include "platform/posix/slash_path.h"
#include "shell/adv_params.h"
#include "shell/script_text.h"

namespace {

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A regular file this process can open for reading, as the plug-in will open it.
bool ReadableFile(const std::string& path) {
    PosixPath posix = PosixSlashPath(path.c_str());
    struct stat info;
    // The type is tested before the open: opening a FIFO for reading could block until something
    // writes to it.
    if (stat(posix.text, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    FILE* file = std::fopen(posix.text, "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

}  // namespace

bool HostFolderUsable(const std::string& hostDir, std::string* problem) {
    if (!IsFolder(hostDir)) {
        *problem = "host folder " + hostDir + " does not exist";
        return false;
    }
    if (!IsFolder(hostDir + "/system")) {
        *problem = "host folder " + hostDir + " holds no system/ folder of templates";
        return false;
    }
    return true;
}

void WarnAboutMissingInputs(const AdvParams* params, const std::string& hostDir) {
    const std::string ini = HOST_TEXT(params->iniFileName);
    // A flight that names no INI file gets no warning.
    if (!ini.empty() && !ReadableFile(ini))
        std::fprintf(stderr, "advtwk2: warning: cannot read the runway INI file %s: no runways\n", ini.c_str());
    for (int k = 0; k < 4; ++k) {
        const std::string path = hostDir + "/system/twk2_" + std::to_string(k) + ".txt";
        if (!ReadableFile(path))
            std::fprintf(stderr, "advtwk2: warning: cannot read the template file %s: left out\n", path.c_str());
    }
}

bool SameFileAs(const std::string& path, const std::string& flightPath) {
    if (path == flightPath) return true;
    struct stat out, flight;
    // An output that does not exist yet fails its stat and so counts as a different file.
    if (stat(PosixSlashPath(path.c_str()).text, &out) != 0 || stat(flightPath.c_str(), &flight) != 0)
        return false;
    // Device and inode together identify a file, so a hard link or a symbolic link to the flight
    // file is caught although the path texts differ.
    return out.st_dev == flight.st_dev && out.st_ino == flight.st_ino;
}

std::string BriefingPathFor(const std::string& scriptPath) {
    PathParts parts = SplitPath(scriptPath);
    return parts.drive + parts.folder + parts.name + ".brf";
}
