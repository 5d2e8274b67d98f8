// Reading planners' files into route tokens.
#include "plan/plan_files.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>

#include <expat.h>

#include "files/whole_file.h"
#include "flightdata/text_utils.h"
#include "text/ascii_case.h"
#include "text/quoted_input.h"

namespace {

// A latitude/longitude point as a route token's text ("50.500000N8.250000E").
std::string LatLonText(double lat, double lon) {
    // The sign goes into the letter, so -33.5, 151.25 gives "33.500000S151.250000E". ReadDouble
    // lets any finite number through, and snprintf cuts a huge one to the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "%.6f%c%.6f%c", std::fabs(lat), lat < 0 ? 'S' : 'N', std::fabs(lon),
                  lon < 0 ? 'W' : 'E');
    return text;
}

RouteToken Token(const std::string& ident, bool hasPosition, double lat, double lon) {
    RouteToken t;
    // Identifiers are put in upper case here, so the comparisons in PlanTokens need departure and
    // destination in upper case too; its callers see to that.
    t.text = UpperAsciiText(ident);
    t.hasPosition = hasPosition;
    t.latitude = lat;
    t.longitude = lon;
    return t;
}

// The tokens of a plan: departure, the waypoints between and destination. A file that
// repeats an airport as its first or last waypoint has it dropped there. False with
// *error "name: missing" when either airport is not known.
bool PlanTokens(const std::string& name, const std::string& departure, const std::string& destination,
                std::vector<RouteToken> points, const char* missing, std::vector<RouteToken>* tokens,
                std::string* error) {
    // One copy is dropped at each end, no more. With departure and destination both EDDF and EDDF
    // as the single point, the first line empties the list, and the second line's own empty() test
    // keeps back() from being called on it.
    if (!points.empty() && points.front().text == departure) points.erase(points.begin());
    if (!points.empty() && points.back().text == destination) points.pop_back();
    if (departure.empty() || destination.empty()) {
        *error = name + ": " + missing;
        return false;
    }
    // The airports carry no position and go by identifier. Nothing is appended before the check
    // above has passed, so a refused plan leaves tokens as they were.
    tokens->push_back(Token(departure, false, 0, 0));
    tokens->insert(tokens->end(), points.begin(), points.end());
    tokens->push_back(Token(destination, false, 0, 0));
    return true;
}

// ---- XML plans: a small element tree built with expat ----

struct XmlNode {
    std::string name;
    // Character data directly inside this element, the white space between its children included,
    // which is why childText trims it. Text of nested elements stays in their own nodes.
    std::string text;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlNode> children;

    // Looks at direct children and returns the first of that name. The pointer leads into this
    // node's vector, so it holds only while the tree is left unchanged.
    const XmlNode* child(const std::string& n) const {
        for (const XmlNode& c : children)
            if (c.name == n) return &c;
        return nullptr;
    }
    // An absent child and an empty one both give "", so readers that must tell them apart call
    // child() instead.
    std::string childText(const std::string& n) const {
        const XmlNode* c = child(n);
        return c ? TrimmedText(c->text) : "";
    }
    std::string attribute(const std::string& n) const {
        for (const auto& a : attributes)
            if (a.first == n) return a.second;
        return "";
    }
};

// The tree is copied and freed recursively, one call per level, so a file nested
// deeper than any planner writes (theirs go four or five levels down) is refused
// before the tree's depth can exhaust the stack.
constexpr size_t kMaxXmlDepth = 100;
// Every element of the file is held in the tree (some 112 bytes each, its text apart,
// against 4 bytes for the shortest element written): a plan holds at most this many, far
// more than the waypoints of any route (five to eight elements each), so that a file
// of millions of empty elements is refused while it is read, in about 11 MB of tree.
constexpr size_t kMaxXmlElements = 100000;

// "FILE:LINE:COLUMN" of where the parser is, columns counted from 1.
std::string XmlPlace(const std::string& name, XML_Parser parser) {
    return name + ":" + std::to_string(XML_GetCurrentLineNumber(parser)) + ":" +
           std::to_string(XML_GetCurrentColumnNumber(parser) + 1);
}

struct XmlBuild {
    XML_Parser parser;
    std::string name;
    XmlNode root;
    // The open elements from the root down to the innermost, as pointers into root and its
    // descendants. The build must therefore stay where it is, neither copied nor moved, while the
    // parser runs.
    std::vector<XmlNode*> stack;
    size_t elements = 0;
    std::string error;  // set when the build stopped the parser
};

