// The degree and radian conversion constants, one set for every angle the project turns.
#pragma once

constexpr double kDegreesPerRadian = 57.29577951308232;      // 180/pi
constexpr double kRadiansPerDegree = 0.017453292519943295;   // pi/180
