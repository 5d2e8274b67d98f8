// An output file that replaces its target only when the run succeeds: it is written
// to a temporary file made exclusively, under a short unpredictable name, in the
// folder of the file it replaces, and moved over that file at the end. A target that
// is a symbolic link has the file it names replaced, in that file's folder: the link
// stays. Where the target exists and is not a regular file (a device, a pipe), the
// target itself is written in place. Where no temporary file can be made in its
// folder, the output cannot be opened and the earlier file stays as it was.
#pragma once

#include <cstdio>
#include <string>

struct OutputFile {
    std::string target;    // the path as given
    std::string replaced;  // the file the temporary is moved over: target, or a link's file
    std::string written;   // the file actually open: the temporary, or target in place
    FILE* stream = nullptr;
    bool inPlace = false;
    bool closedClean = false;  // every write and the close succeeded
};

// Opens the output in text mode; false (and nothing left behind) when it cannot.
bool OpenOutputFile(OutputFile* file, const std::string& target);
// Closes the stream; returns whether every write and the close succeeded.
bool CloseOutputFile(OutputFile* file);
// Closes it if open and removes the temporary file; an in-place target is left.
void DiscardOutputFile(OutputFile* file);
// Moves the temporary file over the target (nothing to do in place); false on failure,
// in which case the temporary is removed.
bool CommitOutputFile(OutputFile* file);
