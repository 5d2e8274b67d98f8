/*
 * Answers for the built-ins of a script from the machine's world state, and changes the three
 * radio settings a script may assign. Function calls are first held against the table behind
 * FindBuiltin, while variables are matched by name right here. Names are compared exactly as
 * given, so callers pass them in upper case.
 */
#include "adventure/builtin_values.h"

#include <cmath>
#include <cstdio>

#include "adventure/builtins.h"
#include "geo/spherical.h"
#include "geo/units.h"

namespace {

// The text is cut at 63 characters, which only huge values reach. Fixed(110.5, 2) gives "110.50".
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

bool BuiltinFunctionValue(AdventureMachine* machine, const std::string& upperName,
                          const std::vector<double>& args, double* out, std::string* error) {
    const AdventureBuiltin* builtin = FindBuiltin(upperName);
    if (!builtin || builtin->kind != BuiltinKind::Function) {
        *error = "unknown function " + upperName;
        return false;
    }
    // The table's argument count is enforced before any args element is read, so the branches
    // below index args without tests of their own.
    size_t wanted = static_cast<size_t>(builtin->arguments);
    if (args.size() != wanted) {
        *error = upperName + " takes " + std::to_string(wanted) + " arguments";
        return false;
    }
    const AdventureWorld& w = machine->world;
    // The last branch takes whatever is not named before it, which is FTOM as the table stands. A
    // function added to the table needs its own branch ahead of that one, or it would be computed
    // as a feet conversion.
    if (upperName == "GROUND_DISTANCE") {
        *out = GreatCircleDistance(w.planeLat, w.planeLon, args[0], args[1]) / kMetresPerNauticalMile;
    } else if (upperName == "RADIAL") {
        *out = InitialTrueCourse(args[0], args[1], w.planeLat, w.planeLon);
    } else if (upperName == "INRANGE") {
        *out = args[1] <= args[0] && args[0] <= args[2] ? 1.0 : 0.0;
    } else {
        *out = args[0] * kMetresPerFoot;  // FTOM
    }
    return true;
}

// Reading RANDOM draws from the machine's generator, so two uses in one expression are two draws.
// On false, *out is left untouched.
bool BuiltinVariableValue(AdventureMachine* machine, const std::string& n, double* out) {
    const AdventureWorld& w = machine->world;
    if (n == "RANDOM") *out = NextRandom(machine);
    else if (n == "WIND_SURF_DIR") *out = w.windDirection;
    else if (n == "WIND_SURF_VEL") *out = w.windKnots;
    else if (n == "PLANE_LAT") *out = w.planeLat;
    else if (n == "PLANE_LON") *out = w.planeLon;
    else if (n == "PLANE_ALT") *out = w.planeAltFeet;
    else if (n == "PLANE_HEADING") *out = w.planeHeading;
    else if (n == "AIRSPEED") *out = w.airspeedKnots;
    else if (n == "ON_GROUND") *out = w.onGround ? 1.0 : 0.0;
    else if (n == "NAV1FREQ") *out = w.nav1Frequency;
    else if (n == "VOR1OBS") *out = w.vor1Course;
    else if (n == "ADF1FREQ") *out = w.adfFrequency;
    else return false;
    return true;
}

// Returning true does not yet mean the value was set: a read-only variable also returns true, with
// *error filled in. On success *error is not cleared, so the caller must pass it in empty.
bool SetBuiltinVariable(AdventureMachine* machine, const std::string& n, double value,
                        std::string* error) {
    AdventureWorld& w = machine->world;
    double t = machine->time;
    if (n == "NAV1FREQ") {
        w.nav1Frequency = value;
        // The bit is added with |= so that the marks of radios set earlier survive.
        w.radiosSet |= kRadioNav1Frequency;
        AddTranscriptLine(&machine->transcript, t, "RADIO", "NAV1 tuned to " + Fixed(value, 2) + " MHz");
    } else if (n == "VOR1OBS") {
        w.vor1Course = value;
        w.radiosSet |= kRadioVor1Course;
        AddTranscriptLine(&machine->transcript, t, "RADIO", "NAV1 course set to " + Fixed(value, 0));
    } else if (n == "ADF1FREQ") {
        w.adfFrequency = value;
        w.radiosSet |= kRadioAdfFrequency;
        AddTranscriptLine(&machine->transcript, t, "RADIO", "ADF tuned to " + Fixed(value, 1) + " kHz");
    } else {
        // PLANE_LAT ends here with true and an error, while a function name such as FTOM or an
        // unknown name gives false.
        const AdventureBuiltin* builtin = FindBuiltin(n);
        if (!builtin || builtin->kind != BuiltinKind::Variable) return false;
        *error = "the built-in " + n + " cannot be set";
    }
    return true;
}
