/*
 * Writes one weather section of the adventure script, for the departure, the route or the arrival.
 * The section kind picks a label and a weather block, and later the two flight plan legs whose
 * distance sets the size of the weather area. The host measures that segment, three pseudo-random
 * draws fill the other area values, and the block's own statements follow. The script being
 * written and the leg list are shared state that must be ready before a section is written.
 */
#include "weather/weather_section.h"

#include "flightdata/plan_leg.h"
#include "flightdata/record_array.h"
#include "host/host_api.h"
#include "platform/platform.h"
#include "shell/adv_params.h"
#include "shell/run_state.h"
#include "shell/script_writer.h"
#include "weather/weather_area_rules.h"
#include "weather/weather_block.h"
#include "weather/weather_random.h"
#include "weather/weather_statements.h"

// Kilometres to miles (1 / 1.6091).
static const double kMilesPerKilometre = 0.6214654154496302;

// The label and the block of a section kind; false for any other kind.
static bool SectionOfKind(int32_t kind, const AdvParams* params, const char** label,
                          const WeatherBlock** block) {
    switch (kind) {
        case 0:
            *label = "SetDepWeather";
            *block = &params->departureWeather;
            return true;
        case 1:
            *label = "SetRouteWeather";
            *block = &params->routeWeather;
            return true;
        case 2:
            *label = "SetArrWeather";
            *block = &params->arrivalWeather;
            return true;
        default:
            // The outputs stay untouched, so the caller must not use them after false.
            return false;
    }
}

void WriteWeatherSection(int32_t kind, const AdvParams* params) {
    const char* label = nullptr;
    const WeatherBlock* block = nullptr;
    if (!SectionOfKind(kind, params, &label, &block)) {
        // No section of that kind: only its frame is written.
        WriteBlankLine();
        WriteSeparator();
        WriteReturn(script);
        return;
    }
    OpenSection(label);
    WriteWeatherBody(block, kind, legs, params->adventureFormat);
    // Written even when the body wrote nothing, so that the opened section still ends in a return.
    WriteReturn(script);
}

// The two legs whose segment gives the area's size, by section kind. Every kind needs
// two legs; with fewer the section gets no weather (nothing outside the list is read).
static bool ChooseAreaLegs(int32_t kind, int32_t count, int32_t* first, int32_t* second) {
    if (count < 2) return false;
    switch (kind) {
        case 0: *first = 0, *second = 1; return true;
        // With 5 legs the route runs from index 1 to 3; with 3 legs both indices are 1.
        case 1: *first = 1, *second = count - 2; return true;
        case 2: *first = count - 1, *second = count - 2; return true;
        default: return false;
    }
}

void WriteWeatherBody(const WeatherBlock* block, int32_t kind, const RecordArray* legList,
                      int32_t adventureFormat) {
    if (block->present == 0) return;
    int32_t firstIndex = 0, secondIndex = 0;
    if (!ChooseAreaLegs(kind, RecordCount(legList), &firstIndex, &secondIndex)) return;
    const PlanLeg* first = static_cast<const PlanLeg*>(RecordAt(legList, firstIndex));
    const PlanLeg* second = static_cast<const PlanLeg*>(RecordAt(legList, secondIndex));

    // Zeros stand if the host sets neither value; a bound of 0 is then handled by DrawModulo.
    double length = 0.0, measure = 0.0;
    HostSegmentInfo(first->latitude, first->longitude, second->latitude, second->longitude,
                    &length, &measure);
    // A segment of 60,500 metres gives size 121.
    const int32_t size = WeatherAreaSize(kind, length);
    const int32_t bound = WeatherAreaBound(measure);

    // Two sections seeded within the same tick get the same draws.
    SeedWeatherRandom(PlatformTickCount());
    // Separate variables fix the order of the draws; as call arguments their order of evaluation
    // would be unspecified.
    const int32_t r1 = NextWeatherRandom();
    const int32_t r2 = NextWeatherRandom();
    // Draws of 1000, 2000 and 3000 with bound 90 are written as 32, 20 and 0.
    const int32_t r3 = NextWeatherRandom();
    // The first draw ends up last.
    WriteWeatherArea(size, r3 % 56, DrawModulo(r2, bound), r1 % 100);
    WriteWeatherStatements(block, adventureFormat);
}

void WriteWeatherArea(int32_t size, int32_t value2, int32_t value3, int32_t value4) {
    ScriptPrint("\tWEATHER \"rvpweather\", PLANE_LAT - 10, PLANE_LON, PLANE_LAT + 10, PLANE_LON\n");
    // Rounded to whole miles: size 100 gives 62, and the largest size, 2000, gives 1243.
    ScriptPrint("\tWEATHER_CHAR %0.0f, %d, %d, %d\n",
                static_cast<double>(size) * kMilesPerKilometre, value2, value3, value4);
}
