// The FlightGear property client against the tests' property server: data mode, batched
// reads, sets, and each fault (nothing listening, stalled answers, a lost connection).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include <gtest/gtest.h>

#include "fgfs/props_client.h"
#include "tests/support/props_server.h"

namespace {

// A port on which nothing listens: bound, never listened on, then closed.
int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    // The port stays zero from the initialiser, which lets the system pick a free one; getsockname
    // then tells which it was.
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    close(fd);
    return ntohs(a.sin_port);
}

// The caller owns the connection and can set its answer time or stop flag before it is passed in
// here.
FgfsResult Connect(const PropsServer& server, FgfsConnection* c, std::string* error) {
    return FgfsConnect("127.0.0.1", server.port, 5.0, c, error);
}

}  // namespace

TEST(FgfsAddress, SplitsHostAndPort) {
    // The table holds both ends of the port range: 1 and 65535 pass, 0 and 65536 do not. A
    // bracketed IPv6 host comes back without its brackets.
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
    } cases[] = {
        {"127.0.0.1:5401", true, "127.0.0.1", 5401}, {"localhost:1", true, "localhost", 1},
        {"[::1]:65535", true, "::1", 65535},         {"host:65536", false, "", 0},
        {"host:0", false, "", 0},                    {"host:", false, "", 0},
        {":5401", false, "", 0},                     {"host", false, "", 0},
        {"host:54x1", false, "", 0},                 {"host:-1", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string host;
        int port = 0;
        ASSERT_EQ(ParseFgfsAddress(c.text, &host, &port), c.ok) << c.text;
        // For a refused text the host and port are left unchecked; the table's values there are
        // mere fillers.
        if (!c.ok) continue;
        EXPECT_EQ(host, c.host) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
}

TEST(FgfsNumber, ReadsNumbersAndBooleansButNotAnEmptyAnswer) {
    // One variable serves all the calls, so each success has to overwrite the last value: "false"
    // must turn the 1 left by "true" into 0.
    double v = -1;
    EXPECT_TRUE(FgfsNumber("37.6188056", &v));
    EXPECT_DOUBLE_EQ(v, 37.6188056);
    EXPECT_TRUE(FgfsNumber("-122.25", &v));
    EXPECT_DOUBLE_EQ(v, -122.25);
    EXPECT_TRUE(FgfsNumber("true", &v));
    EXPECT_EQ(v, 1.0);
    EXPECT_TRUE(FgfsNumber("false", &v));
    EXPECT_EQ(v, 0.0);
    // An empty text is what a get gives for a property that does not exist, so it must not pass
    // for zero. The whole text has to be a number, which rules out "12 kt", and "nan" is refused
    // although strtod would accept it.
    EXPECT_FALSE(FgfsNumber("", &v));
    EXPECT_FALSE(FgfsNumber("12 kt", &v));
    EXPECT_FALSE(FgfsNumber("nan", &v));
}

TEST(FgfsClient, SwitchesToDataModeAndReadsABatchInOneRoundTrip) {
    // The server answers only once three gets wait: a client that waited for each
    // answer before sending the next get would never hear one.
    PropsServerBehaviour b;
    b.answerInBatchesOf = 3;
    PropsServer server(b);
    server.Set("/position/latitude-deg", "37.6188056");
    server.Set("/gear/gear[0]/wow", "true");
    FgfsConnection c;
    // Bounds the wait, so a client that sends its gets one by one fails the test instead of
    // hanging it.
    c.answerSeconds = 3.0;
    std::string error;
    ASSERT_EQ(Connect(server, &c, &error), FgfsResult::Ok) << error;
    std::vector<std::string> answers;
    ASSERT_EQ(FgfsGet(&c, {"/position/latitude-deg", "/no/such/property", "/gear/gear[0]/wow"}, &answers, &error),
              FgfsResult::Ok)
        << error;
    // Answers keep the order of the request, and the unknown property holds its place with an
    // empty string; otherwise "true" would move up to the wrong path.
    EXPECT_EQ(answers, (std::vector<std::string>{"37.6188056", "", "true"}));
    std::vector<std::string> lines = server.Received();
    ASSERT_FALSE(lines.empty());
    // The switch to data mode has to be the first line sent, ahead of any get.
    EXPECT_EQ(lines[0], "data");
}

TEST(FgfsClient, SetsSendOneLineEachAndExpectNoAnswer) {
    PropsServer server;
    FgfsConnection c;
    c.answerSeconds = 3.0;
    std::string error;
    ASSERT_EQ(Connect(server, &c, &error), FgfsResult::Ok) << error;
    // The second value contains a newline, which would end the command early in a protocol of one
    // command per line. It has to arrive as a space, as the last check shows.
    ASSERT_EQ(FgfsSet(&c, {{"/instrumentation/nav[0]/frequencies/selected-mhz", "113.55"},
                           {"/sim/screen/green", "Cleared to land\nrunway 28L"}},
                      &error),
              FgfsResult::Ok)
        << error;
    // A get after the sets is answered first: no answer of a set was in the way.
    server.Set("/sim/time/elapsed-sec", "12.5");
    std::vector<std::string> answers;
    ASSERT_EQ(FgfsGet(&c, {"/sim/time/elapsed-sec"}, &answers, &error), FgfsResult::Ok) << error;
    EXPECT_EQ(answers, (std::vector<std::string>{"12.5"}));
    // Read after the get has been answered: the sets went out earlier on the same connection, so
    // the server has them by now.
    EXPECT_EQ(server.Get("/instrumentation/nav[0]/frequencies/selected-mhz"), "113.55");
    EXPECT_EQ(server.Get("/sim/screen/green"), "Cleared to land runway 28L");
}

TEST(FgfsClient, NothingListeningIsUnavailableAndNamesTheAddress) {
    int port = FreePort();
    FgfsConnection c;
    std::string error;
    EXPECT_EQ(FgfsConnect("127.0.0.1", port, 2.0, &c, &error), FgfsResult::Unavailable);
    EXPECT_NE(error.find("not listening at 127.0.0.1:" + std::to_string(port)), std::string::npos) << error;
    // The message has to stay on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(FgfsClient, AStalledServerIsNoAnswerWithinTheTimeAllowed) {
    PropsServerBehaviour b;
    b.stall = true;
    PropsServer server(b);
    FgfsConnection c;
    c.answerSeconds = 0.5;
    std::string error;
    // Connecting succeeds even with a stalled server, so the fault shows up in the get and not
    // here.
    ASSERT_EQ(Connect(server, &c, &error), FgfsResult::Ok) << error;
    auto start = std::chrono::steady_clock::now();
    std::vector<std::string> answers;
    EXPECT_EQ(FgfsGet(&c, {"/sim/time/elapsed-sec"}, &answers, &error), FgfsResult::NoAnswer);
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The lower bound sits a little under the 0.5 seconds allowed, to tolerate timer rounding. The
    // upper one is wide enough for a busy machine and still proves that the wait ended.
    EXPECT_GE(waited, 0.45);
    EXPECT_LT(waited, 5.0);
    EXPECT_NE(error.find("did not answer"), std::string::npos) << error;
}

TEST(FgfsClient, AConnectionDroppedMidBatchIsUnavailable) {
    PropsServerBehaviour b;
    // The connection closes after one get while the batch asks for two, so the batch as a whole
    // must fail rather than pass with a partial list. A lost connection is also told apart from a
    // server that is merely slow.
    b.closeAfterGets = 1;
    PropsServer server(b);
    FgfsConnection c;
    c.answerSeconds = 3.0;
    std::string error;
    ASSERT_EQ(Connect(server, &c, &error), FgfsResult::Ok) << error;
    std::vector<std::string> answers;
    EXPECT_EQ(FgfsGet(&c, {"/a", "/b"}, &answers, &error), FgfsResult::Unavailable);
    EXPECT_NE(error.find("connection was lost"), std::string::npos) << error;
}

TEST(FgfsClient, AStopRequestEndsAWait) {
    PropsServerBehaviour b;
    b.stall = true;
    PropsServer server(b);
    // The connection keeps just a pointer to this flag, so the flag is declared first and outlives
    // it.
    volatile int stop = 0;
    FgfsConnection c;
    c.stop = &stop;
    std::string error;
    ASSERT_EQ(Connect(server, &c, &error), FgfsResult::Ok) << error;
    // Raised after connecting, so that it is the get that is interrupted. The server never
    // answers, which leaves the flag as the reason to expect Interrupted instead of NoAnswer.
    stop = 1;
    std::vector<std::string> answers;
    EXPECT_EQ(FgfsGet(&c, {"/a"}, &answers, &error), FgfsResult::Interrupted);
}
