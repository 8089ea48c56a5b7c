#include "ui/shortest_float.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace hoofbeat {
namespace {

// A decimal mantissa x 10^exponent; at most nine digits.
struct Candidate {
    std::uint64_t mantissa = 0;
    int exponent = 0;
};

constexpr std::uint64_t exactFloatLimit = std::uint64_t{1} << 24;
constexpr int exactPowers = 10;  // 10^10 = 2^10 x 5^10 needs 24 bits
constexpr float floatPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr double doublePowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};

// mantissa x 10^exponent rounded once to a float, when the mantissa and the
// power of ten are both exact floats: one float operation then rounds
// exactly as a full decimal reading does. False when it cannot tell.
bool quickNearest(std::uint64_t mantissa, long long exponent, float& value) {
#if FLT_EVAL_METHOD == 0
    if (mantissa > exactFloatLimit || exponent < -exactPowers || exponent > exactPowers) return false;
    const float exactMantissa = static_cast<float>(mantissa);
    const float power = floatPowersOfTen[exponent < 0 ? -exponent : exponent];
    value = exponent < 0 ? exactMantissa / power : exactMantissa * power;
    return true;
#else
    return false;
#endif
}

// Texts read here hold digits, "e" and a sign only, so no locale changes
// how they are read.
bool readsBackAs(const Candidate& c, float v) {
    float quick = 0;
    if (quickNearest(c.mantissa, c.exponent, quick)) return quick == v;
    char text[48];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(c.mantissa), c.exponent);
    return std::strtof(text, nullptr) == v;
}

// Below 2^24 a whole float is one of consecutive integers no more than 1
// apart, so its own digits are the shortest that read back; most amounts
// of the game are whole.
bool isSmallWhole(float v) { return v < 16777216.0f && v == std::trunc(v); }

// printf's nearest decimal of `digits` significant digits to v >= 0.
Candidate nearestOfLength(float v, int digits) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(v));
    Candidate c;
    const char* p = text;
    // Skip the decimal point whatever the locale writes for it.
    for (; *p != '\0' && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') c.mantissa = c.mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    c.exponent = static_cast<int>(std::strtol(p + 1, nullptr, 10)) - (digits - 1);
    return c;
}

// The nearest candidate, or else one of its neighbours in the last digit,
// that reads back as v. Next to a power of two the gap below v is half the
// gap above, so the nearest one may miss while its neighbour above still
// reads back.
bool findNear(float v, const Candidate& nearest, Candidate& found) {
    for (const std::uint64_t mantissa : {nearest.mantissa, nearest.mantissa + 1, nearest.mantissa - 1}) {
        const Candidate c{mantissa, nearest.exponent};
        if (mantissa != 0 && readsBackAs(c, v)) {
            found = c;
            return true;
        }
    }
    return false;
}

bool findOfLength(float v, int digits, Candidate& found) { return findNear(v, nearestOfLength(v, digits), found); }

// A float below 2^24 that is not whole reads back from no whole number, so
// its shortest digits are those with the fewest decimals. v x 10^k is exact
// in a double, so the nearest k-decimal is found without printf; amounts
// of the game have few decimals.
bool findFewDecimals(float v, Candidate& found) {
    for (int decimals = 1; decimals <= exactPowers; ++decimals) {
        const double scaled = static_cast<double>(v) * doublePowersOfTen[decimals];
        if (scaled >= static_cast<double>(exactFloatLimit)) return false;
        const Candidate nearest{static_cast<std::uint64_t>(std::nearbyint(scaled)), -decimals};
        if (nearest.mantissa > 0 && findNear(v, nearest, found)) return true;
    }
    return false;
}

// Nine digits always read back; if some length does, every longer one does
// too, so the shortest is found by halving the range of lengths.
Candidate searchLengths(float v) {
    Candidate best;
    int low = 1;
    int high = 9;
    bool found = false;
    while (low < high) {
        const int middle = (low + high) / 2;
        Candidate c;
        if (findOfLength(v, middle, c)) {
            best = c;
            found = true;
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    if (!found) findOfLength(v, 9, best);
    return best;
}

}  // namespace

std::string shortestScientific(float v) {
    const std::string sign = std::signbit(v) ? "-" : "";
    v = std::fabs(v);
    if (v == 0.0f) return sign + "0e+00";

    Candidate best;
    if (isSmallWhole(v)) {
        best.mantissa = static_cast<std::uint64_t>(v);
    } else if (v >= static_cast<float>(exactFloatLimit) || !findFewDecimals(v, best)) {
        best = searchLengths(v);
    }

    std::string digits = std::to_string(best.mantissa);
    int exponent = best.exponent + static_cast<int>(digits.size()) - 1;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string text = sign + digits[0];
    if (digits.size() > 1) text += "." + digits.substr(1);
    const std::string exponentDigits = std::to_string(std::abs(exponent));
    text += exponent < 0 ? "e-" : "e+";
    if (exponentDigits.size() < 2) text += "0";
    return text + exponentDigits;
}

float nearestFloat(const std::string& digits, long long exponent) {
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    if (digits.size() - first <= 8) {
        std::uint64_t mantissa = 0;
        for (std::size_t i = first; i < digits.size(); ++i)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(digits[i] - '0');
        float quick = 0;
        if (quickNearest(mantissa, exponent, quick)) return quick;
    }
    const std::string text = digits + "e" + std::to_string(exponent);
    return std::strtof(text.c_str(), nullptr);
}

}  // namespace hoofbeat
