#include "shell/write_adv.h"

#include <cstdio>

#include "platform/platform.h"
#include "shell/generation_run.h"
#include "shell/options_dialog.h"

extern "C" int32_t ADV_EXPORTCALL WriteAdv(const char* outputPath, AdvParams* params) {
    // Both boxes open unchecked, so the switches start cleared in every call: what the
    // run uses is always what the dialog showed.
    takeoffAnnounce = 0;
    landingAnnounce = 0;
    if (PlatformRunOptionsDialog() == -1) {
        takeoffAnnounce = 0;
        landingAnnounce = 0;
    }
    try {
        return GenerateAdventure(outputPath, params, takeoffAnnounce, landingAnnounce);
    } catch (...) {
        // No exception may reach the host. The run's guards have removed its
        // temporary files on the way out; the message needs no allocation.
        char text[1024];
        std::snprintf(text, sizeof text, "Can't write %s", outputPath);
        PlatformErrorBox(text);
        return kRunCannotWrite;
    }
}
