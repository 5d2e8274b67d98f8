// The tests' property server: one thread, one client at a time, every wait bounded by
// the stop flag.
#include "tests/support/props_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

void Answer(int fd, const std::string& text) {
    std::string line = text + "\r\n";
    (void)!send(fd, line.data(), line.size(), MSG_NOSIGNAL);
}

// The wind group of a METAR ("KSFO 311905Z 25012KT ..."), the third word, into the base
// wind properties; a report without one leaves them.
void TakeMetarWind(PropsServer* s, const std::string& metar) {
    std::istringstream words(metar);
    std::string station, time, wind;
    words >> station >> time >> wind;
    if (wind.size() != 7 || wind.compare(5, 2, "KT") != 0) return;
    s->properties["/environment/metar/base-wind-dir-deg"] = std::to_string(std::atoi(wind.substr(0, 3).c_str()));
    s->properties["/environment/metar/base-wind-speed-kt"] = std::to_string(std::atoi(wind.substr(3, 2).c_str()));
}

// Handles one request line; returns false when the connection is to be dropped.
bool Handle(PropsServer* s, int fd, const std::string& line, int* unanswered, int* answered,
            std::vector<std::string>* queue) {
    std::lock_guard<std::mutex> lock(s->mutex);
    s->received.push_back(line);
    if (line.compare(0, 4, "set ") == 0) {
        size_t space = line.find(' ', 4);
        std::string path = line.substr(4, space == std::string::npos ? std::string::npos : space - 4);
        s->properties[path] = space == std::string::npos ? "" : line.substr(space + 1);
        if (s->behaviour.metarSetsWind && path == "/environment/metar/data") TakeMetarWind(s, s->properties[path]);
        return true;
    }
    if (line.compare(0, 4, "get ") != 0 || s->behaviour.stall) return true;
    std::string path = line.substr(4);
    auto found = s->properties.find(path);
    std::string value = found == s->properties.end() ? "" : found->second;
    if (path == "/sim/time/elapsed-sec" && s->behaviour.elapsedStep != 0.0 && found != s->properties.end()) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f", std::atof(value.c_str()) + s->behaviour.elapsedStep);
        s->properties[path] = text;
    }
    queue->push_back(value);
    if (++*unanswered < s->behaviour.answerInBatchesOf) return true;
    for (const std::string& v : *queue) {
        Answer(fd, v);
        ++*answered;
        if (s->behaviour.closeAfterGets >= 0 && *answered >= s->behaviour.closeAfterGets) return false;
    }
    queue->clear();
    *unanswered = 0;
    return true;
}

void Serve(PropsServer* s) {
    while (!s->stop) {
        pollfd p{s->listenFd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        int fd = accept(s->listenFd, nullptr, nullptr);
        if (fd < 0) continue;
        {
            std::lock_guard<std::mutex> lock(s->mutex);
            s->clientFd = fd;
        }
        std::string pending;
        int unanswered = 0, answered = 0;
        std::vector<std::string> queue;
        bool open = true;
        while (open && !s->stop) {
            pollfd c{fd, POLLIN, 0};
            if (poll(&c, 1, 50) <= 0) continue;
            char buffer[4096];
            ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            pending.append(buffer, static_cast<size_t>(n));
            for (size_t end; open && (end = pending.find("\r\n")) != std::string::npos;) {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 2);
                open = Handle(s, fd, line, &unanswered, &answered, &queue);
            }
        }
        std::lock_guard<std::mutex> lock(s->mutex);
        if (s->clientFd >= 0) close(s->clientFd);
        s->clientFd = -1;
    }
}

}  // namespace

PropsServer::PropsServer(PropsServerBehaviour b) : behaviour(b) {
    listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (bind(listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listenFd, 4) != 0 ||
        getsockname(listenFd, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
        std::perror("props server");
        std::abort();
    }
    port = ntohs(a.sin_port);
    thread = std::thread(Serve, this);
}

PropsServer::~PropsServer() {
    stop = true;
    thread.join();
    if (listenFd >= 0) close(listenFd);
}

void PropsServer::Set(const std::string& path, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex);
    properties[path] = value;
}

std::string PropsServer::Get(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = properties.find(path);
    return found == properties.end() ? "" : found->second;
}

std::vector<std::string> PropsServer::Received() {
    std::lock_guard<std::mutex> lock(mutex);
    return received;
}

std::vector<std::string> PropsServer::SetsOf(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::string> values;
    for (const std::string& line : received)
        if (line.compare(0, 5 + path.size(), "set " + path + " ") == 0) values.push_back(line.substr(5 + path.size()));
    return values;
}

void PropsServer::Kill() {
    stop = true;
    thread.join();
    std::lock_guard<std::mutex> lock(mutex);
    if (listenFd >= 0) close(listenFd);
    listenFd = -1;
    stop = false;
    thread = std::thread([] {});
}
