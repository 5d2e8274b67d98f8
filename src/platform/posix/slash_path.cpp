#include "platform/posix/slash_path.h"

std::string PosixSlashPath(const char* path) {
    std::string result = path ? path : "";
    for (char& c : result) {
        if (c == '\\') c = '/';
    }
    return result;
}
