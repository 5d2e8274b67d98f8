/*
 * Keeps one errno value for the whole process; a newer one replaces it.
 */
#include "platform/posix/failure_reason.h"

static int lastFailure = 0;

void PosixNoteFailure(int error) { lastFailure = error; }

int PosixTakeFailure() {
    int error = lastFailure;
    lastFailure = 0;
    return error;
}
