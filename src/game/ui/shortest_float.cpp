#include "game/ui/shortest_float.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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

// A whole number of any size, in 32-bit limbs from the lowest.
using Big = std::vector<std::uint32_t>;

void multiplyAdd(Big& n, std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : n) {
        carry += std::uint64_t{limb} * factor;
        limb = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    if (carry != 0) n.push_back(static_cast<std::uint32_t>(carry));
}

void multiplyByPowerOfTen(Big& n, long long power) {
    for (; power >= 9; power -= 9) multiplyAdd(n, 1000000000u, 0);
    for (; power > 0; --power) multiplyAdd(n, 10, 0);
}

void shiftLeft(Big& n, long long bits) {
    n.insert(n.begin(), static_cast<std::size_t>(bits / 32), 0);
    const int within = static_cast<int>(bits % 32);
    if (within == 0) return;
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : n) {
        const std::uint32_t next = limb >> (32 - within);
        limb = limb << within | carry;
        carry = next;
    }
    if (carry != 0) n.push_back(carry);
}

void trim(Big& n) {
    while (!n.empty() && n.back() == 0) n.pop_back();
}

long long bitLength(const Big& n) {
    return n.empty() ? 0 : static_cast<long long>(n.size() - 1) * 32 + std::bit_width(n.back());
}

int compare(const Big& a, const Big& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// a -= b, for a >= b.
void subtract(Big& a, const Big& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t difference = std::int64_t{a[i]} - borrow - (i < b.size() ? std::int64_t{b[i]} : 0);
        borrow = difference < 0 ? 1 : 0;
        a[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    trim(a);
}

// Above this a decimal is beyond every float; at or below the other below
// half the smallest one: decimals of n significant digits x 10^e lie
// between 10^(n+e-1) and 10^(n+e).
constexpr long long beyondRange = 39;
constexpr long long belowRange = -46;
constexpr int floatBits = 24;
constexpr int lowestExponent = -126;
constexpr int highestExponent = 127;

// The float nearest to digits x 10^exponent, halfway to even, read exactly
// in whole numbers: the C library's strtof rounds some small numbers wrongly.
float exactNearest(std::string_view digits, long long exponent) {
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    while (!digits.empty() && digits.back() == '0') {
        digits.remove_suffix(1);
        ++exponent;
    }
    if (digits.empty()) return 0.0f;
    const auto length = static_cast<long long>(digits.size());
    if (exponent > beyondRange - length) return HUGE_VALF;
    if (exponent <= belowRange - length) return 0.0f;

    // The value is numerator / denominator.
    Big numerator;
    for (char digit : digits) multiplyAdd(numerator, 10, static_cast<std::uint32_t>(digit - '0'));
    Big denominator{1};
    if (exponent >= 0) {
        multiplyByPowerOfTen(numerator, exponent);
    } else {
        multiplyByPowerOfTen(denominator, -exponent);
    }
    // 2^binary <= value < 2^(binary + 1).
    long long binary = bitLength(numerator) - bitLength(denominator);
    Big scaled = denominator;
    if (binary >= 0) {
        shiftLeft(scaled, binary);
        if (compare(numerator, scaled) < 0) --binary;
    } else {
        Big raised = numerator;
        shiftLeft(raised, -binary);
        if (compare(raised, denominator) < 0) --binary;
    }
    // The float's 24 bits: quotient = value x 2^shift, below 2^24.
    const long long floatExponent = std::max<long long>(binary, lowestExponent);
    const long long shift = floatBits - 1 - floatExponent;
    Big remainder = numerator;
    Big divisor = denominator;
    if (shift >= 0) {
        shiftLeft(remainder, shift);
    } else {
        shiftLeft(divisor, -shift);
    }
    std::uint32_t quotient = 0;
    for (int bit = floatBits - 1; bit >= 0; --bit) {
        Big part = divisor;
        shiftLeft(part, bit);
        if (compare(remainder, part) >= 0) {
            subtract(remainder, part);
            quotient |= std::uint32_t{1} << bit;
        }
    }
    shiftLeft(remainder, 1);
    const int half = compare(remainder, divisor);
    if (half > 0 || (half == 0 && (quotient & 1u) != 0)) ++quotient;
    long long biased = floatExponent;
    if (quotient == std::uint32_t{1} << floatBits) {
        quotient >>= 1;
        ++biased;
    }
    if (biased > highestExponent) return HUGE_VALF;
    // Below 2^23 the quotient is a subnormal's bits as they stand.
    constexpr std::uint32_t hiddenBit = std::uint32_t{1} << (floatBits - 1);
    const std::uint32_t bits =
        quotient < hiddenBit ? quotient
                             : static_cast<std::uint32_t>(biased + highestExponent) << 23 | (quotient - hiddenBit);
    // memcpy rather than std::bit_cast, which the browser build's library lacks.
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool readsBackAs(const Candidate& c, float v) {
    float quick = 0;
    if (quickNearest(c.mantissa, c.exponent, quick)) return quick == v;
    return exactNearest(std::to_string(c.mantissa), c.exponent) == v;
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
    return exactNearest(digits, exponent);
}

}  // namespace hoofbeat
