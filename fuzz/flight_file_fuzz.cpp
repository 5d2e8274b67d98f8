// The flight file reader on any bytes: it loads a settings record of at least 2048
// bytes, or refuses with one line that names the file.
#include <cstring>
#include <string>

#include "standin/flight_file.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = FuzzScratchDir() + "/flight.json";
    if (!FuzzWriteFile(path, data, size)) FuzzFail("cannot write the flight file");

    FlightFile flight;
    std::string error;
    if (LoadFlightFile(path, &flight, &error)) {
        FUZZ_CHECK(flight.params.size() >= 2048);
        return 0;
    }
    FUZZ_CHECK(error.compare(0, path.size() + 2, path + ": ") == 0);
    FUZZ_CHECK(error.size() > path.size() + 2);
    FUZZ_CHECK(error.find('\n') == std::string::npos);
    return 0;
}
