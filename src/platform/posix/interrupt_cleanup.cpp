// The table of temporaries to remove on an interrupt, and the handler that removes them.
#include "platform/posix/interrupt_cleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// The script, the briefing, the preview's folder with its two files, a planned flight's
// two files, with room.
constexpr int kSlots = 16;

struct Slot {
    // Set only after the path is complete, cleared before it changes: the handler
    // reads a path only while its slot is in use.
    volatile sig_atomic_t used;
    volatile sig_atomic_t folder;
    volatile sig_atomic_t restore;  // path is moved back to target instead of removed
    char path[PATH_MAX];
    char target[PATH_MAX];
};

Slot slots[kSlots];

void OnInterrupt(int signal) {
    for (int pass = 0; pass < 2; ++pass) {
        for (Slot& slot : slots) {
            if (!slot.used) continue;
            if (pass == 0 && slot.restore) rename(slot.path, slot.target);
            if (pass == 0 && !slot.folder && !slot.restore) unlink(slot.path);
            if (pass == 1 && slot.folder) rmdir(slot.path);
        }
    }
    _exit(128 + signal);
}

}  // namespace

namespace {

bool Note(const char* path, bool folder, const char* target) {
    if (!path) return false;
    size_t length = std::strlen(path);
    size_t targetLength = target ? std::strlen(target) : 0;
    if (length == 0 || length >= PATH_MAX || targetLength >= PATH_MAX) return false;
    for (Slot& slot : slots) {
        if (slot.used) continue;
        std::memcpy(slot.path, path, length + 1);
        if (target) std::memcpy(slot.target, target, targetLength + 1);
        slot.folder = folder ? 1 : 0;
        slot.restore = target ? 1 : 0;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        slot.used = 1;
        return true;
    }
    return false;
}

}  // namespace

bool PosixNoteTemporary(const char* path, bool folder) { return Note(path, folder, nullptr); }

bool PosixNoteRestore(const char* from, const char* to) { return to && Note(from, false, to); }

void PosixForgetTemporary(const char* path) {
    if (!path) return;
    for (Slot& slot : slots) {
        if (slot.used && std::strcmp(slot.path, path) == 0) {
            slot.used = 0;
            std::atomic_signal_fence(std::memory_order_seq_cst);
        }
    }
}

void PosixInstallInterruptCleanup() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // One handler at a time: a second signal waits until the process has exited.
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, s);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal the program was started to ignore (nohup, a background job) stays ignored.
        struct sigaction before {};
        if (sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(s, &action, nullptr);
    }
    signal(SIGXFSZ, SIG_IGN);
}

PosixInterruptsHeld::PosixInterruptsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, s);
    sigprocmask(SIG_BLOCK, &held, &before);
}

PosixInterruptsHeld::~PosixInterruptsHeld() { sigprocmask(SIG_SETMASK, &before, nullptr); }
