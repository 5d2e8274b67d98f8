// A temporary folder for the files the program makes on its way (a planned flight, a
// generated script), removed with them when the guard ends or the program is
// interrupted. POSIX only: the Windows build has no use for it.
#pragma once

#include <string>
#include <vector>

// Removes a temporary folder and the files the run may have left in it.
struct TempFolder {
    std::string path;
    std::vector<std::string> files;
    TempFolder() = default;
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

// Makes *folder under $TMPDIR (else /tmp), named from stem, for the files named; an
// interrupted run removes them too. False with *error saying why ("cannot make a
// temporary folder: REASON").
bool MakeTempFolder(const char* stem, std::vector<std::string> files, TempFolder* folder, std::string* error);
