// The flight profile variables of InitVars: weather use, elevations, altitudes,
// procedures, start position, radios, tolerances and approach speeds.
#include "initvars/profile_vars.h"

#include <cstdint>
#include <string>

#include "flightdata/plan_leg.h"
#include "geo/units.h"
#include "host/host_api.h"
#include "initvars/radio_tuning.h"
#include "shell/adv_params.h"
#include "shell/numbers.h"
#include "shell/run_state.h"
#include "shell/script_text.h"
#include "shell/script_writer.h"

namespace {

long FlagValue(const AdvParams* params, uint32_t bit) { return (params->flags & bit) ? 1L : 0L; }

// Feet to the script's tens of feet, truncated toward zero.
long TensOfFeet(int32_t feet) { return static_cast<long>(feet / 10); }

bool IsArrivalProcedureLeg(int32_t type) { return type >= 20 && type <= 22; }

// Elevation of a leg in whole metres; 0 when the plan has no such leg.
int32_t ElevationMetres(int32_t legIndex) {
    if (legIndex < 0 || legIndex >= LegCount()) return 0;
    return TruncToInt32(LegAt(legIndex)->altitude * kMetresPerFoot);
}

// The first point of the arrival procedure; true when the plan has one.
bool WriteArrivalProcedureLines() {
    if (HostStarEnabled() != 0) {
        for (int32_t i = 0; i < LegCount(); ++i) {
            const PlanLeg* leg = LegAt(i);
            if (!IsArrivalProcedureLeg(leg->type)) continue;
            ScriptPrint("\tstarAltitude = %ld\n", TensOfFeet(TruncToInt32(leg->altitude)));
            ScriptPrint("\tstarLat = %0.6f\n", FiniteOrZero(leg->latitude));
            ScriptPrint("\tstarLon = %0.6f\n", FiniteOrZero(leg->longitude));
            return true;
        }
    }
    ScriptPrint("\tstarAltitude = 0\n\tstarLon=0.0\n\tstarLat=0.0\n");
    return false;
}

void WriteStartPositionLines(const AdvParams* params) {
    if (!(params->flags & ADVF_USE_STARTUP_FLIGHT)) {
        ScriptPrint("\tpositionAircraft = %d\n", static_cast<int32_t>(FlagValue(params, ADVF_POSITION_AIRCRAFT)));
        return;
    }
    ScriptPrint("\tpositionAircraft = 0\n");
    // The name stands inside a quoted literal: it must not be able to close it or the line.
    ScriptPrint("\tLOAD_SITUATION \"%s\"\n", LiteralText(HOST_TEXT(params->startupFlightName)).c_str());
    ScriptPrint("\tWAIT 20\n");
}

double ControllerCheck(const AdvParams* params) {
    double value = params->atcRate * 0.001;
    return value > 0.001 ? value : 0.001;
}

// The chance of an emergency, read by the template against a random draw: it rises as
// the craft's reliability falls, from 0.10 for a craft 0 % reliable to 0.00 for one
// 100 % reliable; reliabilities above 100 % count as 100 %.
double EmergencyFactor(const AdvParams* params) {
    int32_t reliability = params->craftReliability > 100 ? 100 : params->craftReliability;
    return (100 - reliability) / 1000.0;
}

}  // namespace

int32_t RoundUpToHundred(int32_t value) { return RoundUpToMultiple(value, 100); }

void WriteProfileVars(const AdvParams* params) {
    int32_t legCount = LegCount();
    WriteBlankLine();
    ScriptPrint("\twxUse = %ld\n", FlagValue(params, ADVF_EXPORT_WEATHER));
    ScriptPrint("\tarrElevation = %ld\n", static_cast<long>(RoundUpToHundred(ElevationMetres(legCount - 1))));
    ScriptPrint("\tdepElevation = %ld\n", static_cast<long>(ElevationMetres(0)));
    long changeConditions = (params->flags & ADVF_EXPORT_WEATHER) ? static_cast<long>(params->weatherChangeRate) : 0L;
    ScriptPrint("\tchangeConditions = %ld\n", changeConditions);
    ScriptPrint("\tfiledAltitude = %ld\n", TensOfFeet(filedAltitude));
    ScriptPrint("\ttransitionAltitude = 1800\n");
    ScriptPrint("\tisRadarDeparture = %ld\n", FlagValue(params, ADVF_RADAR_DEPARTURE));
    ScriptPrint("\tisRadarApproach = %ld\n", FlagValue(params, ADVF_RADAR_APPROACH));
    ScriptPrint("\tcallRadarAlt = %ld\n", FlagValue(params, ADVF_RADAR_ALTITUDE_CALLS));
    ScriptPrint("\thasToSimATC = %ld\n", static_cast<long>(params->atcChatterRate));
    ScriptPrint("\tdepartMinimumAlt = %ld\n", TensOfFeet(params->departureMinAlt));
    ScriptPrint("\tdepartMaximumAlt = %ld\n", TensOfFeet(params->departureMaxAlt));
    bool foundProcedure = WriteArrivalProcedureLines();
    ScriptPrint("\tflySID = %ld\n", FlagValue(params, ADVF_FLY_SID));
    if ((params->flags & ADVF_FLY_STAR) && foundProcedure) ScriptPrint("\tflySTAR = 1\n");
    else ScriptPrint("\tflySTAR = 0\n");
    ScriptPrint("\tarrMinimumAlt = %ld\n", TensOfFeet(params->arrivalMinAlt));
    ScriptPrint("\tarrMaximumAlt = %ld\n", TensOfFeet(params->arrivalMaxAlt));
    WriteStartPositionLines(params);
    WriteRadioTuning(script);
    ScriptPrint("\tmissAltitude = %ld\n", TensOfFeet(params->missedApproachAlt));
    ScriptPrint("\tSpeedRestrictAltitude = %d\n", (params->flags & ADVF_ENFORCE_250_KTS) ? 1000 : 0);
    // A plan without legs (never run, but callable) counts no legs rather than -1.
    ScriptPrint("\tnbLegs = %ld\n", static_cast<long>(legCount > 0 ? legCount - 1 : 0));
    ScriptPrint("\tmaxHeadingDeviation = %ld\n\tmaxAltitudeDeviation = %ld\n\tmaxSpeedDeviation = %ld\n",
                static_cast<long>(params->maxHdgDeviation), static_cast<long>(params->maxAltDeviation),
                static_cast<long>(params->maxSpdDeviation));
    ScriptPrint("\tcontrolerCheck = %0.3f\n\temergencyFactor = %0.2f\n", ControllerCheck(params),
                EmergencyFactor(params));
    ScriptPrint("\tminSpeed = %ld\n\tmaxSpeed = %ld\n", static_cast<long>(params->minApproachSpeed),
                static_cast<long>(params->maxApproachSpeed));
}