void XMLCALL StartElement(void* user, const XML_Char* name, const XML_Char** attributes) {
    XmlBuild* b = static_cast<XmlBuild*>(user);
    // The stack holds the elements already open, so 100 nested elements pass and the 101st is
    // refused before a node is made for it. The message is formed before the parser is stopped,
    // while its position is still that of the offending element.
    if (b->stack.size() >= kMaxXmlDepth) {
        b->error = XmlPlace(b->name, b->parser) + ": elements nested more than " + std::to_string(kMaxXmlDepth) +
                   " deep";
        XML_StopParser(b->parser, XML_FALSE);
        return;
    }
    if (++b->elements > kMaxXmlElements) {
        b->error = XmlPlace(b->name, b->parser) + ": more than " + std::to_string(kMaxXmlElements) +
                   " elements, more than any plan holds";
        XML_StopParser(b->parser, XML_FALSE);
        return;
    }
    XmlNode node;
    node.name = name;
    // Expat passes names and values alternating in one array that ends in a null pointer, hence
    // the step of two.
    for (int i = 0; attributes[i]; i += 2) node.attributes.push_back({attributes[i], attributes[i + 1]});
    if (b->stack.empty()) {
        b->root = node;
        b->stack.push_back(&b->root);
    } else {
        // Growing this vector may move the siblings already in it, but those are closed and off
        // the stack. The ancestors' vectors do not change while a child is open, so the pointers
        // on the stack stay valid.
        b->stack.back()->children.push_back(node);
        b->stack.push_back(&b->stack.back()->children.back());
    }
}

void XMLCALL EndElement(void* user, const XML_Char*) {
    XmlBuild* b = static_cast<XmlBuild*>(user);
    if (!b->stack.empty()) b->stack.pop_back();
}

void XMLCALL CharacterData(void* user, const XML_Char* s, int length) {
    XmlBuild* b = static_cast<XmlBuild*>(user);
    // Expat may hand over one run of text in several calls, for instance around an entity such as
    // &amp;, so each piece is appended. The piece has no terminating zero; length is its only
    // bound.
    if (!b->stack.empty()) b->stack.back()->text.append(s, static_cast<size_t>(length));
}

// Guard that frees the parser on every path.
struct ParserGuard {
    XML_Parser parser;
    ~ParserGuard() { XML_ParserFree(parser); }
};

