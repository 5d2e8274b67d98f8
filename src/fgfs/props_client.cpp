// The property server client: sockets, bounded waits, and the data mode's answers.
#include "fgfs/props_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// Negative once the deadline has passed. The steady clock keeps a change of the system's time from
// stretching or cutting a wait.
double SecondsLeft(Clock::time_point deadline) {
    return std::chrono::duration<double>(deadline - Clock::now()).count();
}

// The cast is needed because a duration in fractional seconds does not convert implicitly to the
// clock's whole ticks.
Clock::time_point After(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

bool Stopped(const FgfsConnection& c) { return c.stop && *c.stop; }

// Waits until fd is ready for events or the deadline passes; polls in short slices so
// that a stop request is seen soon. Returns 1 ready, 0 timed out, -1 stopped, -2 error.
int WaitReady(const FgfsConnection& c, int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // The stop request is looked at before the deadline, so it wins when both have come.
        if (Stopped(c)) return -1;
        double left = SecondsLeft(deadline);
        if (left <= 0.0) return 0;
        pollfd p{fd, events, 0};
        // Slices last at most 200 ms. Rounding up keeps a short remainder from becoming a poll of
        // 0 ms that would spin: 0.0004 s left gives 1 ms.
        int ms = static_cast<int>(std::ceil(std::fmin(left, 0.2) * 1000.0));
        int n = poll(&p, 1, ms);
        // A signal may be the one that set *stop, so the loop goes round and tests it at once.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -2;
        // Also reached when poll reports only an error or a hang-up; the socket call that follows
        // then yields the actual cause.
        if (n > 0) return 1;
    }
}

// Fills in the message and gives the result to return. The socket stays open until the
// connection's destructor closes it.
FgfsResult Lost(FgfsConnection* c, const std::string& why, std::string* error) {
    *error = "FlightGear at " + c->where + ": the connection was lost (" + why + ")";
    return FgfsResult::Unavailable;
}

// One deadline covers the whole text: a server that takes a few bytes at a time does not extend
// it.
FgfsResult SendAll(FgfsConnection* c, const std::string& bytes, std::string* error) {
    Clock::time_point deadline = After(c->answerSeconds);
    size_t sent = 0;
    while (sent < bytes.size()) {
        int ready = WaitReady(*c, c->fd, POLLOUT, deadline);
        if (ready == -1) return FgfsResult::Interrupted;
        if (ready == 0) {
            *error = "FlightGear at " + c->where + " takes no request (nothing read for " +
                     std::to_string(static_cast<int>(c->answerSeconds)) + " s)";
            return FgfsResult::NoAnswer;
        }
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; without it
        // SIGPIPE would by default end the program.
        ssize_t n = send(c->fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        // The socket is non-blocking, so it may refuse bytes even after poll called it ready; the
        // next wait is still bound by the deadline.
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n < 0) return Lost(c, std::strerror(errno), error);
        sent += static_cast<size_t>(n);
    }
    return FgfsResult::Ok;
}

// One answer line, without its "\r\n".
FgfsResult ReadLine(FgfsConnection* c, Clock::time_point deadline, std::string* line, std::string* error) {
    for (;;) {
        // Bytes already received are searched before any wait, since one recv can bring several
        // answers: "12\r\n7\r\n" gives "12" now and leaves "7\r\n" for the next call.
        size_t end = c->received.find('\n');
        if (end != std::string::npos) {
            *line = c->received.substr(0, end);
            c->received.erase(0, end + 1);
            if (!line->empty() && line->back() == '\r') line->pop_back();
            return FgfsResult::Ok;
        }
        int ready = WaitReady(*c, c->fd, POLLIN, deadline);
        if (ready == -1) return FgfsResult::Interrupted;
        if (ready == 0) {
            *error = "FlightGear at " + c->where + " did not answer within " +
                     std::to_string(static_cast<int>(c->answerSeconds)) + " s";
            return FgfsResult::NoAnswer;
        }
        char buffer[4096];
        ssize_t n = recv(c->fd, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n < 0) return Lost(c, std::strerror(errno), error);
        // Zero bytes means that the other end closed the connection in an orderly way, for which
        // errno holds no reason.
        if (n == 0) return Lost(c, "closed by FlightGear", error);
        c->received.append(buffer, static_cast<size_t>(n));
    }
}

// A line break inside a path or value would end the request early and start another one. In a
// batch of gets, that could shift the answers against their paths.
std::string OneLine(std::string text) {
    for (char& ch : text)
        if (ch == '\r' || ch == '\n') ch = ' ';
    return text;
}

