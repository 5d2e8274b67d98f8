// The sound paths a script plays, taken apart into the folders and the file name they
// name under a sound folder.
#pragma once

#include <string>
#include <vector>

// The elements of a PLAY path ("twk\alpha\A.wav" -> twk, alpha, A.wav); "\" and "/"
// both separate, empty and "." elements are dropped. False with *problem for a path
// that could leave the sound folder: absolute, with a drive letter, with a ".." element,
// or with a control byte (0 to 31) or DEL, a NUL among them, which would end the name the
// system sees; or that names no file.
bool SplitSoundPath(const std::string& path, std::vector<std::string>* elements,
                    std::string* problem);

// Whether two paths name the same file, as the simulator's file system compares them
// (letter case ignored, either separator).
bool SameSoundPath(const std::string& a, const std::string& b);
// A key that two paths share exactly when SameSoundPath says they name the same file
// (letters in lower case, "/" as "\").
std::string SoundPathKey(const std::string& path);
// The index in paths of the first path naming each file, in the order of paths: what
// check --sounds reports on and what the voices command writes, each once.
std::vector<size_t> FirstOfEachSoundFile(const std::vector<std::string>& paths);

// The parts of that comparison, for matching a path against a pattern: "\" and "/"
// are both separators, and two characters are the same but for letter case or for
// being either separator.
bool IsSoundPathSeparator(char c);
bool SameSoundPathChar(char a, char b);