// Builds the tree in a local XmlBuild and moves it to *root only after the whole text has parsed,
// so a failed parse leaves *root untouched.
bool ParseXml(const std::string& name, const std::string& text, XmlNode* root, std::string* error) {
    ParserGuard guard{XML_ParserCreate(nullptr)};
    if (!guard.parser) {
        *error = name + ": out of memory";
        return false;
    }
    XmlBuild build;
    build.parser = guard.parser;
    build.name = name;
    XML_SetUserData(guard.parser, &build);
    XML_SetElementHandler(guard.parser, StartElement, EndElement);
    XML_SetCharacterDataHandler(guard.parser, CharacterData);
    // The final 1 says that this is the whole document, so a text that ends inside an element is
    // an error. A handler that stops the parser makes XML_Parse fail as well; its own message is
    // then preferred to expat's general one about an aborted parse.
    if (XML_Parse(guard.parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_ERROR) {
        *error = !build.error.empty() ? build.error
                                      : XmlPlace(name, guard.parser) + ": " +
                                            XML_ErrorString(XML_GetErrorCode(guard.parser));
        return false;
    }
    *root = std::move(build.root);
    return true;
}

// Accepts a text only when all of it is one finite number: "35000" reads, while "", "350ft", "inf"
// and "1e999" do not. *out is written on success only, so callers keep their initial value
// otherwise.
bool ReadDouble(const std::string& s, double* out) {
    std::string t = TrimmedText(s);
    if (t.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

bool ReadFlightGear(const std::string& name, const XmlNode& root, std::vector<RouteToken>* tokens,
                    PlanFileChoices* choices, std::string* error) {
    std::string departure =
        UpperAsciiText(root.child("departure") ? root.child("departure")->childText("airport") : "");
    std::string destination =
        UpperAsciiText(root.child("destination") ? root.child("destination")->childText("airport") : "");
    if (root.child("departure")) choices->departureRunway = UpperAsciiText(root.child("departure")->childText("runway"));
    if (root.child("destination"))
        choices->arrivalRunway = UpperAsciiText(root.child("destination")->childText("runway"));
    // The altitude in feet wins over the flight level when both read as numbers. The value in feet
    // serves only as that test; the choice keeps the file's text, so a flight-level of 310 becomes
    // "FL310".
    if (const XmlNode* cruise = root.child("cruise")) {
        double feet = 0;
        if (ReadDouble(cruise->childText("altitude-ft"), &feet))
            choices->cruiseText = cruise->childText("altitude-ft");
        else if (ReadDouble(cruise->childText("flight-level"), &feet))
            choices->cruiseText = "FL" + cruise->childText("flight-level");
    }
    const XmlNode* route = root.child("route");
    std::vector<RouteToken> points;
    if (route) {
        for (const XmlNode& wp : route->children) {
            if (wp.name != "wp") continue;
            std::string type = wp.childText("type");
            std::string ident = UpperAsciiText(wp.childText("ident"));
            // Runway points are left out of the route, as are points without an identifier, which
            // nothing could look up.
            if (type == "runway" || ident.empty()) continue;
            double lat = 0, lon = 0;
            bool hasPosition = ReadDouble(wp.childText("lat"), &lat) && ReadDouble(wp.childText("lon"), &lon);
            // All four conditions must hold before a name gives way to its coordinates. A basic
            // point "ABC-12" at 50.5, 8.25 becomes "50.500000N8.250000E"; "TEST5" is kept for its
            // five characters and "MYPOINT" for having no digit.
            if (type == "basic" && hasPosition && ident.find_first_of("0123456789") != std::string::npos &&
                ident.size() > 5)
                ident = LatLonText(lat, lon);  // a user point of the route manager
            points.push_back(Token(ident, hasPosition, lat, lon));
        }
    }
    // Older files carry the airports as the first and last waypoints.
    if (departure.empty() && !points.empty()) {
        departure = points.front().text;
        points.erase(points.begin());
    }
    if (destination.empty() && !points.empty()) {
        destination = points.back().text;
        points.pop_back();
    }
    return PlanTokens(name, departure, destination, std::move(points),
                      "the route has no departure or no destination airport", tokens, error);
}

// "N50° 1' 59.64\"" (degree sign in any encoding) to degrees.
bool ReadWorldAngle(const std::string& s, double* out) {
    // Bytes that are neither digits nor '.' are skipped one at a time, so a degree sign of one
    // byte or two makes no difference. N50° 1' 59.64" gives 50 + 1/60 + 59.64/3600 = 50.033233;
    // missing minutes or seconds count as 0, and S or W makes the result negative.
    std::string t = TrimmedText(s);
    if (t.empty()) return false;
    char hemisphere = UpperAscii(t[0]);
    if (hemisphere != 'N' && hemisphere != 'S' && hemisphere != 'E' && hemisphere != 'W') return false;
    double parts[3] = {0, 0, 0};
    int count = 0;
    const char* p = t.c_str() + 1;
    while (*p && count < 3) {
        if (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.') {
            char* end = nullptr;
            parts[count++] = std::strtod(p, &end);
            p = end;
        } else {
            ++p;
        }
    }
    if (count == 0) return false;
    double v = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
    *out = hemisphere == 'S' || hemisphere == 'W' ? -v : v;
    return true;
}

// Splits at the first two commas into latitude and longitude; whatever follows the second, such as
// an altitude, is ignored. With one comma the longitude runs to the end of the text. *lat may
// already be set when the longitude fails, so the result decides whether the pair counts.
bool ReadWorldPosition(const std::string& text, double* lat, double* lon) {
    size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    size_t second = text.find(',', comma + 1);
    return ReadWorldAngle(text.substr(0, comma), lat) &&
           ReadWorldAngle(text.substr(comma + 1, second == std::string::npos ? std::string::npos : second - comma - 1),
                          lon);
}

bool ReadSimulatorPln(const std::string& name, const XmlNode& root, std::vector<RouteToken>* tokens,
                      PlanFileChoices* choices, std::string* error) {
    const XmlNode* plan = root.child("FlightPlan.FlightPlan");
    if (!plan) {
        *error = name + ": no FlightPlan.FlightPlan element";
        return false;
    }
    std::string departure = UpperAsciiText(plan->childText("DepartureID"));
    choices->cruiseText = TrimmedText(plan->childText("CruisingAlt"));
    std::string destination = UpperAsciiText(plan->childText("DestinationID"));
    std::vector<RouteToken> points;
    for (const XmlNode& wp : plan->children) {
        if (wp.name != "ATCWaypoint") continue;
        const XmlNode* icao = wp.child("ICAO");
        std::string ident = UpperAsciiText(icao ? icao->childText("ICAOIdent") : "");
        // The identifier in the ICAO element comes first; the id attribute stands in when that
        // element is absent or empty.
        if (ident.empty()) ident = UpperAsciiText(wp.attribute("id"));
        double lat = 0, lon = 0;
        bool hasPosition = ReadWorldPosition(wp.childText("WorldPosition"), &lat, &lon);
        // A user point is known by its coordinates alone, as its name is in no data to look up.
        // Without a position there is nothing to replace the name with, so the whole plan is
        // refused rather than the point dropped.
        if (wp.childText("ATCWaypointType") == "User") {
            if (!hasPosition) {
                *error = name + ": user waypoint " + QuotedInput(ident) + " has no WorldPosition";
                return false;
            }
            ident = LatLonText(lat, lon);
        }
        if (ident.empty()) continue;
        points.push_back(Token(ident, hasPosition, lat, lon));
    }
    // The points keep their first and last entries here, because PlanTokens drops them again when
    // they equal the airports taken from them.
    if (departure.empty() && !points.empty()) departure = points.front().text;
    if (destination.empty() && !points.empty()) destination = points.back().text;
    return PlanTokens(name, departure, destination, std::move(points),
                      "the plan has no departure or no destination", tokens, error);
}

// ---- X-Plane .fms ----

bool ReadFms(const std::string& name, const std::string& text, std::vector<RouteToken>* tokens,
             PlanFileChoices* choices, std::string* error) {
    // Goes through the text line by line: two header lines, then for version 3 two more lines that
    // are not blank, for version 1100 keyword rows, and then the waypoints. Tokens are filled only
    // after every row has been read, so an error leaves none behind.
    std::istringstream in(text);
    std::string line;
    int number = 0;
    int version = 0;
    std::vector<RouteToken> rows;
    std::vector<int> rowTypes;
    std::string adep, ades;
    auto fail = [&](int column, const std::string& message) {
        *error = name + ":" + std::to_string(number) + ":" + std::to_string(column) + ": " + message;
        return false;
    };
    int countedRows = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = TrimmedText(line);
        if (number == 1) continue;  // "I" or "A"
        if (number == 2) {
            version = std::atoi(t.c_str());
            continue;
        }
        if (t.empty()) continue;
        std::istringstream fields(t);
        std::vector<std::string> f;
        for (std::string w; fields >> w;) f.push_back(w);
        if (version == 3 && countedRows < 2) {
            ++countedRows;  // the cycle and the waypoint count
            continue;
        }
        // In version 1100 a row that starts with a digit is a waypoint and any other is a keyword
        // row; keywords not named here are passed over. ADEP and DEP fill the same variable, so
        // the later row wins.
        if (version == 1100 && !std::isdigit(static_cast<unsigned char>(f[0][0]))) {
            if ((f[0] == "ADEP" || f[0] == "DEP") && f.size() > 1) adep = UpperAsciiText(f[1]);
            if ((f[0] == "ADES" || f[0] == "DES") && f.size() > 1) ades = UpperAsciiText(f[1]);
            // DEPRWY RW25C: the runway without its "RW".
            auto runway = [&](const std::string& field) {
                std::string r = UpperAsciiText(field);
                return r.rfind("RW", 0) == 0 ? r.substr(2) : r;
            };
            if (f[0] == "DEPRWY" && f.size() > 1) choices->departureRunway = runway(f[1]);
            if (f[0] == "DESRWY" && f.size() > 1) choices->arrivalRunway = runway(f[1]);
            continue;
        }
        // Version 1100 has an airway column that version 3 lacks, so latitude and longitude are
        // f[4] and f[5] there and f[3] and f[4] in version 3. Further fields are ignored.
        size_t need = version == 1100 ? 6 : 5;
        // Taken from the untrimmed line, so that a row indented by two spaces is reported at
        // column 3.
        int column = static_cast<int>(line.find_first_not_of(" \t")) + 1;
        if (f.size() < need)
            return fail(column, "a waypoint row needs type, identifier, " +
                                    std::string(version == 1100 ? "airway, " : "") + "altitude, latitude, longitude");
        int type = std::atoi(f[0].c_str());
        double lat = 0, lon = 0;
        if (!ReadDouble(f[need - 2], &lat) || !ReadDouble(f[need - 1], &lon) || std::fabs(lat) > 90 ||
            std::fabs(lon) > 180)
            return fail(column, "the latitude or longitude does not read");
        std::string ident = type == 28 ? LatLonText(lat, lon) : UpperAsciiText(f[1]);
        rows.push_back(Token(ident, true, lat, lon));
        rowTypes.push_back(type);
    }
    if (version != 3 && version != 1100) {
        // The loop has left number at the last line; setting it back makes the message point to
        // the version line, as "NAME:2:1: ...".
        number = 2;
        return fail(1, "not an X-Plane flight plan of version 3 or 1100");
    }
    if (rows.size() < 2) {
        *error = name + ": the plan has fewer than two waypoints";
        return false;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        RouteToken t = rows[i];
        if (i == 0 || i + 1 == rows.size()) t.hasPosition = false;  // airports go by identifier
        tokens->push_back(t);
    }
    // ADEP and ADES replace the text of the first and last tokens instead of adding any. Index 0
    // is the departure only because ReadPlanText has cleared the list.
    if (!adep.empty()) (*tokens)[0].text = adep;
    if (!ades.empty()) tokens->back().text = ades;
    return true;
}

}  // namespace

PlanFileKind PlanFileKindOf(const std::string& text) {
    // The XML markers are searched for in the whole text, since a declaration or comments may come
    // before the root element. The .fms test needs both its first lines to fit: "I" or "A", then 3
    // or 1100.
    if (text.find("<SimBase.Document") != std::string::npos) return PlanFileKind::SimulatorPln;
    if (text.find("<PropertyList") != std::string::npos) return PlanFileKind::FlightGearXml;
    std::istringstream in(text);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    first = TrimmedText(first);
    int version = std::atoi(TrimmedText(second).c_str());
    if ((first == "I" || first == "A") && (version == 3 || version == 1100)) return PlanFileKind::XPlaneFms;
    return PlanFileKind::Unknown;
}

bool ReadPlanText(const std::string& name, const std::string& text, std::vector<RouteToken>* tokens,
                  std::string* error, PlanFileChoices* given) {
    tokens->clear();
    PlanFileChoices unused;
    // The readers write to choices without a null test, so a caller that wants none gets a local
    // one. Resetting it below keeps an earlier plan's runways and altitude out of this one.
    PlanFileChoices* choices = given ? given : &unused;
    *choices = PlanFileChoices();
    switch (PlanFileKindOf(text)) {
        case PlanFileKind::XPlaneFms: return ReadFms(name, text, tokens, choices, error);
        case PlanFileKind::FlightGearXml:
        case PlanFileKind::SimulatorPln: {
            XmlNode root;
            if (!ParseXml(name, text, &root, error)) return false;
            // The root element decides between the two XML readers, not the kind found above: a
            // marker may also sit in a comment or deeper in the tree.
            if (root.name == "PropertyList") return ReadFlightGear(name, root, tokens, choices, error);
            if (root.name == "SimBase.Document") return ReadSimulatorPln(name, root, tokens, choices, error);
            *error = name + ": the XML is neither a FlightGear route nor a simulator flight plan";
            return false;
        }
        default: break;
    }
    // Something that looks like XML but is none of the kinds: report the parser's word
    // on it when it does not even parse.
    if (TrimmedText(text).rfind("<", 0) == 0) {
        XmlNode root;
        if (!ParseXml(name, text, &root, error)) return false;
    }
    *error = name + ": not a plan file this program reads (FlightGear route XML, X-Plane .fms 3 or 1100, "
                    "simulator .PLN)";
    return false;
}

// The path doubles as the name that starts each error message.
bool ReadPlanFile(const std::string& path, std::vector<RouteToken>* tokens, std::string* error,
                  PlanFileChoices* choices) {
    std::string text, reason;
    if (!ReadWholeFile(path, &text, &reason)) {
        *error = path + ": cannot be read: " + reason;
        return false;
    }
    return ReadPlanText(path, text, tokens, error, choices);
}
