// The planner's readers of outside text on any bytes: a plan file, a route line, a
// METAR and each navigation data file. Each either reads or refuses with one line that
// names the input; what it reads stays in range.
#include <cmath>
#include <string>
#include <vector>

#include "plan/nav_data.h"
#include "plan/plan_files.h"
#include "plan/route.h"
#include "plan/weather_report.h"
#include "support/fuzz_support.h"

static void CheckRefusal(const std::string& error, const std::string& name) {
    FUZZ_CHECK(error.rfind(name, 0) == 0);
    FUZZ_CHECK(error.find('\n') == std::string::npos);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);

    std::vector<RouteToken> tokens;
    std::string error;
    if (ReadPlanText("plan", text, &tokens, &error)) {
        FUZZ_CHECK(tokens.size() >= 2);
    } else {
        CheckRefusal(error, "plan");
    }

    for (const RouteToken& t : RouteLineTokens(text)) {
        FUZZ_CHECK(!t.text.empty());
        double lat = 0, lon = 0;
        if (ParseLatLonPoint(t.text, &lat, &lon)) FUZZ_CHECK(std::fabs(lat) <= 90.0 && std::fabs(lon) <= 180.0);
    }

    WeatherValues w;
    if (ParseMetar(text, 500, &w, &error)) {
        FUZZ_CHECK(w.visibility >= 0 && w.visibility <= 17);
        FUZZ_CHECK(w.lowerCloud.coverage <= 8 && w.upperCloud.coverage <= 8);
        FUZZ_CHECK(w.wind1.winds5 >= 0 && w.wind1.winds5 <= 65535);  // the speed, a 16-bit field
        FUZZ_CHECK(w.wind1.winds6 >= 0 && w.wind1.winds6 <= 360);    // the direction
    }

    std::string path = FuzzScratchDir() + "/data.dat";
    if (!FuzzWriteFile(path, data, size)) return 0;
    bool (*loaders[])(const std::string&, NavData*, std::string*) = {LoadAirports, LoadNavaids, LoadFixes,
                                                                     LoadAirways};
    for (auto load : loaders) {
        NavData nav;
        if (!load(path, &nav, &error)) CheckRefusal(error, path);
    }
    return 0;
}
