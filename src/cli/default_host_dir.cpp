/*
 * Looks for the default host folder relative to the running executable. FindDefaultHostDir takes
 * the program's folder, forms the candidates from it and returns the first one with the template
 * file; if the program's folder is unknown there are no candidates and the search fails.
 */
#include "cli/default_host_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

std::vector<std::string> HostDirCandidates(const std::string& programDir) {
    if (programDir.empty()) return {};
    return {programDir + "/../share/advtwk2", programDir + "/sample-host"};
}

std::string ProgramDir() {
    char path[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    std::string program(path, static_cast<size_t>(n));
    size_t slash = program.rfind('/');
    if (slash == std::string::npos) return "";
    // /advtwk2 gives /, and /opt/bin/advtwk2 gives /opt/bin.
    return slash == 0 ? "/" : program.substr(0, slash);
}

// The folder spelt without "bin/.." so that messages and the script's paths read well.
static std::string Tidy(const std::string& folder) {
    char resolved[PATH_MAX];
    if (realpath(folder.c_str(), resolved)) return resolved;
    return folder;
}

std::string FindDefaultHostDir(std::vector<std::string>* searched) {
    std::vector<std::string> candidates = HostDirCandidates(ProgramDir());
    for (const std::string& folder : candidates) {
        struct stat info;
        if (stat((folder + "/system/twk2_0.txt").c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return Tidy(folder);
    }
    if (searched) *searched = candidates;
    return "";
}
