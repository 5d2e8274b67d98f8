/*
 * Builds the text that names a member in an error message: a path grows one step at a time from
 * its parent, and a name that is not plain letters, digits and underscores is quoted first.
 */
#include "standin/json_tree.h"

#include <cstdio>

namespace {

bool IsPlainName(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name) {
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_') return false;
    }
    return true;
}

}  // namespace

std::string MemberPath(const std::string& parent, const std::string& name) {
    // "legs[3]" and "ident" give legs[3].ident, while a name such as "a.b" goes in quotes so that
    // its dot does not pass for a step.
    std::string shown = IsPlainName(name) ? name : QuotedForMessage(name);
    return parent.empty() ? shown : parent + "." + shown;
}

std::string ItemPath(const std::string& parent, size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

std::string QuotedForMessage(const std::string& text) {
    std::string quoted = "\"";
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            // Backslash, u, four hex digits and the terminator take 7 of the 8 bytes.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
            quoted += escape;
        } else if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}
