#include "tests/support/plan_fixture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "plan/nav_data_cache.h"

std::string PlanFixtureDir() { return std::string(ADVTWK2_SOURCE_DIR) + "/tests/plan/navdata"; }

const NavData& PlanFixture() {
    static NavData data;
    static bool loaded = false;
    if (!loaded) {
        NavDataFiles files;
        EXPECT_TRUE(FindNavDataFiles(PlanFixtureDir(), &files));
        std::string error;
        EXPECT_TRUE(LoadNavData(files, &data, &error)) << error;
        loaded = true;
    }
    return data;
}

void WriteGzip(const std::string& path, const std::string& text) {
    gzFile f = gzopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // gzwrite returns the number of uncompressed bytes taken, so it is compared with the text's
    // size.
    ASSERT_EQ(gzwrite(f, text.data(), static_cast<unsigned>(text.size())), static_cast<int>(text.size()));
    gzclose(f);
}

namespace {

struct TestCacheFolder {
    TestCacheFolder() {
        const char* cache = std::getenv("XDG_CACHE_HOME");
        hadCache = cache != nullptr;
        if (cache) userCache = cache;
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/advtwk2-test-cache-XXXXXX";
        if (mkdtemp(pattern.data())) path = pattern;
        if (!path.empty()) setenv("XDG_CACHE_HOME", path.c_str(), 1);
    }
    ~TestCacheFolder() {
        // A forked child of a test that exits through exit() leaves the folder to its parent.
        std::error_code ignored;
        if (!path.empty() && getpid() == owner) std::filesystem::remove_all(path, ignored);
    }
    pid_t owner = getpid();
    bool hadCache = false;
    std::string userCache;
    std::string path;
};

TestCacheFolder& CacheFolder() {
    static TestCacheFolder folder;
    return folder;
}

// Made before main runs, so that every test and every program it starts sees it.
const bool kCacheFolderMade = !CacheFolder().path.empty();

}  // namespace

std::string TestCacheHome() { return CacheFolder().path; }

std::string WithoutIndexNote(const std::string& err) {
    static const std::string kNote = "advtwk2: built the navigation data index ";
    std::string kept;
    size_t at = 0;
    while (at < err.size()) {
        size_t end = err.find('\n', at);
        end = end == std::string::npos ? err.size() : end + 1;
        if (err.compare(at, kNote.size(), kNote) != 0) kept.append(err, at, end - at);
        at = end;
    }
    return kept;
}

bool LocateRealNavData(NavDataFiles* files, std::string* dir) {
    const TestCacheFolder& folder = CacheFolder();
    if (folder.hadCache)
        setenv("XDG_CACHE_HOME", folder.userCache.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
    bool found = LocateNavData("", files, dir);
    setenv("XDG_CACHE_HOME", folder.path.c_str(), 1);
    return found;
}

std::string PlanFixtureDirIndexed() {
    NavDataFiles files;
    EXPECT_TRUE(FindNavDataFiles(PlanFixtureDir(), &files));
    NavData data;
    std::string note, error;
    EXPECT_TRUE(OpenNavData(files, NavIndexFolder(), &data, &note, &error)) << error;
    return PlanFixtureDir();
}
