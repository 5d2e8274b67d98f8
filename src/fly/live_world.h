// The built-ins of the adventure as FlightGear's properties: which property each one
// reads and sets, and the world of the interpreter refreshed from one batch of reads.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "adventure/machine.h"
#include "fgfs/props_client.h"

// One property read at each refresh: the built-in it gives (empty for one the status
// line or the clock reads).
struct LiveProperty {
    const char* builtin;
    const char* path;
};

// Every property of one refresh, in the order they are asked for.
extern const LiveProperty kLiveProperties[];
extern const int kLivePropertyCount;

constexpr const char* kElapsedProperty = "/sim/time/elapsed-sec";
constexpr const char* kNav1FrequencyProperty = "/instrumentation/nav[0]/frequencies/selected-mhz";
constexpr const char* kVor1CourseProperty = "/instrumentation/nav[0]/radials/selected-deg";
constexpr const char* kAdfFrequencyProperty = "/instrumentation/adf[0]/frequencies/selected-khz";

// What the status line shows beside the built-ins.
struct LiveStatus {
    double elapsedSeconds = 0.0;  // the simulator's clock; stands still while paused
    double aglFeet = 0.0, groundKnots = 0.0, verticalFeetPerMinute = 0.0;
};

// A refresh's answers taken into the world. A property with no number (FlightGear does
// not hold it on this aircraft) leaves its field as it was (0 at the start, ON_GROUND 1)
// and is named in *missing once: its name is added to *named. False when the clock
// itself is missing: WAIT cannot count then.
bool TakeLiveAnswers(const std::vector<std::string>& answers, AdventureWorld* world, LiveStatus* status,
                     std::set<std::string>* named, std::vector<std::string>* missing);

// Reads every property of kLiveProperties in one round trip.
FgfsResult ReadLive(FgfsConnection* connection, std::vector<std::string>* answers, std::string* error);

// The (property, value) sets for the radios the script set (world.radiosSet).
std::vector<std::pair<std::string, std::string>> RadioSets(const AdventureWorld& world);
