// Placeholder: not written yet.
#include "standin/flight_file.h"
bool LoadFlightFile(const std::string& path, FlightFile* out, std::string* error) {
    out->params.assign(2048, 0);
    *error = path + ": not read";
    return false;
}
