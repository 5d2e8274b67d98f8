// Removal of the run's temporary files when the process is interrupted (SIGINT,
// SIGTERM, SIGHUP): the paths are noted in a fixed table that the signal handler reads
// without allocating, so that it stays async-signal-safe.
#pragma once

#include <signal.h>

// Notes a temporary file (or, with folder, a temporary folder) to remove on an
// interrupt. False, noting nothing, when the path does not fit PATH_MAX or the table is
// full: the caller must not keep a file it could not note. Folders are removed after
// files.
bool PosixNoteTemporary(const char* path, bool folder = false);
// Notes an earlier file kept under a second name while its replacement is not yet
// final: an interrupt moves it back from `from` to `to`. False as above.
bool PosixNoteRestore(const char* from, const char* to);
// Forgets a path noted before (it was moved into place or removed; for a restore, the
// `from` path); nothing when it was not noted.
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
