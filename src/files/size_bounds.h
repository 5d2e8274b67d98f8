// The bounds on the size of what the program reads and writes, in one place: the legs
// of a plan, the bytes of a file read whole (a flight file, a script, a plan file) and
// the nesting of a JSON file, so that everything the program writes for a plan it
// accepts it can read again.
#pragma once

#include <cstddef>

// The most legs a plan may have: the flight file reader and the planner refuse more.
// Real routes have tens to hundreds.
constexpr size_t kMaxPlanLegs = 100000;

// What a leg can add to a script at most, with margin: about 890 bytes with the
// parameter dump, a 126-character name and a radio aid at every leg (655 without).
constexpr size_t kMaxScriptBytesPerLeg = 1280;

// The most bytes of a file read whole (128 000 000): a script of the most legs fits in
// it, and so does the flight file of such a plan (about 350 bytes a leg).
constexpr size_t kWholeFileLimitBytes = kMaxPlanLegs * kMaxScriptBytesPerLeg;

// The limit as messages and help texts give it: "128 MB".
constexpr size_t kWholeFileLimitMegabytes = kWholeFileLimitBytes / 1000000;

// The deepest nesting of arrays and objects a JSON file read (a flight file, an aircraft
// file) may have; far beyond any valid one.
constexpr size_t kMaxJsonDepth = 64;
