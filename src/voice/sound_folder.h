// The sound folder on disk: finding a sound file ignoring letter case and writing one
// without following a symbolic link or leaving the folder.
#pragma once

#include <string>
#include <vector>

enum class SoundFileState { Present, Missing, Unusable };

// Whether the file of elements (from SplitSoundPath) exists under root, each element
// compared ignoring case. Unusable, with *problem, when an element on the way is a
// symbolic link or not a folder.
SoundFileState FindSoundFile(const std::string& root, const std::vector<std::string>& elements,
                             std::string* problem);

// Reads the file of elements under root (found as FindSoundFile finds it, a symbolic
// link not followed) into *bytes; false when it is missing (*problem left empty) or
// cannot be read (*problem says why).
bool ReadSoundFile(const std::string& root, const std::vector<std::string>& elements, std::string* bytes,
                   std::string* problem);

// Writes bytes as the file of elements under root, creating the folders on the way (an
// existing folder or file of another letter case is reused). The file is written to a
// temporary file beside it and moved into place, so an earlier file is replaced whole
// and a symbolic link in its place is replaced, not followed. False with *error.
bool WriteSoundFile(const std::string& root, const std::vector<std::string>& elements,
                    const std::string& bytes, std::string* error);
