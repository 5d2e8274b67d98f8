// Every file the program writes replaces what is at its path by one rule: a regular file
// or nothing is replaced whole through a temporary file; a device or a pipe is written
// through and stays what it is; a symbolic link keeps pointing at the file it names,
// which is replaced (in the sound folder the link itself is replaced, so that nothing is
// written outside it); no temporary is left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/replace_file.h"
#include "tests/support/plan_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace {

enum class Kind { Regular, Missing, Device, Fifo, Link, DanglingLink };

const char* KindName(Kind k) {
    switch (k) {
        case Kind::Regular: return "regular";
        case Kind::Missing: return "missing";
        case Kind::Device: return "device";
        case Kind::Fifo: return "fifo";
        case Kind::Link: return "link";
        case Kind::DanglingLink: return "dangling link";
    }
    return "?";
}

const std::string kExample = std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json";

struct Writer {
    const char* name;
    std::string target;   // the output's path in the folder
    std::string command;  // advtwk2's arguments
    bool soundFolder;     // links are replaced, not followed
};

std::vector<Writer> Writers() {
    std::string navdata = ShellQuote(PlanFixtureDir());
    return {
        {"generate", "t.adv", "generate " + ShellQuote(kExample) + " -o t.adv", false},
        {"plan", "t.json", "plan 'EDDF SOBRA NTM DIK UN857 REM LFPG' -o t.json --navdata " + navdata, false},
        {"preview --audio", "t.wav",
         "preview s.adv --flight " + ShellQuote(kExample) + " --audio t.wav --phrases phrases.txt", false},
        {"voices", "out/snd/a.wav", "voices s.adv -o out --force --phrases phrases.txt", true},
    };
}

// Drains a FIFO on a thread of its own, so the program can write through it.
struct FifoReader {
    std::string path;
    std::string received;
    std::thread thread;
    explicit FifoReader(const std::string& p) : path(p) {
        thread = std::thread([this] {
            int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return;
            char buffer[65536];
            for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<size_t>(n));
            close(fd);
        });
    }
    // Ends the reader whether or not the program opened the FIFO.
    std::string Finish() {
        int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) close(fd);
        thread.join();
        return received;
    }
};

// Every temporary name the writers have used, anywhere under folder.
std::vector<std::string> TemporariesUnder(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("~adv", 0) == 0 || name.rfind(".advtwk2-", 0) == 0 || name.find(".tmp") != std::string::npos)
            found.push_back(entry.path().string());
    }
    return found;
}

struct stat LstatOf(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) info.st_mode = 0;
    return info;
}

}  // namespace

