// advtwk2 fly: runs an adventure live against a running FlightGear.
#pragma once

int RunFlyCommand(int argc, char** argv);  // argv[0] is "fly"
