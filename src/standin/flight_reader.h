// Reads the flight file's JSON text straight into the host's records, event by event:
// no tree of the document is built.
#pragma once

#include <string>

#include "standin/flight_data.h"

enum class FlightTextFault {
    None,
    Syntax,     // not JSON, or a member given twice, nesting too deep, a number too large
    NotObject,  // the document is not an object
    Member,     // a member is unknown, of the wrong kind, out of range or too long
};

// Reads text into *out (whose params are already sized). flightFolder is the absolute
// folder relative INI paths are joined to. A fault sets *error to "<member path>: <what>"
// or "line L, column C: <what>" (nothing for NotObject). A fault of the text wins over
// a fault of a member met earlier: the whole text is always parsed.
FlightTextFault ReadFlightText(const std::string& text, const std::string& flightFolder,
                               FlightFile* out, std::string* error);
