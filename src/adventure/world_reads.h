// Which statements read the aircraft, the wind or the radios: a driver that takes the
// world from outside (a live simulator) refreshes the machine's world before those
// statements only, so that a statement that reads nothing costs no round trip.
#pragma once

#include <cstddef>

#include "adventure/machine.h"

// Whether the built-in (a function or variable, upper case) reads the world: every
// built-in but RANDOM, INRANGE and FTOM.
bool BuiltinReadsWorld(const char* upperName);

// Whether running the statement at line index `at` may read the world. An IF reads it
// when any of its conditions does (a failed condition goes on to the ELSEIF conditions
// in the same statement).
bool StatementReadsWorld(const AdventureProgram& program, size_t at);
