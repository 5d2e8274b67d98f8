// Placeholder: not written yet.
#include "atc/say_id.h"
void WriteSayId(AdvParams*) {}
