/*
 * Installs the interrupt cleanup first, then runs the whole command line.
 */
#include "cli/cli.h"
#include "platform/posix/interrupt_cleanup.h"

int main(int argc, char** argv) {
    PosixInstallInterruptCleanup();
    return RunCli(argc, argv);
}
