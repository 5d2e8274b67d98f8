// Planners' files: FlightGear's route manager XML, X-Plane .fms (versions 3 and
// 1100) and the simulator's XML .PLN, recognised by their content.
#pragma once

#include <string>
#include <vector>

#include "plan/route.h"

enum class PlanFileKind { Unknown, FlightGearXml, XPlaneFms, SimulatorPln };

// What a plan file chooses besides its route, as written there: the departure and
// arrival runways (.fms DEPRWY/DESRWY without "RW", FlightGear departure/runway and
// destination/runway) and the cruise altitude (.PLN CruisingAlt in feet, FlightGear
// cruise/altitude-ft, or cruise/flight-level as "FL310"); "" where it gives none.
struct PlanFileChoices {
    std::string departureRunway, arrivalRunway, cruiseText;
};

// What kind of plan text is: by its content, not its name.
PlanFileKind PlanFileKindOf(const std::string& text);

// Reads the plan into route tokens: the departure, the waypoints (with the positions
// the file gives, so that each resolves to the aid nearest it) and the arrival. On
// failure returns false with *error "FILE:LINE:COLUMN: what is wrong" (or "FILE: ...").
// With choices, what the file chooses besides the route goes there.
bool ReadPlanFile(const std::string& path, std::vector<RouteToken>* tokens, std::string* error,
                  PlanFileChoices* choices = nullptr);
bool ReadPlanText(const std::string& name, const std::string& text, std::vector<RouteToken>* tokens,
                  std::string* error, PlanFileChoices* choices = nullptr);
