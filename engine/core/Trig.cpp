#include "gv/Trig.h"

#include <cmath>
#include <limits>

namespace gv {
namespace {

// A quarter turn in three parts: the first two have 27 significant bits, so their products
// with a quarter-turn count below 2^26 are exact and the reduced angle keeps its precision.
constexpr double kQuarter1 = 0x1.921fb54000000p+0;
constexpr double kQuarter2 = 0x1.10b4610000000p-30;
constexpr double kQuarter3 = 0x1.a62633145c06ep-58;
constexpr double kQuartersPerRadian = 0x1.45f306dc9c883p-1;  // 2 / pi

// Taylor coefficients, highest first: the series on [-pi/4, pi/4] to the first term below
// double precision.
constexpr double kSinTerms[] = {
    0x1.952c77030ad4ap-49,   // 1/17!
    -0x1.ae7f3e733b81fp-41,  // 1/15!
    0x1.6124613a86d09p-33,   // 1/13!
    -0x1.ae64567f544e4p-26,  // 1/11!
    0x1.71de3a556c734p-19,   // 1/9!
    -0x1.a01a01a01a01ap-13,  // 1/7!
    0x1.1111111111111p-7,    // 1/5!
    -0x1.5555555555555p-3,   // 1/3!
};
constexpr double kCosTerms[] = {
    0x1.ae7f3e733b81fp-45,   // 1/16!
    -0x1.93974a8c07c9dp-37,  // 1/14!
    0x1.1eed8eff8d898p-29,   // 1/12!
    -0x1.27e4fb7789f5cp-22,  // 1/10!
    0x1.a01a01a01a01ap-16,   // 1/8!
    -0x1.6c16c16c16c17p-10,  // 1/6!
    0x1.5555555555555p-5,    // 1/4!
    -0x1p-1,                 // 1/2!
};

// The angle less a whole number n of quarter turns, in [-pi/4, pi/4]; n mod 4 in `quarter`.
double reduce(double x, int& quarter) {
    const double n = std::floor(x * kQuartersPerRadian + 0.5);
    quarter = static_cast<int>(n - 4.0 * std::floor(n / 4.0));
    return ((x - n * kQuarter1) - n * kQuarter2) - n * kQuarter3;
}

template <std::size_t N>
double series(const double (&terms)[N], double r2) {
    double sum = 0;
    for (double term : terms) sum = sum * r2 + term;
    return sum;
}

double sinReduced(double r) { return r + r * (r * r) * series(kSinTerms, r * r); }
double cosReduced(double r) { return 1.0 + (r * r) * series(kCosTerms, r * r); }

// sin and cos of the angle in double.
void sinCos(float radians, double& s, double& c) {
    int quarter = 0;
    const double r = reduce(radians, quarter);
    const double rs = sinReduced(r), rc = cosReduced(r);
    switch (quarter) {
    case 0: s = rs; c = rc; break;
    case 1: s = rc; c = -rs; break;
    case 2: s = -rs; c = -rc; break;
    default: s = -rc; c = rs; break;
    }
}

}  // namespace

float Trig::sin(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    double s = 0, c = 0;
    sinCos(radians, s, c);
    return static_cast<float>(s);
}

float Trig::cos(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    double s = 0, c = 0;
    sinCos(radians, s, c);
    return static_cast<float>(c);
}

float Trig::tan(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    double s = 0, c = 0;
    sinCos(radians, s, c);
    return static_cast<float>(s / c);
}

}  // namespace gv
