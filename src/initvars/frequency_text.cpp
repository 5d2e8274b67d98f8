// Placeholder: not written yet.
#include "initvars/frequency_text.h"
void RepairFrequencyText(char*) {}
