// Removal of the run's temporary files when the process is interrupted (SIGINT,
// SIGTERM, SIGHUP): the paths are noted in a fixed table that the signal handler reads
// without allocating, so that it stays async-signal-safe.
#pragma once

#include <signal.h>

// Notes a temporary file (or, with folder, a temporary folder) to remove on an
// interrupt; a table that is full notes nothing more. Folders are removed after files.
void PosixNoteTemporary(const char* path, bool folder = false);
// Forgets a path noted before (it was moved into place or removed); nothing when it
// was not noted.
void PosixForgetTemporary(const char* path);

// Holds SIGINT, SIGTERM and SIGHUP back while it lives, so that a temporary made and
// then noted cannot be left behind by an interrupt that falls between the two steps;
// a signal that came meanwhile is handled when it ends.
struct PosixInterruptsHeld {
    PosixInterruptsHeld();
    ~PosixInterruptsHeld();
    PosixInterruptsHeld(const PosixInterruptsHeld&) = delete;
    PosixInterruptsHeld& operator=(const PosixInterruptsHeld&) = delete;
    sigset_t before;
};

// Installs the handlers: on SIGINT, SIGTERM or SIGHUP every noted file and then every
// noted folder is removed and the process exits with 128 + the signal's number. Also
// ignores SIGXFSZ, so a write past the file size limit fails as any failed write does
// instead of killing the process without a word.
void PosixInstallInterruptCleanup();
