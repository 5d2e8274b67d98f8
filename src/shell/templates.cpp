// Placeholder: not written yet.
#include "shell/templates.h"
void CopyTemplates() {}
