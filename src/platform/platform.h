// The few system services the plug-in calls on. One implementation per platform:
// Win32 (the real calls) and POSIX (platform/posix/, behaving as the Win32 calls do
// where the generator relies on it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Options dialog. Runs the dialog to its end, feeding every command through
// HandleDialogCommand (platform/dialog_commands.h). Returns -1 when it cannot be shown.
long PlatformRunOptionsDialog();

// Modal error box: no owner, caption "Error", error icon, OK only.
void PlatformErrorBox(const char* text);

// Full path of the host's executable into buffer (size bytes, NUL-terminated);
// returns the length, 0 on failure.
size_t PlatformHostExecutablePath(char* buffer, size_t size);

struct PlatformDateTime {
    int year, month, day, hour, minute, second;
};
void PlatformLocalTime(PlatformDateTime* now);

// Private-profile reader, as GetPrivateProfileStringA: with key == nullptr the key
// names of the section, each NUL-terminated, the list ending with an empty name; else
// the key's value, or defaultValue when the key is missing. Cut to size - 1 characters
// (a key list to size - 2 and its final NUL); returns the characters copied.
uint32_t PlatformProfileString(const char* section, const char* key, const char* defaultValue,
                               char* buffer, uint32_t size, const char* path);
// Between these two calls (one generation run) the reader may answer every question
// from one reading of each file; outside them it reads the file at every call.
void PlatformBeginProfileRun();
void PlatformEndProfileRun();

// Country code of the system default locale as text (GetLocaleInfoA, LOCALE_ICOUNTRY);
// returns the characters written including the NUL, 0 on failure.
int PlatformCountryCodeText(char* buffer, int size);

// Millisecond tick count (the weather generator's seed).
uint32_t PlatformTickCount();

// Opens a file in text mode: "wt" writes every "\n" as CR LF; "rt" reads CR LF as "\n",
// keeps a lone CR and ends at a byte 0x1A. nullptr when it cannot be opened.
FILE* PlatformOpenText(const char* path, const char* mode);
// Room in a text stream open for writing where text may be put as the file is to hold
// it, every line end already CR LF: `*size` bytes from the address returned, at least
// `least`. nullptr when the stream has none (the Win32 C runtime's streams, streams
// not opened here); the text then goes through the C library's writes as usual.
// PlatformTextWritten tells how many bytes of the room were filled; the C library's
// writes to the stream keep their order with these. What is put in the room reaches
// the file when the room is next asked for and too small, at the stream's next write
// through the C library, or at its close (whose result reports a failed write).
char* PlatformTextRoom(FILE* stream, size_t least, size_t* size);
void PlatformTextWritten(FILE* stream, size_t count);

// The run has put the briefing in place at path (beside the script, after the script).
// Called only then; a host has nothing to do with it. The POSIX layer keeps the path
// for the command-line program, which reports it (PosixRunReport).
void PlatformBriefingPlaced(const char* path);
// The run leaves the briefing out, for the reason given ("it could not be created").
// The POSIX layer keeps the reason for the command-line program's warning.
void PlatformBriefingLeftOut(const char* reason);

// For replacing files.
long PlatformProcessId();
bool PlatformIsRegularFile(const char* path);
bool PlatformPathExists(const char* path);
bool PlatformRemoveFile(const char* path);
// Moves from over to, replacing to; true on success.
bool PlatformReplaceFile(const char* from, const char* to);
// Creates a new empty file for writing in text mode ("wt") in folder (empty, or ending
// with a separator) under a short name that cannot be guessed: exclusively, never an
// existing file and never through a symbolic link, trying other names on a clash. (On
// POSIX through platform/posix/replace_file.h, the writer of every output.)
// Writes the path made into path (size bytes); nullptr when no file can be made.
FILE* PlatformCreateTemporaryText(const char* folder, char* path, size_t size);
// The file that replacing path must replace: path itself, or the file a symbolic link
// at path finally names (so that the link stays a link). false when it does not fit.
bool PlatformReplacementTarget(const char* path, char* resolved, size_t size);
