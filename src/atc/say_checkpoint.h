// SayNextCheckpoint and one subroutine per checkpoint.
#pragma once

void WriteSayNextCheckpoint();