TEST(OutputReplacement, EveryWriterKeepsTheRuleForEveryKindOfTarget) {
    const Kind kinds[] = {Kind::Regular, Kind::Missing, Kind::Device, Kind::Fifo, Kind::Link, Kind::DanglingLink};
    for (const Writer& writer : Writers()) {
        for (Kind kind : kinds) {
            SCOPED_TRACE(std::string(writer.name) + " over a " + KindName(kind));
            if (kind == Kind::Device && geteuid() != 0) continue;  // mknod needs root
            TempDir dir;
            ASSERT_EQ(mkdir(dir.file("out").c_str(), 0755), 0);
            ASSERT_EQ(mkdir(dir.file("out/snd").c_str(), 0755), 0);
            ASSERT_EQ(mkdir(dir.file("real").c_str(), 0755), 0);
            WriteFileBytes(dir.file("phrases.txt"), "snd\\a.wav | pilot | Roger\n");
            WriteFileBytes(dir.file("s.adv"), "\tPLAY \"snd\\a.wav\"\r\nRETURN\r\n");
            const std::string target = dir.file(writer.target);
            const std::string name = writer.target.substr(writer.target.rfind('/') + 1);
            const std::string linked = dir.file("real/" + name);
            const std::string linkText = writer.soundFolder ? "../../real/" + name : "real/" + name;
            switch (kind) {
                case Kind::Regular: WriteFileBytes(target, "old"); break;
                case Kind::Missing: break;
                case Kind::Device: ASSERT_EQ(mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0); break;
                case Kind::Fifo: ASSERT_EQ(mkfifo(target.c_str(), 0666), 0); break;
                case Kind::Link:
                    WriteFileBytes(linked, "old");
                    ASSERT_EQ(symlink(linkText.c_str(), target.c_str()), 0);
                    break;
                case Kind::DanglingLink: ASSERT_EQ(symlink(linkText.c_str(), target.c_str()), 0); break;
            }
            std::unique_ptr<FifoReader> reader;
            if (kind == Kind::Fifo) reader = std::make_unique<FifoReader>(target);
            ProgramRun run;
            run.outputsInFolder = false;
            ProgramResult r = RunAdvtwk2(dir.path, writer.command, run);
            std::string piped = reader ? reader->Finish() : "";
            EXPECT_EQ(r.status, 0) << r.err;
            struct stat after = LstatOf(target);
            switch (kind) {
                case Kind::Regular:
                case Kind::Missing:
                    EXPECT_TRUE(S_ISREG(after.st_mode));
                    EXPECT_GT(after.st_size, 3);
                    break;
                case Kind::Device:
                    EXPECT_TRUE(S_ISCHR(after.st_mode));
                    EXPECT_EQ(after.st_rdev, makedev(1, 3));
                    break;
                case Kind::Fifo:
                    EXPECT_TRUE(S_ISFIFO(after.st_mode));
                    EXPECT_GT(piped.size(), 3u);
                    break;
                case Kind::Link:
                case Kind::DanglingLink:
                    if (writer.soundFolder) {
                        // The link itself replaced; nothing written where it pointed.
                        EXPECT_TRUE(S_ISREG(after.st_mode));
                        EXPECT_EQ(FileExists(linked), kind == Kind::Link);
                        if (kind == Kind::Link) {
                            EXPECT_EQ(ReadFileBytes(linked), "old");
                        }
                    } else {
                        EXPECT_TRUE(S_ISLNK(after.st_mode));
                        EXPECT_TRUE(S_ISREG(LstatOf(linked).st_mode));
                        EXPECT_GT(ReadFileBytes(linked).size(), 3u);
                    }
                    break;
            }
            EXPECT_EQ(TemporariesUnder(dir.path), std::vector<std::string>{});
        }
    }
}

// The one function underneath, for what a program run cannot show: a folder is
// refused, the temporary's names are exclusive and unpredictable, and a set of files is
// replaced whole or not at all.
TEST(OutputReplacement, TemporaryNamesAreRandomAndExclusive) {
    TempDir dir;
    std::string first, second;
    int a = PosixCreateTemporary(AT_FDCWD, dir.path + "/", "", &first);
    int b = PosixCreateTemporary(AT_FDCWD, dir.path + "/", "", &second);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    close(a);
    close(b);
    EXPECT_NE(first, second);
    for (const std::string& name : {first, second}) {
        std::string own = name.substr(dir.path.size() + 1);
        EXPECT_EQ(own.size(), kPosixTemporaryNameLength) << own;
        EXPECT_EQ(own.rfind("~adv", 0), 0u) << own;
        EXPECT_EQ(own.substr(own.size() - 4), ".tmp") << own;
    }
    // The name of a noted temporary must fit the interrupt table: a longer one is refused.
    std::string ignored;
    errno = 0;
    EXPECT_LT(PosixCreateTemporary(AT_FDCWD, dir.path + "/", std::string(PATH_MAX, 'x'), &ignored), 0);
    EXPECT_EQ(errno, ENAMETOOLONG);
    EXPECT_EQ(FilesIn(dir.path).size(), 2u);
}

