// RunwayEntry: one runway of a DEPARTURE_RWY or ARRIVAL_RWY line of the flight INI file.
#pragma once

// Nine fixed-width texts, each NUL-terminated inside its width. A departure entry fills
// only the first three.
struct RunwayEntry {
    char designator[5];
    char heading[5];
    char spareText[10];
    char finalDistance[10];
    char finalAltitude[10];
    char runwayLat[20];
    char runwayLon[20];
    char ilsFrequency[12];
    char aidType[12];
};

static_assert(sizeof(RunwayEntry) == 104, "RunwayEntry is the sum of its field widths");
