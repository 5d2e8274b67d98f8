// Weather description records laid out by the host inside AdvParams.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// One cloud layer; the digits in clouds6/7/8 give the value's place on the CLOUDS line.
struct CloudLayer {
    int32_t top;       // 0: the layer is not written
    // Printed inside FTOM(...); for the upper and lower clouds it also picks the type name from
    // adventure format 2 on.
    int32_t base;
    uint8_t coverage;  // index into CloudCoverageNames (StormDensityNames for the storm)
    // Packing puts this at offset 9, right after coverage; natural alignment would move it to 12.
    int32_t clouds7;
    uint8_t clouds6;
    uint8_t clouds8;
};

// The size is 16 bytes because of the packing: without it winds6 would move from offset 10 to 12
// and shift what follows.
struct WindLayer {
    int32_t top;  // 0: the layer is not written
    // Not read for wind1, whose base is written as 0.
    int32_t base;
    uint16_t winds5;
    int32_t winds6;
    uint8_t windType;  // index into WindTypeNames
    uint8_t winds7;    // written times 10
};

struct TemperatureLayer {
    int32_t level;  // 0: the layer is not written
    uint8_t reserved4[4];
    int16_t temperature;
};

// Winds and temperatures are stored with the highest number first but written from number 1 up;
// clouds are stored upper, lower, storm and written storm, lower, upper.
struct WeatherBlock {
    uint8_t present;  // nonzero: the block holds weather
    CloudLayer upperCloud;
    CloudLayer lowerCloud;
    CloudLayer stormCloud;
    // Written for adventure formats below 2 alone.
    WindLayer wind4;
    WindLayer wind3;
    WindLayer wind2;
    WindLayer wind1;
    // A value of 2992 is written as 29.92.
    int32_t pressure;  // hundredths
    // Fills offsets 114 to 117, so that baroValue stays at 118.
    uint8_t reserved114[4];
    uint8_t baroValue;
    TemperatureLayer temperature3;
    TemperatureLayer temperature2;
    TemperatureLayer temperature1;
    // Shared by the three TEMPERATURE lines as their last number.
    int32_t temperatureValue;
    uint8_t reserved153;
    uint8_t visibility;  // index into VisibilityNames; 0: no visibility lines
    // Nonzero gives the storm layer number 1 and moves the lower and upper clouds to 2 and 3.
    uint8_t stormPresent;
};

#pragma pack(pop)

// The host fills these bytes, so a field that is moved or resized must stop the build here instead
// of being read from the wrong place.
static_assert(sizeof(CloudLayer) == 15, "CloudLayer is 15 bytes");
static_assert(offsetof(CloudLayer, top) == 0, "CloudLayer.top");
static_assert(offsetof(CloudLayer, base) == 4, "CloudLayer.base");
static_assert(offsetof(CloudLayer, coverage) == 8, "CloudLayer.coverage");
static_assert(offsetof(CloudLayer, clouds7) == 9, "CloudLayer.clouds7");
static_assert(offsetof(CloudLayer, clouds6) == 13, "CloudLayer.clouds6");
static_assert(offsetof(CloudLayer, clouds8) == 14, "CloudLayer.clouds8");

static_assert(sizeof(WindLayer) == 16, "WindLayer is 16 bytes");
static_assert(offsetof(WindLayer, top) == 0, "WindLayer.top");
static_assert(offsetof(WindLayer, base) == 4, "WindLayer.base");
static_assert(offsetof(WindLayer, winds5) == 8, "WindLayer.winds5");
static_assert(offsetof(WindLayer, winds6) == 10, "WindLayer.winds6");
static_assert(offsetof(WindLayer, windType) == 14, "WindLayer.windType");
static_assert(offsetof(WindLayer, winds7) == 15, "WindLayer.winds7");

static_assert(sizeof(TemperatureLayer) == 10, "TemperatureLayer is 10 bytes");
static_assert(offsetof(TemperatureLayer, level) == 0, "TemperatureLayer.level");
static_assert(offsetof(TemperatureLayer, temperature) == 8, "TemperatureLayer.temperature");

// 1 + 3 * 15 for clouds + 4 * 16 for winds + 9 up to baroValue + 3 * 10 for temperatures + 7 for
// the rest = 156.
static_assert(sizeof(WeatherBlock) == 156, "WeatherBlock is 156 bytes");
static_assert(offsetof(WeatherBlock, present) == 0, "WeatherBlock.present");
static_assert(offsetof(WeatherBlock, upperCloud) == 1, "WeatherBlock.upperCloud");
static_assert(offsetof(WeatherBlock, lowerCloud) == 16, "WeatherBlock.lowerCloud");
static_assert(offsetof(WeatherBlock, stormCloud) == 31, "WeatherBlock.stormCloud");
static_assert(offsetof(WeatherBlock, wind4) == 46, "WeatherBlock.wind4");
static_assert(offsetof(WeatherBlock, wind3) == 62, "WeatherBlock.wind3");
static_assert(offsetof(WeatherBlock, wind2) == 78, "WeatherBlock.wind2");
static_assert(offsetof(WeatherBlock, wind1) == 94, "WeatherBlock.wind1");
static_assert(offsetof(WeatherBlock, pressure) == 110, "WeatherBlock.pressure");
static_assert(offsetof(WeatherBlock, baroValue) == 118, "WeatherBlock.baroValue");
static_assert(offsetof(WeatherBlock, temperature3) == 119, "WeatherBlock.temperature3");
static_assert(offsetof(WeatherBlock, temperature2) == 129, "WeatherBlock.temperature2");
static_assert(offsetof(WeatherBlock, temperature1) == 139, "WeatherBlock.temperature1");
static_assert(offsetof(WeatherBlock, temperatureValue) == 149, "WeatherBlock.temperatureValue");
static_assert(offsetof(WeatherBlock, visibility) == 154, "WeatherBlock.visibility");
static_assert(offsetof(WeatherBlock, stormPresent) == 155, "WeatherBlock.stormPresent");
