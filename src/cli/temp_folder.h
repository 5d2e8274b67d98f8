// A temporary folder for the files a command makes on its way (a planned flight, a
// generated script), removed with them when the command ends or is interrupted.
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
// interrupted run removes them too. False after a line on standard error.
bool MakeTempFolder(const char* stem, std::vector<std::string> files, TempFolder* folder);
