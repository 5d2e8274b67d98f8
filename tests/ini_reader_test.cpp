/*
 * Checks INI parsing at two levels. Most cases parse text in memory with IniSectionKeys and pass
 * the resulting keys to IniProfileAnswer, which answers with either a key list or a single value.
 * The rest go through PlatformProfileString with files on disk. The last tests bracket such reads
 * with PlatformBeginProfileRun and PlatformEndProfileRun, between which a file's contents are
 * reused. Expectations cover both the bytes in the buffer and the returned length, since callers
 * depend on both.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/ini_reader.h"
#include "tests/support/test_support.h"

namespace {

// The key list of a section as a list of names, read with a roomy buffer.
std::vector<std::string> KeyNames(const std::string& file, const char* section) {
    // A null key asks for the list of names instead of a value. The answer is a run of
    // NUL-terminated names closed by an empty one, so the walk below stops at the first empty
    // name. A key with no name therefore hides the ones after it, as the "empty key name" case
    // expects.
    std::vector<IniKey> keys = IniSectionKeys(file, section);
    char buffer[1024];
    IniProfileAnswer(keys, nullptr, "", buffer, sizeof buffer);
    std::vector<std::string> names;
    for (const char* name = buffer; *name; name += std::strlen(name) + 1) names.push_back(name);
    return names;
}

// Looks up one value and checks the buffer contract on every call. One byte more than size is
// allocated and filled with 'X', so a write past the end shows up as a changed guard byte. Size
// must be at least 1, because a zero-size buffer gets no NUL and building the string would run
// past it.
std::string Value(const std::string& file, const char* section, const char* key,
                  const char* defaultValue = "not found", uint32_t size = 80) {
    std::vector<IniKey> keys = IniSectionKeys(file, section);
    std::vector<char> buffer(size + 1, 'X');
    uint32_t length = IniProfileAnswer(keys, key, defaultValue, buffer.data(), size);
    std::string text(buffer.data());
    EXPECT_EQ(length, text.size()) << "the result is the length of the text copied";
    EXPECT_EQ(buffer[size], 'X') << "nothing is written past the buffer";
    return text;
}

using Names = std::vector<std::string>;

struct KeyListCase {
    const char* what;
    std::string file;
    Names names;
};

// Only the header in the file is trimmed, as "  [S]  " in the next test shows. Blanks in the
// section name the caller asks for count as part of it. Asked key names differ: "  K " finds K.
TEST(IniReaderParse, AskedSectionNameIsNotTrimmed) {
    EXPECT_EQ(IniSectionKeys("[S]\nK=1\n", "S").size(), 1u);
    EXPECT_TRUE(IniSectionKeys("[S]\nK=1\n", " S ").empty());
}

// Each case lists the keys of section S only. Texts with an embedded NUL are built with an
// explicit length, because the plain constructor would stop at that NUL: "[S]\nAB\0CD=1\n" is 12
// bytes, and its key is reported as AB.
TEST(IniReaderParse, KeyListsFollowTheWindowsReader) {
    const KeyListCase cases[] = {
        {"names in file order", "[S]\nZ=1\nA=2\nM=3\n", {"Z", "A", "M"}},
        {"section name ignores case", "[s]\nK=1\n", {"K"}},
        {"blanks around the header and names", "  [S]  \n\t K 1 \t= v\n", {"K 1"}},
        {"duplicate key listed twice", "[S]\nK=1\nK=2\n", {"K", "K"}},
        {"comment lines", "[S]\n;C=1\n   ;D=2\nK=1\n", {"K"}},
        {"hash is no comment", "[S]\n#G=1\n", {"#G"}},
        {"line without equals is no key", "[S]\nplain line\nK=1\n", {"K"}},
        {"a section counts only its first time", "[S]\nA=1\n[T]\nB=2\n[S]\nC=3\n", {"A"}},
        {"other sections are not read", "[T]\nB=2\n[S]\nA=1\n[U]\nC=3\n", {"A"}},
        {"keys before any section belong to none", "A=1\n[S]\nB=2\n", {"B"}},
        {"byte order mark skipped", "\xEF\xBB\xBF[S]\nA=1\n", {"A"}},
        {"lone CR and CR LF end lines", "[S]\rA=1\rB=2\r\nC=3", {"A", "B", "C"}},
        {"empty key name ends the list", "[S]\nA=1\n=x\nB=2\n", {"A"}},
        {"NUL ends a name", std::string("[S]\nAB\0CD=1\n", 12), {"AB"}},
        {"empty section", "[S]\n[T]\nA=1\n", {}},
        {"missing section", "[T]\nA=1\n", {}},
        {"empty file", "", {}},
    };
    for (const KeyListCase& c : cases) EXPECT_EQ(KeyNames(c.file, "S"), c.names) << c.what;
}

struct ValueCase {
    const char* what;
    std::string file;
    const char* key;
    const char* expected;
};

// All lookups use an 80-byte buffer, so nothing here is cut, and "not found" is the default that
// marks a miss. Quotes are removed only as a matching pair, and only one pair. A NUL ends the
// value but not the line: after "K=ab\0cd" the key L is still read.
TEST(IniReaderParse, ValuesFollowTheWindowsReader) {
    const ValueCase cases[] = {
        {"key name ignores case", "[S]\nrunway=09\n", "RUNWAY", "09"},
        {"blanks around the value dropped", "[S]\nK =  27L 268 \t\n", "K", "27L 268"},
        {"blanks around the asked name dropped", "[S]\nK=1\n", "  K ", "1"},
        {"double quotes removed", "[S]\nK=\"27L  268\"\n", "K", "27L  268"},
        {"single quotes removed", "[S]\nK='09'\n", "K", "09"},
        {"blanks inside quotes kept", "[S]\nK=\" a \"\n", "K", " a "},
        {"unmatched quotes kept", "[S]\nK=\"09'\n", "K", "\"09'"},
        {"a lone quote kept", "[S]\nK=\"\n", "K", "\""},
        {"empty quotes give the empty text", "[S]\nK=\"\"\n", "K", ""},
        {"empty value", "[S]\nK=\n", "K", ""},
        {"duplicate key reads the first", "[S]\nK=1\nK=2\n", "K", "1"},
        {"equals sign inside the value", "[S]\nK=a=b\n", "K", "a=b"},
        {"NUL ends the value", std::string("[S]\nK=ab\0cd\nL=2\n", 16), "K", "ab"},
        {"lines after a NUL still read", std::string("[S]\nK=ab\0cd\nL=2\n", 16), "L", "2"},
        {"lone CR ends the value", "[S]\nK=1\rL=2", "K", "1"},
        {"missing key gives the default", "[S]\nK=1\n", "L", "not found"},
        {"missing section gives the default", "[T]\nK=1\n", "K", "not found"},
        {"second section of the same name not read", "[S]\nA=1\n[S]\nK=2\n", "K", "not found"},
        {"line without equals is no key", "[S]\nK\n", "K", "not found"},
        {"comment is no key", "[S]\n;K=1\n", ";K", "not found"},
        {"hash line is a key", "[S]\n#G=1\n", "#G", "1"},
    };
    for (const ValueCase& c : cases) EXPECT_EQ(Value(c.file, "S", c.key), c.expected) << c.what;
}

// The order of the two steps matters. With size 4 there is room for three characters and a NUL, so
// the quoted abcdef gives abc. Cutting first would leave an opening quote and ab, with no closing
// quote to match. Defaults are cut the same way: "not found" becomes "not".
TEST(IniReaderParse, ValuesAreUnquotedThenCutToTheBuffer) {
    const std::string file = "[S]\nK=\"abcdef\"\nL=abcdef\n";
    EXPECT_EQ(Value(file, "S", "K", "", 4), "abc");
    EXPECT_EQ(Value(file, "S", "L", "", 4), "abc");
    EXPECT_EQ(Value(file, "S", "L", "", 7), "abcdef");
    EXPECT_EQ(Value(file, "S", "L", "", 1), "");
    EXPECT_EQ(Value(file, "S", "missing", "not found", 4), "not");
}

// The file text is empty here, so both lookups fall back to the default. A null default is
// accepted and reads as the empty text.
TEST(IniReaderParse, DefaultLosesTrailingSpacesAndNullReadsEmpty) {
    EXPECT_EQ(Value("", "S", "K", "x  "), "x");
    EXPECT_EQ(Value("", "S", "K", nullptr), "");
}

// With size 0 not even a terminating NUL may be written, for a value or for a key list, and the
// result is 0.
TEST(IniReaderParse, ZeroSizeBufferIsLeftAlone) {
    char buffer[2] = {'X', 'X'};
    EXPECT_EQ(IniProfileAnswer({}, "K", "default", buffer, 0), 0u);
    EXPECT_EQ(IniProfileAnswer({}, nullptr, "", buffer, 0), 0u);
    EXPECT_EQ(buffer[0], 'X');
}

// One buffer size with the bytes and the result expected for it. The strings carry explicit
// lengths because they contain NULs.
struct ListCutCase {
    uint32_t size;
    std::string expected;  // the whole buffer
    uint32_t result;
};

// The full list takes 12 bytes: alpha and its NUL are 6, beta and its NUL are 5, and the closing
// NUL is 1. The result leaves out the closing NUL, hence 11. When the list does not fit, the last
// two bytes become NULs and the result is size minus 2: at size 11 the text is cut to alpha, NUL,
// bet, giving 9. A reader walking the names then still finds the end. Size 1 has room for one NUL
// only.
TEST(IniReaderParse, KeyListTooLongForTheBufferIsCutWithTwoNuls) {
    std::vector<IniKey> keys = {{"alpha", "1"}, {"beta", "2"}};
    const ListCutCase cases[] = {
        {13, std::string("alpha\0beta\0\0", 12), 11},  // room to spare
        {12, std::string("alpha\0beta\0\0", 12), 11},  // exact fit
        {11, std::string("alpha\0bet\0\0", 11), 9},
        {9, std::string("alpha\0b\0\0", 9), 7},
        {8, std::string("alpha\0\0\0", 8), 6},
        {2, std::string("\0\0", 2), 0},
        {1, std::string("\0", 1), 0},
    };
    for (const ListCutCase& c : cases) {
        std::vector<char> buffer(c.size + 1, 'X');
        EXPECT_EQ(IniProfileAnswer(keys, nullptr, "", buffer.data(), c.size), c.result) << c.size;
        // Comparing by length rather than as a C string keeps the bytes after the first NUL in the
        // comparison.
        EXPECT_EQ(std::string(buffer.data(), c.expected.size()), c.expected) << c.size;
        EXPECT_EQ(buffer[c.size], 'X') << c.size;
    }
}

// The result is 0, yet two NULs are written, so a caller that walks the names without looking at
// the length stops at once.
TEST(IniReaderParse, EmptyKeyListIsTwoNuls) {
    char buffer[4] = {'X', 'X', 'X', 'X'};
    EXPECT_EQ(IniProfileAnswer({}, nullptr, "", buffer, sizeof buffer), 0u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], '\0');
}

// ---- the file side ----

std::string ReadValue(const std::string& path, const char* key) {
    // Looks only in section S, and the returned length is dropped, so callers see the value as a C
    // string.
    char buffer[80];
    PlatformProfileString("S", key, "not found", buffer, sizeof buffer, path.c_str());
    return buffer;
}

TEST(IniReaderFile, ReadsKeysAndValuesFromTheFile) {
    TempDir dir;
    WriteFileBytes(dir.file("flight.ini"), "[S]\r\nR1=09 090\r\nR2=27\r\n");
    char names[64];
    uint32_t length = PlatformProfileString("S", nullptr, "", names, sizeof names, dir.file("flight.ini").c_str());
    // The length is 6, counting the NUL after each name but not the closing one, so one more byte
    // is taken to check that as well.
    EXPECT_EQ(std::string(names, length + 1), std::string("R1\0R2\0\0", 7));
    EXPECT_EQ(ReadValue(dir.file("flight.ini"), "R1"), "09 090");
}

TEST(IniReaderFile, BackslashesInThePathAreFolderSeparators) {
    TempDir dir;
    WriteFileBytes(dir.file("flight.ini"), "[S]\nK=1\n");
    std::string path = dir.file("flight.ini");
    for (char& c : path)
        if (c == '/') c = '\\';
    EXPECT_EQ(ReadValue(path, "K"), "1");
}

// The paths are a missing file, a folder, a path that runs through a plain file, and the empty
// path. Each answers like an empty file: two NULs for the key list and the default for a value. A
// null path does the same, and 4 is the length of "dflt".
TEST(IniReaderFile, PathsThatNameNoRegularFileReadAsMissing) {
    TempDir dir;
    WriteFileBytes(dir.file("plain"), "[S]\nK=1\n");
    const std::string paths[] = {dir.file("absent.ini"), dir.path, dir.file("plain/flight.ini"), ""};
    for (const std::string& path : paths) {
        char names[8] = {'X', 'X', 'X'};
        EXPECT_EQ(PlatformProfileString("S", nullptr, "", names, sizeof names, path.c_str()), 0u) << path;
        EXPECT_EQ(names[0], '\0') << path;
        EXPECT_EQ(names[1], '\0') << path;
        EXPECT_EQ(ReadValue(path, "K"), "not found") << path;
    }
    char buffer[16];
    EXPECT_EQ(PlatformProfileString("S", "K", "dflt", buffer, sizeof buffer, nullptr), 4u);
    EXPECT_STREQ(buffer, "dflt");
}

}  // namespace

// Inside a run every answer comes from one reading of the file: the same answers as
// reading it afresh each time, for every test file, section and key.
TEST(IniReaderFile, RunAnswersAsReadingTheFileEachTime) {
    const char* files[] = {"comments.ini", "cr-bom.ini", "crlf.ini", "duplicates.ini", "empty.ini",
                           "lf.ini", "long.ini", "nul-bytes.ini", "quoted.ini"};
    const char* sections[] = {"DEPARTURE_RWY", "arrival_rwy", "S", "MISSING"};
    // Collects every answer for one path so that whole readings can be compared. Sizes 2 and 5
    // force cut answers, 4096 does not.
    auto answers = [&](const std::string& path) {
        std::vector<std::string> all;
        for (const char* section : sections) {
            for (uint32_t size : {2u, 5u, 4096u}) {
                std::vector<char> list(size);
                uint32_t length = PlatformProfileString(section, nullptr, "", list.data(), size, path.c_str());
                all.push_back(std::string(list.data(), length));
                // The names to look up come from a separate 4096-byte list. Taking them from the
                // short list above would look up cut names, and fewer of them.
                std::vector<char> names(4096);
                PlatformProfileString(section, nullptr, "", names.data(), 4096, path.c_str());
                for (const char* name = names.data(); *name; name += std::strlen(name) + 1) {
                    std::vector<char> value(size);
                    PlatformProfileString(section, name, "dflt", value.data(), size, path.c_str());
                    all.push_back(std::string(section) + "/" + name + "=" + value.data());
                }
                std::vector<char> missing(size);
                PlatformProfileString(section, "NO SUCH KEY", "dflt ", missing.data(), size, path.c_str());
                all.push_back(missing.data());
            }
        }
        return all;
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const std::string path = std::string(ADVTWK2_SOURCE_DIR) + "/tests/ini/" + file;
        // Taken before the run begins, so these answers come from separate readings and serve as
        // the reference.
        std::vector<std::string> fresh = answers(path);
        PlatformBeginProfileRun();
        std::vector<std::string> inRun = answers(path);
        // Reading a second file in the middle of the run checks that the first file's answers do
        // not get mixed with it or lost.
        answers(std::string(ADVTWK2_SOURCE_DIR) + "/tests/ini/lf.ini");
        std::vector<std::string> again = answers(path);
        PlatformEndProfileRun();
        EXPECT_EQ(inRun, fresh);
        EXPECT_EQ(again, fresh);
    }
}

// Each run reads the file as it is then: a file changed between two runs is read anew.
TEST(IniReaderFile, EveryRunReadsTheFileAnew) {
    // The path stays the same while the contents change, so an answer kept from an earlier run
    // would show as the old value. The last read happens outside any run and must see "third" too.
    TempDir dir;
    const std::string path = dir.file("flight.ini");
    WriteFileBytes(path, "[S]\nK=first\n");
    PlatformBeginProfileRun();
    EXPECT_EQ(ReadValue(path, "K"), "first");
    PlatformEndProfileRun();
    WriteFileBytes(path, "[S]\nK=second\n");
    PlatformBeginProfileRun();
    EXPECT_EQ(ReadValue(path, "K"), "second");
    PlatformEndProfileRun();
    WriteFileBytes(path, "[S]\nK=third\n");
    EXPECT_EQ(ReadValue(path, "K"), "third");
}
