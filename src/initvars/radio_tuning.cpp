// Placeholder: not written yet.
#include "initvars/radio_tuning.h"
void WriteRadioTuning(FILE*) {}
