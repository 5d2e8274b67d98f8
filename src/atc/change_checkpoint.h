// ChangeCheckpoint and one Chk subroutine per leg.
#pragma once

void WriteChangeCheckpoint();
