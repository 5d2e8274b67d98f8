// Placeholder: not written yet.
#include "atc/choose_runways.h"
void WriteChooseRunways() {}
