// A JSON value as the flight file checks see it: integers apart from reals, the text a
// real was written as; and the paths that name a member in a message.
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

// "legs[3].ident" style paths; a name with characters outside printable ASCII is
// shown with escapes so that a message stays one line.
std::string MemberPath(const std::string& parent, const std::string& name);
std::string ItemPath(const std::string& parent, size_t index);
// text in double quotes, control characters and DEL as \u00XX.
std::string QuotedForMessage(const std::string& text);
