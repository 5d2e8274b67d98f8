// Placeholder: not written yet.
#include "atc/change_checkpoint.h"
void WriteChangeCheckpoint() {}