// Connects one address within the deadline; 0 connected, else the errno.
int ConnectAddress(const addrinfo* a, const FgfsConnection& c, Clock::time_point deadline, int* fd) {
    // Non-blocking from the start, so that connect returns at once and WaitReady can bound the
    // wait. The socket stays so for SendAll and ReadLine, which therefore handle EAGAIN.
    int s = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (s < 0) return errno;
    if (connect(s, a->ai_addr, a->ai_addrlen) != 0 && errno != EINPROGRESS) {
        // Saved first because close may change errno.
        int e = errno;
        close(s);
        return e;
    }
    int ready = WaitReady(c, s, POLLOUT, deadline);
    int e = ready == 0 ? ETIMEDOUT : ready == -1 ? EINTR : 0;
    socklen_t size = sizeof e;
    // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded (0) or
    // why it failed.
    if (ready == 1 && getsockopt(s, SOL_SOCKET, SO_ERROR, &e, &size) != 0) e = errno;
    if (e != 0) {
        close(s);
        return e;
    }
    *fd = s;
    return 0;
}

}  // namespace

FgfsConnection::~FgfsConnection() {
    if (fd >= 0) close(fd);
}

bool ParseFgfsAddress(const std::string& text, std::string* host, int* port) {
    // The last colon separates the port, so the colons of an IPv6 host stay in the host part.
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    std::string digits = text.substr(colon + 1);
    // At most five digits keeps atoi within int, and signs or blanks are refused; 99999 gets past
    // here and fails the range test below.
    if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    int n = std::atoi(digits.c_str());
    if (n < 1 || n > 65535) return false;
    *host = text.substr(0, colon);
    // [::1]:5401 names an IPv6 address
    if (host->size() > 2 && host->front() == '[' && host->back() == ']') *host = host->substr(1, host->size() - 2);
    *port = n;
    return true;
}

// Expects a connection not yet opened (fd is -1), with stop already set if the wait is to be
// interruptible.
FgfsResult FgfsConnect(const std::string& host, int port, double connectSeconds, FgfsConnection* c,
                       std::string* error) {
    // Puts back the brackets that ParseFgfsAddress removed, so that the messages show
    // "[::1]:5401".
    c->where = (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    int gai = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (gai != 0) {
        *error = "FlightGear at " + c->where + ": cannot find the host: " + gai_strerror(gai);
        return FgfsResult::Unavailable;
    }
    // Shared by all the addresses found, so a host with several does not multiply the wait.
    Clock::time_point deadline = After(connectSeconds);
    int lastError = ECONNREFUSED;
    for (const addrinfo* a = found; a && c->fd < 0; a = a->ai_next) {
        // fd is written only on success, so a negative fd keeps the loop trying the next address.
        lastError = ConnectAddress(a, *c, deadline, &c->fd);
        if (lastError == EINTR) break;
    }
    freeaddrinfo(found);
    if (lastError == EINTR && Stopped(*c)) return FgfsResult::Interrupted;
    if (c->fd < 0) {
        *error = "FlightGear is not listening at " + c->where + " (" + std::strerror(lastError) +
                 "): start it with --telnet=" + std::to_string(port);
        return FgfsResult::Unavailable;
    }
    return SendAll(c, "data\r\n", error);
}

// Answers carry no path here and are matched by position alone: line i belongs to paths[i]. On
// failure, answers holds just those read so far.
FgfsResult FgfsGet(FgfsConnection* c, const std::vector<std::string>& paths, std::vector<std::string>* answers,
                   std::string* error) {
    answers->clear();
    std::string request;
    for (const std::string& path : paths) request += "get " + OneLine(path) + "\r\n";
    FgfsResult sent = SendAll(c, request, error);
    if (sent != FgfsResult::Ok) return sent;
    // Counted from the end of sending and covering the whole batch, not each line.
    Clock::time_point deadline = After(c->answerSeconds);
    for (size_t i = 0; i < paths.size(); ++i) {
        std::string line;
        FgfsResult read = ReadLine(c, deadline, &line, error);
        if (read != FgfsResult::Ok) return read;
        answers->push_back(line);
    }
    return FgfsResult::Ok;
}

FgfsResult FgfsSet(FgfsConnection* c, const std::vector<std::pair<std::string, std::string>>& values,
                   std::string* error) {
    std::string request;
    for (const auto& v : values) request += "set " + OneLine(v.first) + " " + OneLine(v.second) + "\r\n";
    // Ok means that the bytes were handed to the socket, not that the server applied them.
    return request.empty() ? FgfsResult::Ok : SendAll(c, request, error);
}

bool FgfsNumber(const std::string& answer, double* out) {
    if (answer == "true") return *out = 1.0, true;
    if (answer == "false") return *out = 0.0, true;
    // strtod would turn an empty text into 0 with nothing left over, making a missing property
    // look like a real zero.
    if (answer.empty()) return false;
    char* end = nullptr;
    double value = std::strtod(answer.c_str(), &end);
    // Refuses trailing text ("12 kt") as well as "nan", "inf" and overflowing numbers; *out is
    // then left as it was.
    if (*end != '\0' || !std::isfinite(value)) return false;
    *out = value;
    return true;
}
