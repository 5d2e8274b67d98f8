// Running a piece of a test in a child process of its own: for signals, exits and
// file size limits that must not reach the test program itself.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs body in a forked child (which exits with 0 when body returns) and returns the
// child's exit status; -1 when it did not exit by itself or could not be started.
template <typename Body>
int ExitStatusInChild(Body&& body) {
    pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// For a child: its files may not grow past limit bytes, and a write past it fails
// with EFBIG instead of killing the process (SIGXFSZ ignored). False when the limit
// could not be set.
inline bool LimitFileSize(rlim_t limit) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit fileSize{limit, limit};
    return setrlimit(RLIMIT_FSIZE, &fileSize) == 0;
}
