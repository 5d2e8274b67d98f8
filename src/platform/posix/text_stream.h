// Text-mode streams of the POSIX layer over a descriptor already open.
#pragma once

#include <cstdio>

// A stream in text mode (writing: every "\n" as CR LF; reading: CR LF as "\n", a lone
// CR kept, a byte 0x1A ends the file) over fd, which its close closes. nullptr when no
// stream can be made; fd is then still the caller's to close.
FILE* PosixTextStream(int fd, bool writing);
