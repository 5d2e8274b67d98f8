/*
 * Tests the helpers that turn texts of a flight file into what its records hold: joining paths and
 * converting UTF-8 to single bytes. The path functions are checked as pure text work on invented
 * paths, with both kinds of slash accepted. The conversion is checked in both directions, first on
 * chosen characters and refusals and then by a round trip over the byte values.
 */
#include <gtest/gtest.h>

#include "files/lexical_path.h"
#include "text/single_byte_text.h"

namespace {

struct JoinCase {
    const char* base;
    const char* relative;
    const char* joined;
};

// The join works on the text alone. A step up at the root stays at the root, and an absolute
// second path replaces the base. In a relative result, steps that cannot be cancelled remain:
// "a/b" with three steps up uses two to remove b and a and leaves "..".
TEST(FlightFilePaths, JoinsLexically) {
    const JoinCase cases[] = {
        {"/a/b", "c.ini", "/a/b/c.ini"},
        {"/a/b", "c/../d.ini", "/a/b/d.ini"},
        {"/a/b", "./c//d/", "/a/b/c/d"},
        {"/a", "../../../x.ini", "/x.ini"},
        {"/a/./b/..", "x.ini", "/a/x.ini"},
        {"/a/b", "..\\c\\x.ini", "/a/c/x.ini"},
        {"/a/b", "/etc/x.ini", "/etc/x.ini"},
        {"/a/b", "\\etc\\x.ini", "/etc/x.ini"},
        {"C:\\plans", "..\\x.ini", "C:/x.ini"},
        {"/a/b", "..", "/a"},
        {"/", "..", "/"},
        {"a/b", "../../..", ".."},
    };
    for (const JoinCase& c : cases) {
        EXPECT_EQ(JoinLexically(c.base, c.relative), c.joined) << c.base << " + " << c.relative;
    }
}

TEST(FlightFilePaths, KnowsAbsolutePathsAndFolders) {
    EXPECT_TRUE(IsAbsolutePath("/x"));
    EXPECT_TRUE(IsAbsolutePath("\\x"));
    EXPECT_TRUE(IsAbsolutePath("D:\\x"));
    EXPECT_TRUE(IsAbsolutePath("d:/x"));
    EXPECT_FALSE(IsAbsolutePath("x/y"));
    EXPECT_FALSE(IsAbsolutePath("./x"));
    // A drive letter without a slash is relative to that drive's current directory, so it does not
    // count as absolute.
    EXPECT_FALSE(IsAbsolutePath("D:x"));
    EXPECT_FALSE(IsAbsolutePath(""));
    EXPECT_EQ(FolderOf("flight.json"), ".");
    EXPECT_EQ(FolderOf("/flight.json"), "/");
    EXPECT_EQ(FolderOf("a/b/flight.json"), "a/b");
    EXPECT_EQ(FolderOf("a\\flight.json"), "a");
}

struct TextCase {
    const char* utf8;
    const char* bytes;  // nullptr: refused
    const char* fault;  // part of the refusal
};

TEST(FlightFileSingleByte, ConvertsEachCharacterToOneByte) {
    const TextCase cases[] = {
        {"plain", "plain", ""},
        {"\xC3\xA9", "\xE9", ""},                 // é
        {"\xC3\xBF", "\xFF", ""},                 // ÿ, the last single byte
        {"\xC2\x80", "\x80", ""},                 // U+0080
        {"\x01\x1F\x7F", "\x01\x1F\x7F", ""},     // control characters pass
        {"\xC4\x80", nullptr, "U+0100"},
        {"a\xE2\x82\xAC", nullptr, "character 2, U+20AC"},
        {"\xF0\x9F\x98\x80", nullptr, "U+1F600"},
    };
    for (const TextCase& c : cases) {
        std::string bytes, fault;
        bool converted = FlightFileTextToSingleByte(c.utf8, &bytes, &fault);
        if (c.bytes) {
            EXPECT_TRUE(converted) << c.utf8;
            EXPECT_EQ(bytes, c.bytes);
        } else {
            EXPECT_FALSE(converted) << c.utf8;
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        }
    }
    std::string bytes, fault;
    // The length is passed explicitly, because building the string from the literal alone would
    // stop at the NUL and test just "a".
    EXPECT_FALSE(FlightFileTextToSingleByte(std::string("a\0b", 3), &bytes, &fault));
    EXPECT_NE(fault.find("U+0000"), std::string::npos) << fault;
}

TEST(FlightFileSingleByte, EachByteGoesBackToTheCharacterOfItsCode) {
    EXPECT_EQ(SingleByteToUtf8("Caf\xE9 \x80\xFF\x7F"), "Caf\xC3\xA9 \xC2\x80\xC3\xBF\x7F");
    EXPECT_EQ(SingleByteToUtf8(""), "");
    // Starts at 1 since U+0000 is refused. Each other code must survive the round trip: 0xE9
    // becomes C3 A9 and then 0xE9 again.
    for (int code = 1; code < 256; ++code) {
        std::string byte(1, static_cast<char>(code)), back, fault;
        EXPECT_TRUE(FlightFileTextToSingleByte(SingleByteToUtf8(byte), &back, &fault)) << code << " " << fault;
        EXPECT_EQ(back, byte) << code;
    }
}

}  // namespace
