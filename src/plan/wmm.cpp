// The World Magnetic Model 2025: spherical harmonic synthesis of the main field from
// its coefficient table, for the magnetic declination at a point and a date.
#include "plan/wmm.h"

#include <cmath>

#include "geo/degrees.h"

namespace {

// The model's published coefficients (a work of the United States government, in the
// public domain): degree n, order m, g and h in nT at the epoch 2025.0, and their
// yearly changes in nT per year.
struct Coefficient {
    int n, m;
    double g, h, gDot, hDot;
};

// The synthesis takes n and m from each row, so the order of the rows does not matter. Both index
// the Legendre arrays, so no row may go beyond kMaxDegree. Rows of order 0 have no h, because
// sin(0) would cancel it.
const Coefficient kCoefficients[] = {
    {1, 0, -29351.8, 0.0, 12.0, 0.0},
    {1, 1, -1410.8, 4545.4, 9.7, -21.5},
    {2, 0, -2556.6, 0.0, -11.6, 0.0},
    {2, 1, 2951.1, -3133.6, -5.2, -27.7},
    {2, 2, 1649.3, -815.1, -8.0, -12.1},
    {3, 0, 1361.0, 0.0, -1.3, 0.0},
    {3, 1, -2404.1, -56.6, -4.2, 4.0},
    {3, 2, 1243.8, 237.5, 0.4, -0.3},
    {3, 3, 453.6, -549.5, -15.6, -4.1},
    {4, 0, 895.0, 0.0, -1.6, 0.0},
    {4, 1, 799.5, 278.6, -2.4, -1.1},
    {4, 2, 55.7, -133.9, -6.0, 4.1},
    {4, 3, -281.1, 212.0, 5.6, 1.6},
    {4, 4, 12.1, -375.6, -7.0, -4.4},
    {5, 0, -233.2, 0.0, 0.6, 0.0},
    {5, 1, 368.9, 45.4, 1.4, -0.5},
    {5, 2, 187.2, 220.2, 0.0, 2.2},
    {5, 3, -138.7, -122.9, 0.6, 0.4},
    {5, 4, -142.0, 43.0, 2.2, 1.7},
    {5, 5, 20.9, 106.1, 0.9, 1.9},
    {6, 0, 64.4, 0.0, -0.2, 0.0},
    {6, 1, 63.8, -18.4, -0.4, 0.3},
    {6, 2, 76.9, 16.8, 0.9, -1.6},
    {6, 3, -115.7, 48.8, 1.2, -0.4},
    {6, 4, -40.9, -59.8, -0.9, 0.9},
    {6, 5, 14.9, 10.9, 0.3, 0.7},
    {6, 6, -60.7, 72.7, 0.9, 0.9},
    {7, 0, 79.5, 0.0, 0.0, 0.0},
    {7, 1, -77.0, -48.9, -0.1, 0.6},
    {7, 2, -8.8, -14.4, -0.1, 0.5},
    {7, 3, 59.3, -1.0, 0.5, -0.8},
    {7, 4, 15.8, 23.4, -0.1, 0.0},
    {7, 5, 2.5, -7.4, -0.8, -1.0},
    {7, 6, -11.1, -25.1, -0.8, 0.6},
    {7, 7, 14.2, -2.3, 0.8, -0.2},
    {8, 0, 23.2, 0.0, -0.1, 0.0},
    {8, 1, 10.8, 7.1, 0.2, -0.2},
    {8, 2, -17.5, -12.6, 0.0, 0.5},
    {8, 3, 2.0, 11.4, 0.5, -0.4},
    {8, 4, -21.7, -9.7, -0.1, 0.4},
    {8, 5, 16.9, 12.7, 0.3, -0.5},
    {8, 6, 15.0, 0.7, 0.2, -0.6},
    {8, 7, -16.8, -5.2, 0.0, 0.3},
    {8, 8, 0.9, 3.9, 0.2, 0.2},
    {9, 0, 4.6, 0.0, 0.0, 0.0},
    {9, 1, 7.8, -24.8, -0.1, -0.3},
    {9, 2, 3.0, 12.2, 0.1, 0.3},
    {9, 3, -0.2, 8.3, 0.3, -0.3},
    {9, 4, -2.5, -3.3, -0.3, 0.3},
    {9, 5, -13.1, -5.2, 0.0, 0.2},
    {9, 6, 2.4, 7.2, 0.3, -0.1},
    {9, 7, 8.6, -0.6, -0.1, -0.2},
    {9, 8, -8.7, 0.8, 0.1, 0.4},
    {9, 9, -12.9, 10.0, -0.1, 0.1},
    {10, 0, -1.3, 0.0, 0.1, 0.0},
    {10, 1, -6.4, 3.3, 0.0, 0.0},
    {10, 2, 0.2, 0.0, 0.1, 0.0},
    {10, 3, 2.0, 2.4, 0.1, -0.2},
    {10, 4, -1.0, 5.3, 0.0, 0.1},
    {10, 5, -0.6, -9.1, -0.3, -0.1},
    {10, 6, -0.9, 0.4, 0.0, 0.1},
    {10, 7, 1.5, -4.2, -0.1, 0.0},
    {10, 8, 0.9, -3.8, -0.1, -0.1},
    {10, 9, -2.7, 0.9, 0.0, 0.2},
    {10, 10, -3.9, -9.1, 0.0, 0.0},
    {11, 0, 2.9, 0.0, 0.0, 0.0},
    {11, 1, -1.5, 0.0, 0.0, 0.0},
    {11, 2, -2.5, 2.9, 0.0, 0.1},
    {11, 3, 2.4, -0.6, 0.0, 0.0},
    {11, 4, -0.6, 0.2, 0.0, 0.1},
    {11, 5, -0.1, 0.5, -0.1, 0.0},
    {11, 6, -0.6, -0.3, 0.0, 0.0},
    {11, 7, -0.1, -1.2, 0.0, 0.1},
    {11, 8, 1.1, -1.7, -0.1, 0.0},
    {11, 9, -1.0, -2.9, -0.1, 0.0},
    {11, 10, -0.2, -1.8, -0.1, 0.0},
    {11, 11, 2.6, -2.3, -0.1, 0.0},
    {12, 0, -2.0, 0.0, 0.0, 0.0},
    {12, 1, -0.2, -1.3, 0.0, 0.0},
    {12, 2, 0.3, 0.7, 0.0, 0.0},
    {12, 3, 1.2, 1.0, 0.0, -0.1},
    {12, 4, -1.3, -1.4, 0.0, 0.1},
    {12, 5, 0.6, 0.0, 0.0, 0.0},
    {12, 6, 0.6, 0.6, 0.1, 0.0},
    {12, 7, 0.5, -0.1, 0.0, 0.0},
    {12, 8, -0.1, 0.8, 0.0, 0.0},
    {12, 9, -0.4, 0.1, 0.0, 0.0},
    {12, 10, -0.2, -1.0, -0.1, 0.0},
    {12, 11, -1.3, 0.1, 0.0, 0.0},
    {12, 12, -0.7, 0.2, -0.1, -0.1},
};

constexpr int kMaxDegree = 12;
constexpr double kEpoch = 2025.0;
// The radius the coefficients are normalised to; it is not a radius of the ellipsoid and must not
// be swapped for one.
constexpr double kReferenceRadiusKm = 6371.2;
constexpr double kEquatorKm = 6378.137;  // WGS 84
constexpr double kFlattening = 1.0 / 298.257223563;

}  // namespace

