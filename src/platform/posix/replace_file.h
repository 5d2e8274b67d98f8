// Replacing a file whole through a temporary file: the one way every output reaches its
// place, the plug-in's script and briefing and every file the command-line program writes.
//
// The rule: a symbolic link at the path has the file it finally names replaced, in that
// file's folder, so the link stays a link (unless links are not to be followed, as in
// the sound folder, where the link itself is replaced); an existing device, pipe or
// socket is written through in place, since a move would put a regular file where it
// was; a folder is refused. Otherwise the bytes go to a temporary file made exclusively
// (O_EXCL, O_NOFOLLOW) under an unpredictable name ("~adv", eight random letters,
// ".tmp") in the folder of the file replaced, noted for removal on an interrupt before
// an interrupt can leave it behind, and moved over the file once complete.
#pragma once

#include <fcntl.h>

#include <cstddef>
#include <string>
#include <vector>

// One output on its way to its place.
struct PosixReplacement {
    int folderFd = AT_FDCWD;   // the folder the names below are relative to
    std::string notedFolder;   // that folder's path with a "/" ("" for AT_FDCWD)
    std::string replaced;      // the file the temporary is moved over
    std::string temporary;     // the temporary's name; "" when written in place
    std::string backup;        // while several are committed: a second name of the earlier file
    bool hadEarlier = false;   // a file was at `replaced` when the commit began
    bool inPlace = false;      // a device or pipe, written through
    bool moved = false;        // the temporary is in place
    int fd = -1;               // the file open for writing
};

// The length of a temporary's own name: "~adv", eight letters, ".tmp".
constexpr size_t kPosixTemporaryNameLength = 16;

// Makes a temporary file for writing in folderFd under prefix + "~advXXXXXXXX.tmp",
// exclusively and never through a link, and notes notedPrefix + its name for removal on
// an interrupt (signals held in between). Returns the descriptor with *name set, or -1
// with errno set (ENAMETOOLONG when the path to note does not fit PATH_MAX).
int PosixCreateTemporary(int folderFd, const std::string& prefix, const std::string& notedPrefix,
                         std::string* name);

// The file that replacing path must replace: path itself, or the file its chain of
// symbolic links finally names (a relative link read from its own folder).
std::string PosixFinalLinkTarget(const std::string& path);

// Opens the output named path (relative to folderFd, whose path is notedFolder ending
// in "/", or to the current folder with AT_FDCWD and ""). False with errno set, nothing
// left behind.
bool PosixOpenReplacement(PosixReplacement* file, const std::string& path, bool followLinks = true,
                          int folderFd = AT_FDCWD, const std::string& notedFolder = "");
// Writes every byte; false with errno set.
bool PosixWriteReplacement(PosixReplacement* file, const void* bytes, size_t count);
// Closes what is open and removes the temporary; an output in place is left as it is.
void PosixAbandonReplacement(PosixReplacement* file);

// Closes every file of the set and moves each temporary over its file. Either all are
// moved or, after a failure, every file moved is put back as it was (the earlier file
// kept under a second name until then) and every temporary removed: false with errno set
// and *failed naming the file that could not be replaced. Each earlier file's second
// name stays until PosixKeepReplacements or PosixUndoReplacements, so that a caller can
// still take the whole set back when a later step of its run fails.
bool PosixCommitReplacements(const std::vector<PosixReplacement*>& files, std::string* failed);
// The set stays: the earlier files' second names are removed.
void PosixKeepReplacements(const std::vector<PosixReplacement*>& files);
// The set is taken back: each earlier file is put back (a file that was not there is
// removed again). Outputs written in place stay as written.
void PosixUndoReplacements(const std::vector<PosixReplacement*>& files);

// Opens, writes, commits and keeps one file: the whole of bytes as the file at path.
// False with *error (the system's reason), the earlier file as it was.
bool PosixWriteFileReplacing(const std::string& path, const std::string& bytes, std::string* error);
