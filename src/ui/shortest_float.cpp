#include "ui/shortest_float.h"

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

// Texts built here hold digits, "e" and a sign only, so no locale changes
// how they are written or read.
bool readsBackAs(const Candidate& c, float v) { return nearestFloat(std::to_string(c.mantissa), c.exponent) == v; }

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

// The decimal of `digits` digits nearest to v that reads back as v, if any.
// Next to a power of two the gap below v is half the gap above, so the
// nearest one may miss while its neighbour above still reads back.
bool findOfLength(float v, int digits, Candidate& found) {
    const Candidate nearest = nearestOfLength(v, digits);
    if (readsBackAs(nearest, v)) {
        found = nearest;
        return true;
    }
    for (const std::uint64_t mantissa : {nearest.mantissa + 1, nearest.mantissa - 1}) {
        const Candidate neighbour{mantissa, nearest.exponent};
        if (mantissa != 0 && readsBackAs(neighbour, v)) {
            found = neighbour;
            return true;
        }
    }
    return false;
}

}  // namespace

std::string shortestScientific(float v) {
    const std::string sign = std::signbit(v) ? "-" : "";
    v = std::fabs(v);
    if (v == 0.0f) return sign + "0e+00";

    // Nine digits always read back; if some length does, every longer one
    // does too, so the shortest is found by halving the range.
    Candidate best;
    findOfLength(v, 9, best);
    int low = 1;
    int high = 9;
    while (low < high) {
        const int middle = (low + high) / 2;
        Candidate c;
        if (findOfLength(v, middle, c)) {
            best = c;
            high = middle;
        } else {
            low = middle + 1;
        }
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
    const std::string text = digits + "e" + std::to_string(exponent);
    return std::strtof(text.c_str(), nullptr);
}

}  // namespace hoofbeat
