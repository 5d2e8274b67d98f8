#include "shell/output_file.h"

#include "platform/platform.h"

// Room for any path the file services take (PATH_MAX on Linux, far below on Windows).
static const size_t kOutputPathSize = 4096;

// The folder part of path with its separator ("\" or "/"), a drive "X:", or "" for none.
static std::string FolderWithSeparator(const std::string& path) {
    size_t separator = path.find_last_of("\\/");
    if (separator != std::string::npos) return path.substr(0, separator + 1);
    // "X:name": the current folder of drive X.
    if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
    return std::string();
}

bool OpenOutputFile(OutputFile* file, const std::string& target) {
    *file = OutputFile{};
    file->target = target;
    char resolved[kOutputPathSize];
    file->replaced = PlatformReplacementTarget(target.c_str(), resolved, sizeof resolved) ? resolved : target;
    // A device or a pipe is written in place: it cannot be replaced by a move.
    const char* replaced = file->replaced.c_str();
    bool replaceable = !PlatformPathExists(replaced) || PlatformIsRegularFile(replaced);
    if (replaceable) {
        char temporary[kOutputPathSize];
        std::string folder = FolderWithSeparator(file->replaced);
        // Room for the temporary's name ("~adv", eight letters, ".tmp") before the file
        // exists: taking the name must not fail and leave the file behind.
        file->written.reserve(folder.size() + 32);
        file->stream = PlatformCreateTemporaryText(folder.c_str(), temporary, sizeof temporary);
        if (file->stream) file->written = temporary;
        // Writing in place would put a cut-off file where the earlier one was if the run
        // failed later: without a temporary the output is not opened, and the earlier
        // file stays as it was.
        if (!file->stream) return false;
    }
    if (!file->stream) {
        file->written = target;
        file->inPlace = true;
        file->stream = PlatformOpenText(target.c_str(), "wt");
    }
    return file->stream != nullptr;
}

bool CloseOutputFile(OutputFile* file) {
    if (!file->stream) return file->closedClean;
    bool clean = std::ferror(file->stream) == 0;
    if (std::fclose(file->stream) != 0) clean = false;
    file->stream = nullptr;
    file->closedClean = clean;
    return clean;
}

void DiscardOutputFile(OutputFile* file) {
    if (file->stream) {
        std::fclose(file->stream);
        file->stream = nullptr;
    }
    if (!file->inPlace && !file->written.empty()) PlatformRemoveFile(file->written.c_str());
    file->written.clear();
    file->closedClean = false;
}

bool CommitOutputFile(OutputFile* file) {
    if (file->inPlace || file->written.empty()) return true;
    if (PlatformReplaceFile(file->written.c_str(), file->replaced.c_str())) {
        file->written.clear();
        return true;
    }
    DiscardOutputFile(file);
    return false;
}