TEST(OutputReplacement, FolderRefusedAndASetReplacedWholeOrNotAtAll) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0755), 0);
    std::string error;
    EXPECT_FALSE(PosixWriteFileReplacing(dir.file("folder"), "x", &error));
    EXPECT_EQ(error, std::strerror(EISDIR));

    // The second file's place turns into a folder after both are written: its move fails,
    // and the first goes back to what it was.
    WriteFileBytes(dir.file("a.ini"), "old a");
    PosixReplacement a, b;
    ASSERT_TRUE(PosixOpenReplacement(&a, dir.file("a.ini")));
    ASSERT_TRUE(PosixOpenReplacement(&b, dir.file("b.json")));
    ASSERT_TRUE(PosixWriteReplacement(&a, "new a", 5));
    ASSERT_TRUE(PosixWriteReplacement(&b, "new b", 5));
    ASSERT_EQ(mkdir(dir.file("b.json").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("b.json/inside").c_str(), 0755), 0);
    std::string failed;
    EXPECT_FALSE(PosixCommitReplacements({&a, &b}, &failed));
    EXPECT_EQ(failed, dir.file("b.json"));
    EXPECT_EQ(ReadFileBytes(dir.file("a.ini")), "old a");
    EXPECT_EQ(FilesIn(dir.path), (std::vector<std::string>{"a.ini", "b.json", "folder"}));

    // Committed, then taken back by the caller: an earlier file returns, a new one goes.
    ASSERT_EQ(rmdir(dir.file("b.json/inside").c_str()), 0);
    ASSERT_EQ(rmdir(dir.file("b.json").c_str()), 0);
    ASSERT_TRUE(PosixOpenReplacement(&a, dir.file("a.ini")));
    ASSERT_TRUE(PosixOpenReplacement(&b, dir.file("b.json")));
    ASSERT_TRUE(PosixWriteReplacement(&a, "new a", 5));
    ASSERT_TRUE(PosixWriteReplacement(&b, "new b", 5));
    ASSERT_TRUE(PosixCommitReplacements({&a, &b}, &failed));
    EXPECT_EQ(ReadFileBytes(dir.file("a.ini")), "new a");
    PosixUndoReplacements({&a, &b});
    EXPECT_EQ(ReadFileBytes(dir.file("a.ini")), "old a");
    EXPECT_EQ(FilesIn(dir.path), (std::vector<std::string>{"a.ini", "folder"}));

    // Kept: both new, no second name left.
    ASSERT_TRUE(PosixOpenReplacement(&a, dir.file("a.ini")));
    ASSERT_TRUE(PosixOpenReplacement(&b, dir.file("b.json")));
    ASSERT_TRUE(PosixWriteReplacement(&a, "new a", 5));
    ASSERT_TRUE(PosixWriteReplacement(&b, "new b", 5));
    ASSERT_TRUE(PosixCommitReplacements({&a, &b}, &failed));
    PosixKeepReplacements({&a, &b});
    EXPECT_EQ(ReadFileBytes(dir.file("a.ini")), "new a");
    EXPECT_EQ(ReadFileBytes(dir.file("b.json")), "new b");
    EXPECT_EQ(FilesIn(dir.path), (std::vector<std::string>{"a.ini", "b.json", "folder"}));
}

