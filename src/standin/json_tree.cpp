#include "standin/json_tree.h"

#include <cstdio>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

constexpr int kNumberOverflowError = 406;

struct OpenContainer {
    JsonNode* node;
    std::unordered_set<std::string> seen;  // member names of an object so far
    bool valuePending;                     // an object's last name still awaits its value
};

// Receives the parser's events and builds the tree, refusing what JSON itself allows
// but the flight file does not.
struct TreeBuilder {
    const std::string& text;
    JsonNode* root;
    std::vector<OpenContainer> open;
    std::string error;

    // The path of the container at depth (0: the root).
    std::string ContainerPath(size_t depth) const {
        std::string path;
        for (size_t i = 1; i <= depth; ++i) {
            const JsonNode* parent = open[i - 1].node;
            if (parent->kind == JsonKind::Object) path = MemberPath(path, parent->names.back());
            else path = ItemPath(path, parent->items.size() - 1);
        }
        return path;
    }

    // The path of the value about to be read.
    std::string NextValuePath() const {
        if (open.empty()) return std::string();
        std::string path = ContainerPath(open.size() - 1);
        const OpenContainer& container = open.back();
        const JsonNode* parent = container.node;
        if (parent->kind != JsonKind::Object) return ItemPath(path, parent->items.size());
        return container.valuePending ? MemberPath(path, parent->names.back()) : path;
    }

    JsonNode* Place() {
        if (open.empty()) return root;
        JsonNode* parent = open.back().node;
        if (parent->kind == JsonKind::Object) {
            open.back().valuePending = false;
            return &parent->items.back();  // made by key()
        }
        parent->items.emplace_back();
        return &parent->items.back();
    }

    bool Open(JsonKind kind) {
        if (open.size() >= kMaxJsonDepth) {
            std::string path = NextValuePath();
            error = (path.empty() ? std::string("document") : path) + ": nested too deeply";
            return false;
        }
        JsonNode* node = Place();
        node->kind = kind;
        open.push_back(OpenContainer{node, {}, false});
        return true;
    }

    bool null() {
        Place()->kind = JsonKind::Null;
        return true;
    }
    bool boolean(bool value) {
        JsonNode* node = Place();
        node->kind = JsonKind::Boolean;
        node->boolean = value;
        return true;
    }
    bool number_integer(Json::number_integer_t value) {
        JsonNode* node = Place();
        node->kind = JsonKind::Integer;
        if (value < 0) {
            node->negative = true;
            node->negativeValue = value;
        } else {
            node->unsignedValue = static_cast<uint64_t>(value);
        }
        return true;
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        JsonNode* node = Place();
        node->kind = JsonKind::Integer;
        node->unsignedValue = value;
        return true;
    }
    bool number_float(Json::number_float_t value, const std::string& written) {
        JsonNode* node = Place();
        node->kind = JsonKind::Real;
        node->real = value;
        node->written = written;
        return true;
    }
    bool string(std::string& value) {
        JsonNode* node = Place();
        node->kind = JsonKind::Text;
        node->text = std::move(value);
        return true;
    }
    bool binary(Json::binary_t&) { return true; }  // never sent for JSON text
    bool start_object(std::size_t) { return Open(JsonKind::Object); }
    bool end_object() {
        open.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(JsonKind::Array); }
    bool end_array() {
        open.pop_back();
        return true;
    }
    bool key(std::string& name) {
        OpenContainer& object = open.back();
        if (!object.seen.insert(name).second) {
            error = MemberPath(ContainerPath(open.size() - 1), name) + ": member given twice";
            return false;
        }
        object.node->names.push_back(name);
        object.node->items.emplace_back();
        object.valuePending = true;
        return true;
    }

    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& fault) {
        std::string path = NextValuePath();
        if (fault.id == kNumberOverflowError && !path.empty()) {
            error = path + ": the number " + lastToken + " does not fit a double";
            return false;
        }
        error = WhereInText(position) + ": " + Reason(lastToken, fault);
        return false;
    }

    std::string WhereInText(size_t position) const {
        if (position > text.size()) position = text.size();
        size_t line = 1;
        size_t lineStart = 0;
        for (size_t i = 0; i < position; ++i) {
            if (text[i] == '\n' && i + 1 < position) {
                ++line;
                lineStart = i + 1;
            }
        }
        size_t column = position > lineStart ? position - lineStart : 1;
        char where[64];
        std::snprintf(where, sizeof where, "line %zu, column %zu", line, column);
        return where;
    }

    // The parser's own explanation without its exception tag and position.
    static std::string Reason(const std::string& lastToken,
                              const nlohmann::detail::exception& fault) {
        std::string message = fault.what();
        bool slash = !lastToken.empty() && lastToken.back() == '/';
        if (slash && message.find("invalid literal") != std::string::npos)
            return "comments are not accepted";
        size_t tagEnd = message.find("] ");
        if (tagEnd != std::string::npos) message.erase(0, tagEnd + 2);
        const std::string prefix = "parse error at line ";
        if (message.compare(0, prefix.size(), prefix) == 0) {
            size_t colon = message.find(": ");
            if (colon != std::string::npos) message.erase(0, colon + 2);
        }
        return message;
    }
};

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

bool ParseJsonTree(const std::string& text, JsonNode* root, std::string* error) {
    *root = JsonNode{};
    TreeBuilder builder{text, root, {}, {}};
    bool parsed = Json::sax_parse(text, &builder, Json::input_format_t::json, true, false);
    if (parsed) return true;
    *error = builder.error.empty() ? std::string("the document cannot be parsed") : builder.error;
    return false;
}

std::string MemberPath(const std::string& parent, const std::string& name) {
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
