/*
 * Gives tests the navigation data fixture, loaded on first use and then shared as one read-only
 * object, and writes gzip files for tests that need their own.
 */
#include "tests/support/plan_fixture.h"

#include <gtest/gtest.h>
#include <zlib.h>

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
