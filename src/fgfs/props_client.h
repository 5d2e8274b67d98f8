// A client of FlightGear's telnet property server ("props", started by --telnet=PORT):
// connects in data mode, reads a batch of properties in one round trip, sets
// properties. Every wait is bounded; a fault is told in one line.
#pragma once

#include <string>
#include <utility>
#include <vector>

// How a call to the property server ended.
enum class FgfsResult {
    Ok,
    Unavailable,  // nothing listening, connection refused, or the connection lost
    NoAnswer,     // the server did not answer within the time allowed
    Interrupted,  // the wait was cut short by *stop (Ctrl-C)
};

// Seconds the server may take to answer a request before the call gives up.
constexpr double kFgfsAnswerSeconds = 10.0;

// An open connection; the socket is closed when it goes.
struct FgfsConnection {
    int fd = -1;
    std::string where;     // "HOST:PORT", for the messages
    std::string received;  // bytes read beyond the last answer taken
    double answerSeconds = kFgfsAnswerSeconds;
    // Set from a signal handler to end a wait early (may be none).
    const volatile int* stop = nullptr;
    FgfsConnection() = default;
    ~FgfsConnection();
    FgfsConnection(const FgfsConnection&) = delete;
    FgfsConnection& operator=(const FgfsConnection&) = delete;
};

// Splits "HOST:PORT" (PORT 1 to 65535); false when it is no such pair.
bool ParseFgfsAddress(const std::string& text, std::string* host, int* port);

// Connects to host:port within connectSeconds and switches the server to data mode
// (answers without prompts). *error is one line on failure.
FgfsResult FgfsConnect(const std::string& host, int port, double connectSeconds, FgfsConnection* connection,
                       std::string* error);

// Reads the properties: every `get` is sent at once and the answers are read in order,
// one line each. A property the server does not hold answers an empty line.
FgfsResult FgfsGet(FgfsConnection* connection, const std::vector<std::string>& paths,
                   std::vector<std::string>* answers, std::string* error);

// Sets the properties (path, value) in one write; data mode answers nothing. A value is
// sent on one line: line breaks in it are sent as spaces.
FgfsResult FgfsSet(FgfsConnection* connection, const std::vector<std::pair<std::string, std::string>>& values,
                   std::string* error);

// A property's answer as a number: "1", "-0.25", "true"/"false" (booleans); false for
// an empty answer (no such property) or any other text.
bool FgfsNumber(const std::string& answer, double* out);
