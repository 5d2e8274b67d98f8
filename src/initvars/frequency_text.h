// Mending a frequency text from the host before it is written into the script.
#pragma once

// Repairs a frequency text in place: "0" when it holds anything but digits and points,
// else a "5" appended after a last digit 2 or 7. The buffer must hold one more character.
void RepairFrequencyText(char* text);
