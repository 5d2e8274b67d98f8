// The sound folder on disk: finding a sound file ignoring letter case and writing one
// without following a symbolic link or leaving the folder.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/posix/replace_file.h"

enum class SoundFileState { Present, Missing, Unusable };

// Whether the file of elements (from SplitSoundPath) exists under root, each element
// compared ignoring case. Unusable, with *problem, when an element on the way is a
// symbolic link or not a folder.
SoundFileState FindSoundFile(const std::string& root, const std::vector<std::string>& elements,
                             std::string* problem);

// The folders read by FindSoundFile, each once: the names of every folder on the way, by
// its path, so that looking up N paths in a folder of M files costs N + M, not N x M.
// For a folder that does not change while it is in use (check --sounds).
struct SoundFolderListing {
    std::unordered_set<std::string> names;
    std::unordered_map<std::string, std::string> byLowerCase;  // the smallest name of each
};
using SoundFolderListings = std::unordered_map<std::string, SoundFolderListing>;
SoundFileState FindSoundFile(const std::string& root, const std::vector<std::string>& elements,
                             SoundFolderListings* listings, std::string* problem);

// Reads the file of elements under root (found as FindSoundFile finds it, a symbolic
// link not followed) into *bytes; false when it is missing (*problem left empty) or
// cannot be read (*problem says why).
bool ReadSoundFile(const std::string& root, const std::vector<std::string>& elements, std::string* bytes,
                   std::string* problem);

// Writes bytes as the file of elements under root, creating the folders on the way (an
// existing folder or file of another letter case is reused), as every output is written
// (platform/posix/replace_file.h): through a temporary file beside it moved into place,
// so an earlier file is replaced whole; a device or pipe in its place is written
// through; a symbolic link in its place is replaced, not followed, so that nothing is
// written outside the folder. False with *error.
bool WriteSoundFile(const std::string& root, const std::vector<std::string>& elements,
                    const std::string& bytes, std::string* error);

// The same in two steps, so that a file is known to be writable before its phrase is
// spoken: OpenSoundFile makes the folders and opens the file's replacement (a name the
// system refuses, too long say, fails here); FinishSoundFile writes bytes into it and
// moves it into place. An output never finished is abandoned with nothing left.
struct SoundFileOutput {
    int folderFd = -1;
    std::string name;  // the file's name in its folder, as found or as given
    PosixReplacement file;
    SoundFileOutput() = default;
    ~SoundFileOutput();
    SoundFileOutput(const SoundFileOutput&) = delete;
    SoundFileOutput& operator=(const SoundFileOutput&) = delete;
};
bool OpenSoundFile(const std::string& root, const std::vector<std::string>& elements, SoundFileOutput* output,
                   std::string* error);
bool FinishSoundFile(SoundFileOutput* output, const std::string& bytes, std::string* error);
// Whether the file could be opened as OpenSoundFile would, without keeping anything but
// the folders made on the way (a pipe or device at the name is taken as writable, and
// not opened). False with *error.
bool ProbeSoundFile(const std::string& root, const std::vector<std::string>& elements, std::string* error);
