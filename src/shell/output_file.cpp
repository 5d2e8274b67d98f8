// Placeholder: not written yet.
#include "shell/output_file.h"
