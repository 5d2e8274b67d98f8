#include "shell/output_file.h"

#include "platform/platform.h"

bool OpenOutputFile(OutputFile* file, const std::string& target) {
    *file = OutputFile{};
    file->target = target;
    // A device or a pipe is written in place: it cannot be replaced by a move.
    bool replaceable = !PlatformPathExists(target.c_str()) || PlatformIsRegularFile(target.c_str());
    if (replaceable) {
        file->written = target + "." + std::to_string(PlatformProcessId()) + ".tmp";
        file->stream = PlatformOpenText(file->written.c_str(), "wt");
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
    if (PlatformReplaceFile(file->written.c_str(), file->target.c_str())) {
        file->written.clear();
        return true;
    }
    DiscardOutputFile(file);
    return false;
}
