/*
 * Clears the buffer before asking the host, so a false return leaves zeros.
 */
#include "host/aircraft_access.h"

#include <cstring>

bool FetchAircraft(unsigned char* buffer, size_t bufferSize) {
    std::memset(buffer, 0, bufferSize);
    if (HostAircraftAvailable() == 0) return false;
    HostAircraftRelease(HostAircraftFetch(buffer));
    return true;
}
