// The built program, interrupted in the middle of a run, removes what it was writing
// and exits with 128 + the signal's number.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/test_support.h"

namespace {

// The example flight with a long plan, so that a run spends a while writing its
// outputs once their temporaries exist.
std::string LongFlight(int legCount) {
    nlohmann::json flight =
        nlohmann::json::parse(ReadFileBytes(std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json"));
    // The example's own first and last legs are kept and legCount - 2 generated ones go between
    // them, so the total is legCount from 2 upward.
    nlohmann::json first = flight["legs"].front(), last = flight["legs"].back();
    nlohmann::json legs = nlohmann::json::array({first});
    for (int k = 1; k < legCount - 1; ++k) {
        // Latitude cycles between 50.00 and 51.99 and the ident stays at five characters or fewer,
        // however long the plan gets.
        nlohmann::json leg = {{"type", 0},           {"latitude", 50.0 + (k % 200) * 0.01},
                              {"longitude", 8.6},    {"altitude", 30000},
                              {"speed", 450},        {"ident", "P" + std::to_string(k % 10000)},
                              {"name", "POINT"}};
        legs.push_back(leg);
    }
    legs.push_back(last);
    flight["legs"] = legs;
    flight.erase("centers");
    return flight.dump();
}

// An empty prefix matches every name, so it asks whether the folder holds anything at all.
bool HasEntryStartingWith(const std::string& folder, const std::string& prefix) {
    for (const std::string& name : FilesIn(folder))
        if (name.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

struct Interrupted {
    bool signalled;  // the run was caught while its temporary existed
    int status;      // its exit status, -1 when it did not exit by itself
};

// Starts the program with args in folder, waits until an entry starting with prefix
// appears in watched, then sends signalNumber.
Interrupted InterruptWhenPresent(const std::string& folder, const std::vector<std::string>& args,
                                 const std::string& watched, const std::string& prefix,
                                 int signalNumber) {
    pid_t child = fork();
    if (child == 0) {
        // The folder change makes relative names in args refer to folder. _exit leaves without
        // running the test process's exit handlers or flushing its copied buffers, and 120 and 121
        // tell a failed chdir from a failed execv.
        if (chdir(folder.c_str()) != 0) _exit(120);
        std::vector<char*> argv{const_cast<char*>(ADVTWK2_CLI_PATH)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(ADVTWK2_CLI_PATH, argv.data());
        _exit(121);
    }
    Interrupted result{false, -1};
    if (child < 0) return result;
    int status = 0;
    const timespec pause{0, 200000};  // 0.2 ms
    // With WNOHANG the call returns 0 while the child runs. If the child ends first, this call
    // collects its status and the loop stops with signalled still false.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (HasEntryStartingWith(watched, prefix)) {
            // The child hasn't been collected yet, so its pid can't have been reused even if it
            // has just ended. The blocking wait below then fills status.
            kill(child, signalNumber);
            result.signalled = true;
            waitpid(child, &status, 0);
            break;
        }
        nanosleep(&pause, nullptr);
    }
    // A child killed by the signal itself gives -1, so a status of 128 plus the number means that
    // the program caught the signal and exited.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace

TEST(InterruptedProgram, GenerateRemovesItsTemporariesAndKeepsTheEarlierOutputs) {
    TempDir dir;
    WriteFileBytes(dir.file("flight.json"), LongFlight(40000));
    WriteFileBytes(dir.file("plan.adv"), "earlier script");
    WriteFileBytes(dir.file("plan.brf"), "earlier briefing");
    // Each run relies on the cleanup of the one before: a leftover ~adv entry would be seen at
    // once and the signal sent too early.
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        Interrupted run = InterruptWhenPresent(
            dir.path, {"generate", "flight.json", "-o", "plan.adv", "--seed", "1", "--no-takeoff-announce",
                       "--no-landing-announce", "--host-dir", std::string(ADVTWK2_SOURCE_DIR) + "/sample-host"},
            dir.path, "~adv", signalNumber);
        ASSERT_TRUE(run.signalled) << "the run ended before its temporary was seen";
        EXPECT_EQ(run.status, 128 + signalNumber);
        EXPECT_EQ(FilesIn(dir.path), (std::vector<std::string>{"flight.json", "plan.adv", "plan.brf"}));
        EXPECT_EQ(ReadFileBytes(dir.file("plan.adv")), "earlier script");
        EXPECT_EQ(ReadFileBytes(dir.file("plan.brf")), "earlier briefing");
    }
}

TEST(InterruptedProgram, PreviewRemovesItsTemporaryFolder) {
    TempDir dir, temporaries;
    WriteFileBytes(dir.file("flight.json"), LongFlight(4000));
    // Set before the fork so that the program inherits it. The folder starts empty, so the empty
    // prefix reacts to the first entry made there.
    setenv("TMPDIR", temporaries.path.c_str(), 1);
    Interrupted run = InterruptWhenPresent(
        dir.path, {"preview", "flight.json", "--seed", "1", "--host-dir",
                   std::string(ADVTWK2_SOURCE_DIR) + "/sample-host"},
        temporaries.path, "", SIGTERM);
    // Cleared ahead of the ASSERT, which returns from the test on failure and would leave the
    // variable set.
    unsetenv("TMPDIR");
    ASSERT_TRUE(run.signalled) << "the preview ended before its folder was seen";
    EXPECT_EQ(run.status, 128 + SIGTERM);
    EXPECT_EQ(FilesIn(temporaries.path), std::vector<std::string>{});
    EXPECT_EQ(FilesIn(dir.path), std::vector<std::string>{"flight.json"});
}