// A run that fails leaves every earlier output as it was; plan never writes over the plan
// file it reads.
TEST(OutputReplacement, AFailedRunReplacesNoOutput) {
    const std::string navdata = " --navdata " + ShellQuote(PlanFixtureDir());
    const std::string plans = std::string(ADVTWK2_SOURCE_DIR) + "/tests/plan/plans/";
    const std::string route = "'EDDF SOBRA NTM DIK UN857 REM LFPG'";
    struct Case {
        const char* what;
        std::vector<std::string> folders, oldFiles;  // made before the run; oldFiles hold "old"
        std::string planFile;                        // copied in as this name, when set
        std::string command;
        int status;
        std::string line;
    } cases[] = {
        {"plan over its own plan file", {}, {}, "t.fms", "plan t.fms -o t.fms" + navdata, 64,
         "advtwk2: the output t.fms and t.ini would overwrite the plan file t.fms (try 'advtwk2 plan --help')\n"},
        {"plan whose INI would be its plan file", {}, {}, "t.ini", "plan t.ini -o t.json" + navdata, 64,
         "advtwk2: the output t.json and t.ini would overwrite the plan file t.ini (try 'advtwk2 plan --help')\n"},
        {"plan whose flight file is a folder", {"f.json"}, {"f.ini"}, "", "plan " + route + " -o f.json" + navdata, 2,
         "advtwk2: f.json: cannot be written (Is a directory)\n"},
        {"generate ROUTE whose script is a folder", {"o.adv"}, {"o.json", "o.ini"}, "",
         "generate " + route + " -o o.adv --callsign Speedbird" + navdata, 2, "advtwk2: Can't open o.adv: Is a directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        for (const std::string& f : c.folders) ASSERT_EQ(mkdir(dir.file(f).c_str(), 0755), 0);
        for (const std::string& f : c.oldFiles) WriteFileBytes(dir.file(f), "old");
        std::string plan;
        if (!c.planFile.empty()) {
            plan = ReadFileBytes(plans + "eddf-lfpg-v3.fms");
            WriteFileBytes(dir.file(c.planFile), plan);
        }
        std::vector<std::string> before = FilesIn(dir.path);
        ProgramRun run;
        run.outputsInFolder = false;
        ProgramResult r = RunAdvtwk2(dir.path, c.command, run);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(WithoutIndexNote(r.err), c.line);
        EXPECT_EQ(FilesIn(dir.path), before);
        for (const std::string& f : c.oldFiles) EXPECT_EQ(ReadFileBytes(dir.file(f)), "old") << f;
        if (!c.planFile.empty()) {
            EXPECT_EQ(ReadFileBytes(dir.file(c.planFile)), plan);
        }
        EXPECT_EQ(TemporariesUnder(dir.path), std::vector<std::string>{});
    }
}

// A temporary whose path the interrupt table cannot hold (PATH_MAX or more) is not made:
// an interrupt could not remove it. preview's folder under a TMPDIR that long is refused.
TEST(OutputReplacement, TemporariesTooLongToNoteAreNotMade) {
    TempDir dir;
    std::string deep = dir.path;
    while (deep.size() + 201 < PATH_MAX - 40) {
        deep += "/" + std::string(200, 'd');
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    }
    deep += "/" + std::string(PATH_MAX - 27 - deep.size(), 'e');  // the folder fits, its files do not
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    ProgramRun run;
    run.outputsInFolder = false;
    run.env = "TMPDIR=" + ShellQuote(deep);
    ProgramResult r = RunAdvtwk2(dir.path, "preview " + ShellQuote(kExample), run);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "advtwk2: cannot make a temporary folder: File name too long\n");
    EXPECT_EQ(FilesIn(deep), std::vector<std::string>{});
}

// The temporaries' names cannot be foretold: run as process 1 of a PID namespace, with
// every name the writers once took from the process id and a count already planted
// (".advtwk2-1-0.tmp" to ".advtwk2-1-99.tmp"), each writer still writes its file.
TEST(OutputReplacement, PlantedTemporaryNamesBlockNoWriter) {
    if (geteuid() != 0 || std::system("unshare -p -f --mount-proc true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs root and unshare for a PID namespace";
    struct Case {
        const char* writer;
        std::string args, target;
    } cases[] = {
        {"voices", "voices s.adv -o out --phrases phrases.txt", "out/snd/a.wav"},
        {"preview --audio", "preview s.adv --flight " + ShellQuote(kExample) + " --audio t.wav --phrases phrases.txt",
         "t.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        TempDir dir;
        ASSERT_EQ(mkdir(dir.file("out").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(dir.file("out/snd").c_str(), 0755), 0);
        WriteFileBytes(dir.file("phrases.txt"), "snd\\a.wav | pilot | Roger\n");
        WriteFileBytes(dir.file("s.adv"), "\tPLAY \"snd\\a.wav\"\r\nRETURN\r\n");
        for (const char* folder : {"", "out/snd/"})
            for (int i = 0; i < 100; ++i) WriteFileBytes(dir.file(folder + (".advtwk2-1-" + std::to_string(i) + ".tmp")), "");
        std::string command = "cd " + ShellQuote(dir.path) + " && unshare -p -f --mount-proc " +
                              ShellQuote(ADVTWK2_CLI_PATH) + " " + c.args + " >/dev/null 2>err.txt </dev/null";
        int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFileBytes(dir.file("err.txt"));
        EXPECT_GT(ReadFileBytes(dir.file(c.target)).size(), 44u);  // a WAVE header and samples
    }
}
