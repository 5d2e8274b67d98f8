// Placeholder: not written yet.
#include "atc/center_list.h"
void CreateCenterList() {}
void BuildCenterList() {}
void WriteCenterVars() {}
