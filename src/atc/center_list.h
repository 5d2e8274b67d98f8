// The en-route control centres along the route and their InitVars variables.
#pragma once

// Creates centers empty; it stays none when it cannot be created.
void CreateCenterList();
// Fills centers from the host along legs and writes their variables when any.
void BuildCenterList();
void WriteCenterVars();
