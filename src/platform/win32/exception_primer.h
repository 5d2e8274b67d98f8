// Makes exceptions deliverable inside the library whatever the host has loaded and
// however little memory is left later.
#pragma once

// When the library loads: makes sure this library's own unwinder knows the library's
// frames, then throws and catches one exception on the calling thread. True when it
// was caught.
bool PrimeExceptionHandling();
// When the library unloads: undoes a registration PrimeExceptionHandling made.
void ReleaseExceptionHandling();
