// Finding the navigation data files on this machine.
#include <sys/stat.h>

#include <cstdlib>

#include "plan/nav_data.h"

namespace {

// Looks for a set of navigation data files in a short, ordered list of folders. LocateNavData
// builds that list from the caller's folder or, without one, from the environment and fixed
// places, and stops at the first folder FindNavDataFiles accepts. A folder counts when it holds
// both an airport and a navaid file; fixes and airways may be missing and then stay empty.
bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The first of the candidate names under dir that is a file, or "".
std::string FirstFile(const std::string& dir, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        std::string path = dir + "/" + name;
        if (IsFile(path)) return path;
    }
    return "";
}

}  // namespace

bool FindNavDataFiles(const std::string& dir, NavDataFiles* files) {
    if (dir.empty()) return false;
    // The order is a preference: the subfolder before the folder itself, and the .gz before the
    // plain file. All four fields are overwritten, so nothing from a folder tried earlier remains.
    files->apt = FirstFile(dir, {"Airports/apt.dat.gz", "Airports/apt.dat", "apt.dat.gz", "apt.dat"});
    files->nav = FirstFile(dir, {"Navaids/nav.dat.gz", "Navaids/nav.dat", "nav.dat.gz", "nav.dat"});
    files->fix = FirstFile(dir, {"Navaids/fix.dat.gz", "Navaids/fix.dat", "fix.dat.gz", "fix.dat"});
    files->awy = FirstFile(dir, {"Navaids/awy.dat.gz", "Navaids/awy.dat", "awy.dat.gz", "awy.dat"});
    return !files->apt.empty() && !files->nav.empty();
}

bool LocateNavData(const std::string& explicitDir, NavDataFiles* files, std::string* dirFound) {
    std::vector<std::string> candidates;
    if (!explicitDir.empty()) {
        // A folder named on the command line is the only one looked at.
        candidates.push_back(explicitDir);
    } else {
        if (const char* root = std::getenv("FG_ROOT"); root && *root) candidates.push_back(root);
        candidates.push_back("/usr/share/games/flightgear");
        const char* cache = std::getenv("XDG_CACHE_HOME");
        const char* home = std::getenv("HOME");
        // The home folder is consulted only when XDG_CACHE_HOME is unset or empty.
        if (cache && *cache)
            candidates.push_back(std::string(cache) + "/advtwk2/navdata");
        else if (home && *home)
            candidates.push_back(std::string(home) + "/.cache/advtwk2/navdata");
    }
    for (const std::string& dir : candidates) {
        if (FindNavDataFiles(dir, files)) {
            *dirFound = dir;
            return true;
        }
    }
    return false;
}
