// The reason the system gave for the last failed write, open for writing or move of the
// layer's file services: the error box adds it to its line, since on a terminal there is
// no other way to learn it.
#pragma once

// Keeps error (an errno value; 0 forgets the last one).
void PosixNoteFailure(int error);
// The kept reason, 0 when there is none; forgets it.
int PosixTakeFailure();
