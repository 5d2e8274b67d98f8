// A small stand-in of FlightGear's telnet property server for the tests: it listens on a
// free port of 127.0.0.1, answers `get` in data mode from a table of properties, takes
// `set` silently, and can stall, hold answers back or drop the connection.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct PropsServerBehaviour {
    bool stall = false;        // reads requests, never answers
    int closeAfterGets = -1;   // drops the connection after answering this many gets (-1: never)
    // Answers nothing until this many gets wait unanswered (a client that waits for
    // each answer before the next get is never answered).
    int answerInBatchesOf = 1;
    // Each get of /sim/time/elapsed-sec adds this many seconds (the simulator running).
    double elapsedStep = 0.0;
    // A set of /environment/metar/data with a wind group (25012KT) sets the METAR's base
    // wind properties, as FlightGear's parser does when it takes the report.
    bool metarSetsWind = false;
};

struct PropsServer {
    explicit PropsServer(PropsServerBehaviour behaviour = {});
    ~PropsServer();
    PropsServer(const PropsServer&) = delete;
    PropsServer& operator=(const PropsServer&) = delete;

    int port = 0;
    std::string address() const { return "127.0.0.1:" + std::to_string(port); }

    void Set(const std::string& path, const std::string& value);
    std::string Get(const std::string& path);
    // Every line the client sent, in order, without "\r\n".
    std::vector<std::string> Received();
    // The values every `set` of the path gave, in order.
    std::vector<std::string> SetsOf(const std::string& path);
    // Closes the listening socket and the connection now (FlightGear gone).
    void Kill();

    PropsServerBehaviour behaviour;
    std::mutex mutex;
    std::map<std::string, std::string> properties;
    std::vector<std::string> received;
    int listenFd = -1, clientFd = -1;
    std::atomic<bool> stop{false};
    std::thread thread;
};
