// ChooseDepRunway and ChooseArrRunway: runway choice by the surface wind.
// Run state (shell/run_state.h): reads departureRunways and arrivalRunways; writes script.
#pragma once

void WriteChooseRunways();