// Converts the point to geocentric coordinates, tabulates the Legendre functions for its
// colatitude, sums the field's north, east and down parts over the table, and takes the angle
// between east and geodetic north. Longitude enters only through sines and cosines, so -10 and 350
// give the same result apart from rounding.
double WmmDeclination(double latitude, double longitude, double heightKm, double decimalYear) {
    // Geodetic to geocentric spherical coordinates.
    double e2 = kFlattening * (2.0 - kFlattening);
    double phi = latitude * kRadiansPerDegree;
    double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    // Radius of curvature across the meridian: 6378.137 km at the equator, growing towards the
    // poles.
    double rc = kEquatorKm / std::sqrt(1.0 - e2 * sinPhi * sinPhi);
    double p = (rc + heightKm) * cosPhi;
    // The factor 1 - e2 accounts for the flattening: at a pole and height 0, z comes to the polar
    // radius of about 6356.752 km.
    double z = (rc * (1.0 - e2) + heightKm) * sinPhi;
    double r = std::sqrt(p * p + z * z);
    double phiC = std::asin(z / r);
    // Sine and cosine change places because the colatitude is 90 degrees minus the latitude.
    double cosTheta = std::sin(phiC), sinTheta = std::cos(phiC);  // theta: colatitude
    double lambda = longitude * kRadiansPerDegree;

    // Schmidt semi-normalised associated Legendre functions and their theta
    // derivatives, by the standard recursions.
    double P[kMaxDegree + 1][kMaxDegree + 1] = {};
    double dP[kMaxDegree + 1][kMaxDegree + 1] = {};
    P[0][0] = 1.0;
    // Degree n is built from degrees n - 1 and n - 2, so the degrees must be filled in rising
    // order.
    for (int n = 1; n <= kMaxDegree; ++n) {
        if (n == 1) {
            P[1][1] = sinTheta;
            dP[1][1] = cosTheta;
        } else {
            // For n = 2, k is sqrt(0.75), about 0.866, which makes P[2][2] 0.866 times the squared
            // sine.
            double k = std::sqrt(1.0 - 1.0 / (2.0 * n));
            P[n][n] = k * sinTheta * P[n - 1][n - 1];
            dP[n][n] = k * (cosTheta * P[n - 1][n - 1] + sinTheta * dP[n - 1][n - 1]);
        }
        for (int m = 0; m < n; ++m) {
            double a = std::sqrt(static_cast<double>(n * n - m * m));
            // With m = n - 1 there is no function two degrees lower, so its term is zero. The test
            // also keeps n = 1 from reading index -1.
            double b = n - 2 >= m ? std::sqrt(static_cast<double>((n - 1) * (n - 1) - m * m)) : 0.0;
            double p2 = n - 2 >= m ? P[n - 2][m] : 0.0;
            double dp2 = n - 2 >= m ? dP[n - 2][m] : 0.0;
            // For n = 2, m = 0, a is 2 and b is 1, giving (3 * cosTheta * cosTheta - 1) / 2.
            P[n][m] = ((2 * n - 1) * cosTheta * P[n - 1][m] - b * p2) / a;
            dP[n][m] = ((2 * n - 1) * (cosTheta * dP[n - 1][m] - sinTheta * P[n - 1][m]) - b * dp2) / a;
        }
    }

    // For 2027.5, dt is 2.5, so the first coefficient moves from -29351.8 by 2.5 * 12.0 to
    // -29321.8.
    double dt = decimalYear - kEpoch;
    double north = 0, east = 0, down = 0;
    for (const Coefficient& c : kCoefficients) {
        double g = c.g + dt * c.gDot;
        double h = c.h + dt * c.hDot;
        // The field is the gradient of a potential falling with power n + 1 of the radius, hence n
        // + 2; higher degrees fade faster with height.
        double scale = std::pow(kReferenceRadiusKm / r, c.n + 2);
        double cosM = std::cos(c.m * lambda), sinM = std::sin(c.m * lambda);
        // dP is the slope towards the south, and the field is the negative gradient, so the two
        // signs cancel and the sum points north.
        north += scale * (g * cosM + h * sinM) * dP[c.n][c.m];
        // The east part divides by sinTheta, which vanishes at the poles; there the terms are left
        // out and east stays 0.
        if (sinTheta > 1e-10) east += scale * c.m * (g * sinM - h * cosM) * P[c.n][c.m] / sinTheta;
        down -= (c.n + 1) * scale * (g * cosM + h * sinM) * P[c.n][c.m];
    }
    // From the geocentric to the geodetic north.
    double psi = phiC - phi;
    double x = north * std::cos(psi) - down * std::sin(psi);
    return std::atan2(east, x) / kRadiansPerDegree;
}

// The month indexes a table of twelve entries and is not checked, so it must be 1 to 12. For 1
// March 2028 the days before are 59 + 0 + 1 = 60, and 60 / 366 gives about 2028.164.
double DecimalYear(int year, int month, int day) {
    static const int kDaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // Gregorian rule: 2000 is a leap year, 2100 is not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int dayOfYear = kDaysBefore[month - 1] + day - 1 + (leap && month > 2 ? 1 : 0);
    return year + dayOfYear / (leap ? 366.0 : 365.0);
}
