// The error box: one line on standard error, "advtwk2: " and the text, and after it the
// system's reason when a file service of the layer failed for one
// ("advtwk2: Can't open nodir/x.adv: No such file or directory").
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/failure_reason.h"

void PlatformErrorBox(const char* text) {
    int reason = PosixTakeFailure();
    if (reason != 0) {
        std::fprintf(stderr, "advtwk2: %s: %s\n", text ? text : "", std::strerror(reason));
    } else {
        std::fprintf(stderr, "advtwk2: %s\n", text ? text : "");
    }
}
