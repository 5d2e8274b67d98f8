// Placeholder: not written yet.
#include "atc/choose_center.h"
void WriteChooseCenter(AdvParams*) {}
