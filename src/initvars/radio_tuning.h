// NAV1 and ADF tuned to the aids nearest the departure.
#pragma once

#include <cstdio>

void WriteRadioTuning(FILE* stream);
