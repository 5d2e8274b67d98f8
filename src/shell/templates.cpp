#include "shell/templates.h"

#include <cstdio>
#include <string>

#include "platform/path_split.h"
#include "platform/platform.h"
#include "shell/run_state.h"

static const char* const kTemplateNames[] = {
    "system\\twk2_0.txt",
    "system\\twk2_1.txt",
    "system\\twk2_2.txt",
    "system\\twk2_3.txt",
};

// Copies the file's bytes as the text-mode read gives them. Never a format: a percent
// sign, a NUL byte or a line of any length reaches the script as read.
static void CopyFileIntoScript(FILE* file) {
    char buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        std::fwrite(buffer, 1, count, script);
}

void CopyTemplates() {
    if (!script) return;
    char executable[260] = {};
    // Without the executable's path there is no installation folder to look in.
    if (PlatformHostExecutablePath(executable, sizeof executable) == 0) return;
    PathParts parts = SplitPath(executable);
    std::string folder = parts.drive + parts.folder;
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    for (const char* name : kTemplateNames) {
        std::string path = folder + name;
        // A device or a pipe is no template: it could block the run or never end.
        if (!PlatformIsRegularFile(path.c_str())) continue;
        FILE* file = PlatformOpenText(path.c_str(), "rt");
        if (!file) continue;  // a missing template is passed over silently
        CopyFileIntoScript(file);
        std::fclose(file);
    }
}
