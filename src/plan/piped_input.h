// Inputs that can be read only once (standard input as "-", a pipe, a terminal): read
// whole at the first question, so that whether one holds a plan file or a flight file
// can be told from its bytes and the same bytes then planned or loaded.
#pragma once

#include <string>

struct FlightFile;

struct PipedInput {
    bool ok = false;
    std::string text;    // the bytes, when ok
    std::string reason;  // why they could not be read, when not
};

// The input named by argument when it is "-" or names something that is neither a
// regular file nor a folder; nullptr otherwise. Read at the first call (up to the size
// limit of every input file), the same answer after.
const PipedInput* PipedInputOf(const std::string& argument);

// LoadFlightFile, from the bytes already read when argument is piped.
bool LoadFlightInput(const std::string& argument, FlightFile* out, std::string* error);
