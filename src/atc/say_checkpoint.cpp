// Placeholder: not written yet.
#include "atc/say_checkpoint.h"
void WriteSayNextCheckpoint() {}
