// Reading a whole input file for a command.
#include "cli/read_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

bool ReadWholeFile(const std::string& path, std::string* content, std::string* error) {
    // A folder opens as a stream on some systems but holds nothing to read.
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        *error = std::strerror(EISDIR);
        return false;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        *error = std::strerror(errno ? errno : EIO);
        return false;
    }
    *content = text.str();
    return true;
}
