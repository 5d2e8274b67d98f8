// What the name of an airport's frequency row says about its unit.
#pragma once

#include <string>

// Whether the name holds word as a whole word (letter case ignored; words are split at
// blanks and at / - ( ) . , ).
bool HasUnitWord(const std::string& name, const char* word);

// A unit that advises rather than controls, or a military one: TCA, GCA, INFO,
// INFORMATION, ADVISORY, FIS, TRSA, CLASS (CLASS B, CLASS C ...), PAR, MIL, MILITARY,
// ARMY, NAVY, AFB, RAF, NAS, OPS.
bool IsAdvisoryUnit(const std::string& name);
