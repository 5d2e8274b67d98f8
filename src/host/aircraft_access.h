// Guarded access to the host's current aircraft: begin and end are always paired.
#pragma once

#include <cstddef>

#include "host/host_api.h"

struct AircraftAccess {
    AircraftAccess() { HostAircraftBegin(); }
    ~AircraftAccess() { HostAircraftEnd(); }
    AircraftAccess(const AircraftAccess&) = delete;
    AircraftAccess& operator=(const AircraftAccess&) = delete;
};

// Inside an AircraftAccess scope: when the host has an aircraft, fetches it into buffer
// (bufferSize bytes, zero-filled first) and returns true; otherwise returns false.
bool FetchAircraft(unsigned char* buffer, size_t bufferSize);
