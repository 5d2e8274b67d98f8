// advtwk2 voices: the sound files a script plays and lacks.
#pragma once

int RunVoicesCommand(int argc, char** argv);
