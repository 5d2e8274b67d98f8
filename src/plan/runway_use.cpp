// Reading the runway-use rules of an airport and choosing its flow by the wind.
#include "plan/runway_use.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

// A flow gathers the rows that follow its 1000 row, up to the next one; runways holds only those
// open to the operation and aircraft class asked for.
struct Flow {
    std::string name;
    bool hasWindRule = false, windPasses = false;
    std::vector<std::string> runways;
};

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Whether a list "a|b|c" holds word, or is "all".
bool Lists(const std::string& list, const char* word) {
    // The added bar closes the last item, which would otherwise never be compared.
    std::string item;
    for (char c : list + "|") {
        if (c != '|') {
            item += c;
            continue;
        }
        // Whole items are compared, so "props" is not found in "turboprops".
        if (item == word || item == "all") return true;
        item.clear();
    }
    return false;
}

// A 1001 row: station, direction from and to (clockwise, wrapping past 360), the
// highest speed.
bool WindPasses(const std::vector<std::string>& w, int windFrom, int windKnots) {
    if (w.size() < 4) return false;
    int from = std::atoi(w[1].c_str()), to = std::atoi(w[2].c_str()), most = std::atoi(w[3].c_str());
    if (windKnots > most) return false;
    if (windKnots == 0) return true;
    // Brings any direction into 0 to 359, negative ones too: -10 becomes 350.
    int d = ((windFrom % 360) + 360) % 360;
    // With from 340 and to 20 the range crosses north: 350 passes the first test, 10 the second,
    // and 180 neither.
    return from <= to ? d >= from && d <= to : d >= from || d <= to;
}

// Weight goes before engine kind: a heavy jet matches "heavy" or "all", not "jets".
const char* ClassOf(const AircraftProfile& a) {
    if (a.heavy) return "heavy";
    return a.craftType == 1 ? "jets" : a.craftType == 2 ? "turboprops" : "props";
}

void AddOnce(std::vector<std::string>* list, const std::string& item) {
    if (std::find(list->begin(), list->end(), item) == list->end()) list->push_back(item);
}

}  // namespace

RunwayUse RunwayUseFor(const Airport& airport, const AircraftProfile& aircraft, bool departures, int windFrom,
                       int windKnots) {
    std::vector<Flow> flows;
    for (const AirportUseRow& row : airport.useRows) {
        std::vector<std::string> w = Words(row.text);
        if (row.row == 1000) {
            flows.push_back(Flow{row.text, false, false, {}});
            continue;
        }
        // Rows before the first 1000 row belong to no flow, and back() needs a flow to exist.
        if (flows.empty()) continue;
        Flow& flow = flows.back();
        if (row.row == 1001) {
            flow.hasWindRule = true;
            // One passing wind row is enough; a later failing row does not undo it.
            flow.windPasses = flow.windPasses || WindPasses(w, windFrom, windKnots);
        } else if (row.row == 1100 && w.size() >= 4) {
            bool operation = Lists(w[2], departures ? "departures" : "arrivals");
            if (operation && Lists(w[3], ClassOf(aircraft))) AddOnce(&flow.runways, w[0]);
        }
    }
    RunwayUse use;
    for (const Flow& f : flows) {
        for (const std::string& r : f.runways) AddOnce(&use.anyFlow, r);
        // An empty use.flow means none is chosen yet. A flow without runways for this aircraft is
        // passed over even when its wind fits, leaving the choice to a later one.
        if (use.flow.empty() && !f.runways.empty() && (!f.hasWindRule || f.windPasses)) {
            // The substitute name keeps use.flow from staying empty, which would let a later flow
            // replace this one.
            use.flow = f.name.empty() ? "unnamed" : f.name;
            use.selected = f.runways;
        }
    }
    return use;
}
