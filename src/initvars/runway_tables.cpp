// Placeholder: not written yet.
#include "initvars/runway_tables.h"
int ReadDepartureRunways(const AdvParams*) { return 1; }
int ReadArrivalRunways(const AdvParams*) { return 1; }
