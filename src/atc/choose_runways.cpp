// ChooseDepRunway and ChooseArrRunway: each picks the runway whose heading lies
// closest to the surface wind and copies its numbered variables into the plain ones.
#include "atc/choose_runways.h"

#include <cstdint>

#include "flightdata/record_array.h"
#include "shell/run_state.h"
#include "shell/script_writer.h"

namespace {

// b = the angle between the runway heading and c, folded into 0..180.
void WriteAngleToWind(const char* headingVariable, int32_t i) {
    ScriptPrint("\tb = %s%d - c\n", headingVariable, i);
    ScriptPrint("\tIF b < 0 THEN\n");
    ScriptPrint("\t\tb = -b\n\tENDIF\n");
    ScriptPrint("\tIF b > 180 THEN\n");
    ScriptPrint("\t\tb = 360-b\n\tENDIF\n");
}

void WriteChooseDepRunway() {
    OpenSection("ChooseDepRunway");
    ScriptPrint("\ta = 9999\n");
    ScriptPrint("\tIF WIND_SURF_VEL = 0 THEN\n");
    ScriptPrint("\t\tc = RANDOM * 360\n");
    ScriptPrint("\tELSE\n\t\tc = WIND_SURF_DIR\n\tENDIF\n");
    int32_t count = RecordCount(departureRunways);
    for (int32_t i = 0; i < count; ++i) {
        WriteAngleToWind("InitialHdg", i);
        ScriptPrint("\tIF a > b THEN\n");
        ScriptPrint("\t\ta = b\n");
        ScriptPrint("\t\tInitialHdg = InitialHdg%d\n", i);
        ScriptPrint("\t\tdepRunway = depRunway%d\n\tENDIF\n", i);
    }
    WriteReturn(script);
}

void WriteChooseArrRunway() {
    OpenSection("ChooseArrRunway");
    ScriptPrint("\ta = 9999\n");
    ScriptPrint("\tIF WIND_SURF_VEL = 0 THEN\n");
    ScriptPrint("\t\tc = RADIAL(chkArrLat, chkArrLon) + 180\n");
    ScriptPrint("\t\tIF c > 360 THEN\n");
    ScriptPrint("\t\t\tc = c - 360\n");
    ScriptPrint("\t\tENDIF\n");
    ScriptPrint("\tELSE\n\t\tc = WIND_SURF_DIR\n\tENDIF\n");
    int32_t count = RecordCount(arrivalRunways);
    for (int32_t i = 0; i < count; ++i) {
        WriteAngleToWind("ApproachHdg", i);
        // Runways within 5 degrees of the best so far share the arrivals at random.
        ScriptPrint("\tIF (a > b) OR (INRANGE(b, a-5, a+5) AND (RANDOM <= 0.5)) THEN\n");
        ScriptPrint("\t\ta = b\n");
        ScriptPrint("\t\tApproachHdg = ApproachHdg%d\n", i);
        ScriptPrint("\t\tfaDist = faDist%d\n", i);
        ScriptPrint("\t\tIlsFlags = IlsFlags%d\n", i);
        ScriptPrint("\t\tArrivalIls = ArrIls%d\n\t\tarrRunway = arrRunway%d\n\t\tfaLat = faLat%d\n"
                    "\t\tfaLon = faLon%d\n\t\tfaAltitude = faAltitude%d\n"
                    "\t\tarrRwyLat = arrRwyLat%d\n\t\tarrRwyLon = arrRwyLon%d\n\tENDIF\n",
                    i, i, i, i, i, i, i);
    }
    WriteReturn(script);
}

}  // namespace

void WriteChooseRunways() {
    WriteChooseDepRunway();
    WriteChooseArrRunway();
}
