// Copies the four template files of the host installation into the script.
#pragma once

void CopyTemplates();
