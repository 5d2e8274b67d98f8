// What one flight file holds once read: the settings record and the flight.
#pragma once

#include <vector>

#include "standin/standin_host.h"

struct FlightFile {
    std::vector<unsigned char> params;  // the settings record, at least 2048 bytes
    StandinFlight flight;
};
