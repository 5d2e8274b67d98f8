// A parsed JSON document kept with what the flight file checks need: members in file
// order, integers apart from reals, and the text a real was written as.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class JsonKind { Null, Boolean, Integer, Real, Text, Array, Object };

struct JsonNode {
    JsonKind kind = JsonKind::Null;
    bool boolean = false;
    // Integer: the value is negative (in negativeValue) or not (in unsignedValue).
    bool negative = false;
    int64_t negativeValue = 0;
    uint64_t unsignedValue = 0;
    double real = 0.0;
    std::string written;            // Real: the number as it stands in the file
    std::string text;               // Text: UTF-8, escapes decoded
    std::vector<std::string> names; // Object: member names, parallel to items
    std::vector<JsonNode> items;    // Array elements or object member values
};

// Deepest nesting of arrays and objects accepted; far beyond any valid flight file.
constexpr size_t kMaxJsonDepth = 64;

// Parses text (comments refused, nothing after the value). A member given twice in
// one object, nesting deeper than kMaxJsonDepth and a number beyond the double range
// are refused with the member's path. On refusal returns false with *error set to
// "<member path>: <what>" or "line L, column C: <what>".
bool ParseJsonTree(const std::string& text, JsonNode* root, std::string* error);

// "legs[3].ident" style paths; a name with characters outside printable ASCII is
// shown with escapes so that a message stays one line.
std::string MemberPath(const std::string& parent, const std::string& name);
std::string ItemPath(const std::string& parent, size_t index);
// text in double quotes, control characters and DEL as \u00XX.
std::string QuotedForMessage(const std::string& text);
