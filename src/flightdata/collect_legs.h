// The plan legs taken from the host.
#pragma once

struct AdvParams;

// Asks the host for its legs and fills the run's legs list, naming or dropping the
// top-of-climb and bottom-of-descent points. false when the list cannot be created or
// a leg cannot be appended (a waypoint must not be lost from the route).
bool CollectLegs(const AdvParams* params);
