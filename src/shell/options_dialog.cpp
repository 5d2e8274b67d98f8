/*
 * Holds the two announcement switches as 0 or 1 and answers dialog commands: a box updates its
 * switch at once, OK only asks to close.
 */
#include "shell/options_dialog.h"

int takeoffAnnounce = 0;
int landingAnnounce = 0;

bool HandleDialogCommand(int controlId, bool boxChecked, bool* endDialog) {
    *endDialog = false;
    switch (controlId) {
        case kDialogOk:
            *endDialog = true;
            return true;
        case kDialogTakeoffBox:
            takeoffAnnounce = boxChecked ? 1 : 0;
            return true;
        case kDialogLandingBox:
            landingAnnounce = boxChecked ? 1 : 0;
            return true;
        default:
            return false;
    }
}
