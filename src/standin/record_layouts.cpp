/*
 * Describes the host's records as constant tables, one row per member, giving its name, kind,
 * offset and width, and for a group the nested table with its row count. Layer tables nest in the
 * weather table, and that one in the parameter table. An offset counts from the start of the
 * record its own table describes, so the offsets of all levels have to be added to reach a nested
 * member. Inner tables must stand before outer ones, because a GROUP row needs the complete array.
 */
#include "standin/record_layouts.h"

#include "flightdata/center_entry.h"
#include "flightdata/plan_leg.h"
#include "host/host_records.h"
#include "shell/adv_params.h"
#include "weather/weather_block.h"

// #member makes the C++ spelling the row's name, so renaming a record member renames it here too.
// Offset and width follow the record's declaration by themselves, but the kind is written by hand:
// when a member changes type, its kind has to be checked as well.
#define FIELD(Record, member, kind) \
    { #member, FieldKind::kind, offsetof(Record, member), sizeof(Record::member), nullptr, 0 }
// fields has to be the array itself, since dividing the sizes gives its row count; a pointer would
// compile and give a wrong count.
#define GROUP(Record, member, fields) \
    { #member, FieldKind::Group, offsetof(Record, member), sizeof(Record::member), fields, \
      sizeof(fields) / sizeof(fields[0]) }

static const FieldLayout kCloudFields[] = {
    FIELD(CloudLayer, top, Int32),      FIELD(CloudLayer, base, Int32),
    FIELD(CloudLayer, coverage, UInt8), FIELD(CloudLayer, clouds6, UInt8),
    FIELD(CloudLayer, clouds7, Int32),  FIELD(CloudLayer, clouds8, UInt8),
};

static const FieldLayout kWindFields[] = {
    FIELD(WindLayer, top, Int32),      FIELD(WindLayer, base, Int32),
    FIELD(WindLayer, winds5, UInt16),  FIELD(WindLayer, winds6, Int32),
    FIELD(WindLayer, windType, UInt8), FIELD(WindLayer, winds7, UInt8),
};

static const FieldLayout kTemperatureFields[] = {
    FIELD(TemperatureLayer, level, Int32),
    FIELD(TemperatureLayer, temperature, Int16),
};

// One layer table serves several rows, told apart by the group's offset: the top of lowerCloud
// lies at offsetof(WeatherBlock, lowerCloud) plus offsetof(CloudLayer, top).
static const FieldLayout kWeatherFields[] = {
    FIELD(WeatherBlock, present, UInt8),
    GROUP(WeatherBlock, upperCloud, kCloudFields),
    GROUP(WeatherBlock, lowerCloud, kCloudFields),
    GROUP(WeatherBlock, stormCloud, kCloudFields),
    GROUP(WeatherBlock, wind1, kWindFields),
    GROUP(WeatherBlock, wind2, kWindFields),
    GROUP(WeatherBlock, wind3, kWindFields),
    GROUP(WeatherBlock, wind4, kWindFields),
    FIELD(WeatherBlock, pressure, Int32),
    FIELD(WeatherBlock, baroValue, UInt8),
    GROUP(WeatherBlock, temperature1, kTemperatureFields),
    GROUP(WeatherBlock, temperature2, kTemperatureFields),
    GROUP(WeatherBlock, temperature3, kTemperatureFields),
    FIELD(WeatherBlock, temperatureValue, Int32),
    FIELD(WeatherBlock, visibility, UInt8),
    FIELD(WeatherBlock, stormPresent, UInt8),
};

// The extern declaration in the header gives this const array external linkage, which it would
// otherwise lack. iniFileName has a kind apart from Text because a relative INI path is joined to
// the flight folder.
const FieldLayout kParamsFields[] = {
    FIELD(AdvParams, flags, Flags),
    FIELD(AdvParams, startupFlightName, Text),
    FIELD(AdvParams, atcRate, Int32),
    FIELD(AdvParams, atcChatterRate, Int32),
    FIELD(AdvParams, maxHdgDeviation, Int32),
    FIELD(AdvParams, maxSpdDeviation, Int32),
    FIELD(AdvParams, maxAltDeviation, Int32),
    FIELD(AdvParams, weatherChangeRate, Int32),
    FIELD(AdvParams, aircraftId, Text),
    FIELD(AdvParams, aircraftCallSign, Text),
    FIELD(AdvParams, adventureFormat, Int32),
    FIELD(AdvParams, outFileBufferSize, Int32),
    FIELD(AdvParams, atisDepartureFreq, Text),
    FIELD(AdvParams, atisArrivalFreq, Text),
    FIELD(AdvParams, clearanceFreq, Text),
    FIELD(AdvParams, groundDepartureFreq, Text),
    FIELD(AdvParams, towerDepartureFreq, Text),
    FIELD(AdvParams, departureFreq, Text),
    FIELD(AdvParams, flightServiceFreq, Text),
    FIELD(AdvParams, groundArrivalFreq, Text),
    FIELD(AdvParams, approachArrivalFreq, Text),
    FIELD(AdvParams, towerArrivalFreq, Text),
    FIELD(AdvParams, artccFreq, Text),
    FIELD(AdvParams, iniFileName, IniPath),
    FIELD(AdvParams, departureMinAlt, Int32),
    FIELD(AdvParams, departureMaxAlt, Int32),
    FIELD(AdvParams, arrivalMinAlt, Int32),
    FIELD(AdvParams, arrivalMaxAlt, Int32),
    FIELD(AdvParams, missedApproachAlt, Int32),
    FIELD(AdvParams, minApproachSpeed, Int32),
    FIELD(AdvParams, maxApproachSpeed, Int32),
    FIELD(AdvParams, craftReliability, UInt8),
    GROUP(AdvParams, departureWeather, kWeatherFields),
    GROUP(AdvParams, routeWeather, kWeatherFields),
    GROUP(AdvParams, arrivalWeather, kWeatherFields),
    FIELD(AdvParams, artccId, Text),
};
// Worked out here because the header declares the array without a size, and sizeof does not
// compile on that.
const size_t kParamsFieldCount = sizeof(kParamsFields) / sizeof(kParamsFields[0]);

// The two flag bits share one byte: the width slot carries the bit.
const FieldLayout kAircraftFields[] = {
    {"heavy", FieldKind::BooleanBit, offsetof(AircraftRecord, flags), kAircraftHeavy, nullptr, 0},
    {"usesCopilot", FieldKind::BooleanBit, offsetof(AircraftRecord, flags), kAircraftUsesCopilot,
     nullptr, 0},
    FIELD(AircraftRecord, name, Text),
    FIELD(AircraftRecord, craftType, UInt8),
    FIELD(AircraftRecord, v1, Int32),
    FIELD(AircraftRecord, v2, Int32),
    FIELD(AircraftRecord, vr, Int32),
};
// Counts rows, not record members: 7, with each bit of the shared flags byte as a row of its own.
const size_t kAircraftFieldCount = sizeof(kAircraftFields) / sizeof(kAircraftFields[0]);

const FieldLayout kLegFields[] = {
    FIELD(PlanLeg, type, Int32),      FIELD(PlanLeg, latitude, Number),
    FIELD(PlanLeg, longitude, Number), FIELD(PlanLeg, altitude, Number),
    FIELD(PlanLeg, frequency, Number), FIELD(PlanLeg, course, Number),
    FIELD(PlanLeg, speed, Number),    FIELD(PlanLeg, ident, Text),
    FIELD(PlanLeg, name, Text),
};
const size_t kLegFieldCount = sizeof(kLegFields) / sizeof(kLegFields[0]);

// Rows carry their own offsets, so their order need not match the order of the members in the
// record.
const FieldLayout kCenterFields[] = {
    FIELD(CenterEntry, latitude, Number),    FIELD(CenterEntry, longitude, Number),
    FIELD(CenterEntry, frequency, Number),   FIELD(CenterEntry, maxAltitude, Number),
    FIELD(CenterEntry, minAltitude, Number), FIELD(CenterEntry, range, Number),
    FIELD(CenterEntry, name, Text),          FIELD(CenterEntry, centerType, Int32),
};
const size_t kCenterFieldCount = sizeof(kCenterFields) / sizeof(kCenterFields[0]);

const FieldLayout kNavaidFields[] = {
    FIELD(NavaidRecord, latitude, Number),
    FIELD(NavaidRecord, longitude, Number),
    FIELD(NavaidRecord, frequency, Number),
};
const size_t kNavaidFieldCount = sizeof(kNavaidFields) / sizeof(kNavaidFields[0]);
