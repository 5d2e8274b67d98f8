// ChooseDepRunway and ChooseArrRunway: runway choice by the surface wind.
#pragma once

void WriteChooseRunways();
