// Templates and flight INI files that cannot be read: missing, a folder in their place,
// or under a regular file (permission bits prove nothing when the tests run as root).
// Each is passed over silently: the run gives 1 and writes what it writes when that
// file is empty.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/write_adv.h"
#include "standin/standin_run.h"
#include "tests/support/test_support.h"

namespace {

struct Outcome {
    int32_t result;
    std::string errors;
    std::string script;
    std::string briefing;
};

struct FaultFilesFixture : ::testing::Test {
    TempDir dir;
    TempDir hostDir;
    StandinFlight flight;
    ParamsRecord params;
    StandinRun run;
    std::optional<StandinRunScope> installed;
    std::string savedEpoch;
    bool hadEpoch = false;

    void SetUp() override {
        run.platform.config.hostDir = hostDir.path;
        run.platform.config.interactive = false;
        run.platform.config.haveSeed = true;
        const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
        hadEpoch = epoch != nullptr;
        savedEpoch = epoch ? epoch : "";
        setenv("SOURCE_DATE_EPOCH", "86400", 1);
        flight.legs = {MakeLeg(0, 50.0333, 8.5706, 364, "EDDF", "FRANKFURT MAIN"),
                       MakeLeg(3, 49.9, 7.2, 31000, "NTM", "NATTENHEIM"),
                       MakeLeg(0, 49.0097, 2.5479, 392, "LFPG", "CHARLES DE GAULLE")};
        run.flight = &flight;
        installed.emplace(&run);
        WriteTemplates();
    }
    void TearDown() override {
        installed.reset();
        if (hadEpoch) setenv("SOURCE_DATE_EPOCH", savedEpoch.c_str(), 1);
        else unsetenv("SOURCE_DATE_EPOCH");
    }

    std::string TemplatePath(int k) const {
        return hostDir.path + "/system/twk2_" + std::to_string(k) + ".txt";
    }
    // Four templates, each saying which it is; `empty` ones hold nothing.
    void WriteTemplates(const std::vector<int>& empty = {}) {
        mkdir((hostDir.path + "/system").c_str(), 0777);
        for (int k = 0; k < 4; ++k) {
            bool isEmpty = std::find(empty.begin(), empty.end(), k) != empty.end();
            WriteFileBytes(TemplatePath(k), isEmpty ? "" : "; template " + std::to_string(k) + "\n");
        }
    }

    Outcome Run() {
        std::string out = dir.file("plan.adv");
        testing::internal::CaptureStderr();
        int32_t result = WriteAdv(out.c_str(), params.get());
        return Outcome{result, testing::internal::GetCapturedStderr(), ReadFileBytes(out),
                       ReadFileBytes(dir.file("plan.brf"))};
    }

    void ExpectSameRun(const Outcome& got, const Outcome& wanted) {
        EXPECT_EQ(got.result, 1);
        EXPECT_EQ(got.errors, "");
        EXPECT_TRUE(got.script == wanted.script) << "the scripts differ";
        EXPECT_TRUE(got.briefing == wanted.briefing) << "the briefings differ";
    }
};

// Puts a folder where a file was (with a file inside, so that it is no empty folder).
void ReplaceWithFolder(const std::string& path) {
    unlink(path.c_str());
    mkdir(path.c_str(), 0777);
    WriteFileBytes(path + "/inside.txt", "; not a template\n");
}

// Puts a regular file where a folder was, so that every path under it is unreachable.
void ReplaceFolderWithFile(const std::string& folder) {
    for (int k = 0; k < 4; ++k) unlink((folder + "/twk2_" + std::to_string(k) + ".txt").c_str());
    rmdir(folder.c_str());
    WriteFileBytes(folder, "; a file, not a folder\n");
}

}  // namespace

TEST_F(FaultFilesFixture, TemplateThatCannotBeReadIsPassedOver) {
    Outcome all = Run();
    ASSERT_EQ(all.result, 1) << all.errors;
    ASSERT_NE(all.script.find("; template 0\r\n; template 1\r\n; template 2\r\n; template 3\r\n"),
              std::string::npos);

    struct Case {
        const char* what;
        std::vector<int> unreadable;
        std::function<void(FaultFilesFixture&)> breakIt;
    };
    const Case cases[] = {
        {"twk2_1 missing", {1}, [](FaultFilesFixture& f) { unlink(f.TemplatePath(1).c_str()); }},
        {"twk2_2 a folder", {2}, [](FaultFilesFixture& f) { ReplaceWithFolder(f.TemplatePath(2)); }},
        {"system a regular file", {0, 1, 2, 3},
         [](FaultFilesFixture& f) { ReplaceFolderWithFile(f.hostDir.path + "/system"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTemplates(c.unreadable);
        Outcome wanted = Run();
        c.breakIt(*this);
        ExpectSameRun(Run(), wanted);
        for (int k : c.unreadable)
            EXPECT_EQ(wanted.script.find("; template " + std::to_string(k)), std::string::npos);
        // Undo: a folder back to a file, a file back to a folder.
        std::string system = hostDir.path + "/system";
        struct stat info;
        if (stat(system.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) unlink(system.c_str());
        std::string folder = TemplatePath(2);
        if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            unlink((folder + "/inside.txt").c_str());
            rmdir(folder.c_str());
        }
        WriteTemplates();
    }
}

TEST_F(FaultFilesFixture, IniFileThatCannotBeReadGivesEmptyRunwayTables) {
    const std::string ini = dir.file("flight.ini");
    WriteFileBytes(ini, "[DEPARTURE_RWY]\nR1=25C 249\n[ARRIVAL_RWY]\nR1=27R 266 0 10 3000\n");
    SetText(params->iniFileName, ini.c_str());
    Outcome readable = Run();
    ASSERT_EQ(readable.result, 1) << readable.errors;
    ASSERT_NE(readable.script.find("\tdepRunway0 = 252\r\n"), std::string::npos);
    ASSERT_NE(readable.script.find("\tarrRunway0 = 273\r\n"), std::string::npos);

    WriteFileBytes(ini, "");
    Outcome wanted = Run();
    ASSERT_EQ(wanted.script.find("Runway0"), std::string::npos);

    const std::string regular = dir.file("regular.txt");
    WriteFileBytes(regular, "[DEPARTURE_RWY]\nR1=25C 249\n");
    const std::string folder = dir.file("folder.ini");
    mkdir(folder.c_str(), 0777);
    WriteFileBytes(folder + "/flight.ini", "[DEPARTURE_RWY]\nR1=25C 249\n");
    // A FIFO and a device would block or never end: they are passed over unread.
    const std::string fifo = dir.file("fifo.ini");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    const std::string paths[] = {dir.file("missing.ini"), folder, regular + "/flight.ini",
                                 dir.file("missing/flight.ini"), fifo, "/dev/zero"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        SetText(params->iniFileName, path.c_str());
        Outcome got = Run();
        // The dump is off, so the path itself does not reach the script.
        ExpectSameRun(got, wanted);
    }
}
