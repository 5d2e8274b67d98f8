// advtwk2 preview: runs an adventure with a simulated flight and prints its transcript.
#pragma once

int RunPreviewCommand(int argc, char** argv);
