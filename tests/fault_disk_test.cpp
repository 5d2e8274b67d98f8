// A disk that fills during the run, made in a child process by a small file size limit
// (SIGXFSZ ignored, so a write past it just fails): the run gives 2 with "Can't write",
// keeps the earlier script and briefing and leaves no temporary file.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "shell/write_adv.h"
#include "standin/standin_run.h"
#include "tests/support/child_process.h"
#include "tests/support/posix_scopes.h"
#include "tests/support/test_support.h"

namespace {

const char kEarlierScript[] = "earlier script\r\n";
const char kEarlierBriefing[] = "earlier briefing\r\n";

struct FaultDiskFixture : ::testing::Test {
    // The script's header names the moment of the run: two runs that straddle a second
    // would differ in it, so every run writes the same date.
    EnvScope fixedDate{"SOURCE_DATE_EPOCH", "86400"};
    TempDir dir;
    TempDir hostDir;
    StandinFlight flight;
    ParamsRecord params;
    StandinRun run;
    std::optional<StandinRunScope> installed;
    std::string out;

    void SetUp() override {
        run.platform.config.hostDir = hostDir.path;
        run.platform.config.interactive = false;
        run.platform.config.haveSeed = true;
        for (int i = 0; i < 40; ++i) {
            std::string ident = "WP" + std::to_string(i);
            flight.legs.push_back(MakeLeg(0, 50.0, 2.0 + 0.5 * i, 9000, ident.c_str(), "POINT"));
        }
        run.flight = &flight;
        installed.emplace(&run);
        out = dir.file("plan.adv");
    }
    void TearDown() override { installed.reset(); }

    // Runs over the earlier files in a child whose files may grow to `limit` bytes;
    // returns the child's result (-1 when it did not exit normally) and its messages,
    // which come through a pipe: the limit holds for a capture file too.
    int RunWithFileLimit(rlim_t limit, std::string* errors) {
        WriteFileBytes(out, kEarlierScript);
        WriteFileBytes(dir.file("plan.brf"), kEarlierBriefing);
        int channel[2];
        if (pipe(channel) != 0) return -1;
        std::fflush(stderr);
        pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            dup2(channel[1], 2);
            if (!LimitFileSize(limit)) _exit(100);
            _exit(WriteAdv(out.c_str(), params.get()));
        }
        close(channel[1]);
        errors->clear();
        char piece[512];
        ssize_t got;
        while ((got = read(channel[0], piece, sizeof piece)) > 0) errors->append(piece, got);
        close(channel[0]);
        int status = 0;
        if (child > 0) waitpid(child, &status, 0);
        return child > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

}  // namespace

TEST_F(FaultDiskFixture, DiskThatFillsAnywhereInTheScriptGivesTwoAndKeepsTheEarlierFiles) {
    std::string errors;
    ASSERT_EQ(RunWithFileLimit(RLIM_INFINITY, &errors), 1) << errors;
    const std::string whole = ReadFileBytes(out);
    const rlim_t size = whole.size();
    ASSERT_GT(size, 8192u);  // spans several of the text stream's 4096-byte chunks

    // Nothing can be written; the first chunk fails; a chunk boundary; one byte short.
    for (rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{4095}, rlim_t{4096}, size / 2, size - 1}) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        EXPECT_EQ(RunWithFileLimit(limit, &errors), 2);
        // The box's text, then why the system refused: the file size limit.
        EXPECT_EQ(errors, "advtwk2: Can't write " + out + ": " + std::strerror(EFBIG) + "\n");
        EXPECT_EQ(ReadFileBytes(out), kEarlierScript);
        EXPECT_EQ(ReadFileBytes(dir.file("plan.brf")), kEarlierBriefing);
        EXPECT_EQ(FilesIn(dir.path), (std::vector<std::string>{"plan.adv", "plan.brf"}));
    }
}

TEST_F(FaultDiskFixture, ScriptThatJustFitsIsWrittenWhole) {
    std::string errors;
    ASSERT_EQ(RunWithFileLimit(RLIM_INFINITY, &errors), 1) << errors;
    const std::string whole = ReadFileBytes(out);
    const std::string briefing = ReadFileBytes(dir.file("plan.brf"));
    ASSERT_EQ(RunWithFileLimit(whole.size(), &errors), 1) << errors;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(ReadFileBytes(out), whole);
    EXPECT_EQ(ReadFileBytes(dir.file("plan.brf")), briefing);
}
