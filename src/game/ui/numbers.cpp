/*
 * Turns floats into the text shown on screen and typed text back into floats. For output,
 * shortestDecimal yields decimal digits and a point position, roundAt rounds those digits, and the
 * format functions lay them out; infinities and NaN are turned into text before that path.
 * readNumber goes the other way, collecting digits and an exponent and leaving the conversion to
 * nearestFloat.
 */
#include "game/ui/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "game/ui/shortest_float.h"

namespace hoofbeat {
namespace {

constexpr int significantDigits = 7;
constexpr std::size_t moneyWidth = 11;
constexpr std::size_t moneyPlacesBeforePoint = 7;
constexpr std::size_t twoDigitWidth = 2;
// Exponents are read with saturation; any value this far out is 0 or inf.
constexpr long long exponentLimit = 1'000'000'000;

// A decimal number 0.d1d2d3... x 10^pointPos, digits without leading or
// trailing zeros; no digits stands for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    // 15.525 is held as digits 15525 with pointPos 2, and 0.05 as digit 5 with pointPos -1.
    int pointPos = 0;
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

void stripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
}

// The decimal a float stands for: its shortest round-trip form, so that a
// stored 15.525f is 15.525 and not the binary value just below it.
Decimal shortestDecimal(float v) {
    Decimal d;
    // Negative zero ends here too and loses its sign, as negative is left false.
    if (v == 0.0f) {
        return d;
    }
    const std::string text = shortestScientific(v);
    std::size_t i = 0;
    if (text[i] == '-') {
        d.negative = true;
        ++i;
    }
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (isDigit(text[i])) {
            d.digits.push_back(text[i]);
        }
    }
    // The exponent is written as "e+01" or "e-07"; from_chars takes no '+'.
    const std::size_t exponentStart = text[i + 1] == '+' ? i + 2 : i + 1;
    int exponent = 0;
    std::from_chars(text.data() + exponentStart, text.data() + text.size(), exponent);
    // Scientific form has one digit before the point and Decimal has none, so 1.5525e+01 becomes
    // 0.15525 x 10^2.
    d.pointPos = exponent + 1;
    stripTrailingZeros(d);
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the
// decimal digits themselves.
Decimal roundAt(Decimal d, int keep) {
    // The value lies too far below the last kept place to round up: 0.0004 in moneyFormat has
    // pointPos -3, so keep is -1 and the result is zero. A keep of 0 can still round up, as 0.005
    // does to 0.01.
    if (keep < 0) {
        d.digits.clear();
        return d;
    }
    const auto kept = static_cast<std::size_t>(keep);
    if (kept >= d.digits.size()) {
        return d;
    }
    const bool roundUp = d.digits[kept] >= '5';
    d.digits.resize(kept);
    if (roundUp) {
        // Carries through trailing nines. 9.996 kept to 3 digits turns 999 into 000, gains a
        // leading 1 and moves the point, giving 10.
        std::size_t i = kept;
        while (i > 0 && d.digits[i - 1] == '9') {
            d.digits[i - 1] = '0';
            --i;
        }
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        } else {
            ++d.digits[i - 1];
        }
    }
    // Restores the rule that digits carry no trailing zeros, on which the digit count in
    // unsignedBasicText depends.
    stripTrailingZeros(d);
    return d;
}

// A value rounded away to nothing loses its minus sign, so -0.004 prints as $0.00.
bool isNegative(const Decimal& d) { return d.negative && !d.digits.empty(); }

// Places outside the stored digits read as 0. This fills in the end of 1200, stored as 12 with
// pointPos 4, and the first decimal of 0.05, whose index is -1.
char digitAt(const Decimal& d, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= d.digits.size()) {
        return '0';
    }
    return d.digits[static_cast<std::size_t>(index)];
}

std::string integerDigits(const Decimal& d) {
    if (d.digits.empty() || d.pointPos <= 0) {
        return "0";
    }
    std::string out;
    for (int i = 0; i < d.pointPos; ++i) {
        out.push_back(digitAt(d, i));
    }
    return out;
}

std::string fractionDigits(const Decimal& d, int count) {
    std::string out;
    for (int k = 0; k < count; ++k) {
        out.push_back(digitAt(d, d.pointPos + k));
    }
    return out;
}

std::string padLeft(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.insert(0, width - text.size(), ' ');
    }
    return text;
}

std::string nonFiniteText(float v) {
    if (std::isnan(v)) {
        return "nan";
    }
    return v < 0 ? "-inf" : "inf";
}

// Digits as BASIC prints a single: fixed point without a 0 before the point
// while at most 7 digit places are needed, otherwise "d.dddE+xx".
std::string unsignedBasicText(const Decimal& d) {
    const auto count = static_cast<int>(d.digits.size());
    const int pointPos = d.pointPos;
    // Counts the places fixed point would need, including filler zeros. 0.0012345 needs 5 + 2 = 7
    // and stays fixed; 0.00012345 needs 8 and becomes 1.2345E-04.
    const int fixedPlaces = pointPos > 0 ? std::max(count, pointPos) : count - pointPos;
    if (fixedPlaces <= significantDigits) {
        if (pointPos >= count) {
            return d.digits + std::string(static_cast<std::size_t>(pointPos - count), '0');
        }
        if (pointPos > 0) {
            const auto split = static_cast<std::size_t>(pointPos);
            return d.digits.substr(0, split) + "." + d.digits.substr(split);
        }
        return "." + std::string(static_cast<std::size_t>(-pointPos), '0') + d.digits;
    }
    // Needs at least one digit; numericForm returns " 0 " for zero before it gets here.
    std::string out(1, d.digits[0]);
    if (count > 1) {
        out += "." + d.digits.substr(1);
    }
    const int exponent = pointPos - 1;
    const std::string exponentDigits = std::to_string(std::abs(exponent));
    out += exponent < 0 ? "E-" : "E+";
    if (exponentDigits.size() < 2) {
        out += "0";
    }
    return out + exponentDigits;
}

std::size_t skipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    return i;
}

std::size_t skipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    return i;
}

}  // namespace

std::string numericForm(float v) {
    if (!std::isfinite(v)) {
        const std::string text = nonFiniteText(v);
        return (text[0] == '-' ? "" : " ") + text + " ";
    }
    // The shortest form of a float can run to nine digits, so it is cut to seven for printing.
    const Decimal d = roundAt(shortestDecimal(v), significantDigits);
    if (d.digits.empty()) {
        return " 0 ";
    }
    return (isNegative(d) ? "-" : " ") + unsignedBasicText(d) + " ";
}

std::string numericText(float v) {
    std::string text = numericForm(v);
    text.pop_back();
    return text;
}

std::string moneyFormat(float v) {
    if (!std::isfinite(v)) {
        return "%$" + nonFiniteText(v);
    }
    const Decimal exact = shortestDecimal(v);
    // pointPos digits stand before the point, so two more keep the cents: 15.525 keeps 4 digits
    // and becomes 15.53.
    const Decimal d = roundAt(exact, exact.pointPos + 2);
    const bool negative = isNegative(d);
    const std::string whole = integerDigits(d);
    const std::string body = std::string("$") + (negative ? "-" : "") + whole + "." + fractionDigits(d, 2);
    // The minus sign uses one of the seven places, so 9999999 still fits but -9999999 gets the
    // "%".
    if (whole.size() + (negative ? 1 : 0) > moneyPlacesBeforePoint) {
        return "%" + body;
    }
    return padLeft(body, moneyWidth);
}

std::string twoDigitFormat(float v) {
    if (!std::isfinite(v)) {
        return "%" + nonFiniteText(v);
    }
    const Decimal exact = shortestDecimal(v);
    // Keeps only the whole part, rounded. The width is tested after rounding, so 99.5 becomes 100
    // and prints as "%100".
    const Decimal d = roundAt(exact, exact.pointPos);
    const std::string body = (isNegative(d) ? "-" : "") + integerDigits(d);
    if (body.size() > twoDigitWidth) {
        return "%" + body;
    }
    return padLeft(body, twoDigitWidth);
}

// Reads as far as the text makes sense as a number and ignores the rest: "12abc" gives 12 and
// "1D3" gives 1000.
float readNumber(std::string_view text) {
    std::size_t i = skipBlanks(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t intStart = i;
    i = skipDigits(text, i);
    const std::string_view intPart = text.substr(intStart, i - intStart);
    std::string_view fracPart;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fracStart = i + 1;
        i = skipDigits(text, fracStart);
        // The length of this part is later taken off the exponent: "2.5E1" is passed on as digits
        // 25 with exponent 1 - 1 = 0.
        fracPart = text.substr(fracStart, i - fracStart);
    }
    // One digit on either side of the point is enough, so ".5" and "5." count, while "." or "-"
    // alone reads as 0.
    if (intPart.empty() && fracPart.empty()) {
        return 0.0f;
    }
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        bool exponentNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            exponentNegative = text[j] == '-';
            ++j;
        }
        // An exponent letter without digits is not part of the number.
        for (; j < text.size() && isDigit(text[j]); ++j) {
            // Clamped at every digit, so a long row of exponent digits cannot overflow the
            // integer.
            exponent = std::min(exponent * 10 + (text[j] - '0'), exponentLimit);
        }
        if (exponentNegative) {
            exponent = -exponent;
        }
    }

    // The digits with the point taken out, which moves the exponent instead.
    const float value =
        nearestFloat(std::string(intPart) + std::string(fracPart), exponent - static_cast<long long>(fracPart.size()));
    // Keeps a typed "-0" from becoming negative zero.
    if (value == 0.0f) {
        return 0.0f;
    }
    return negative ? -value : value;
}

// A quoted text may contain commas: "A,B" in quotes yields A,B. If the closing quote or the comma
// is absent, find returns npos and the text runs to the end of the line.
std::string takeLineText(std::string_view line) {
    const std::size_t start = skipBlanks(line, 0);
    if (start < line.size() && line[start] == '"') {
        const std::string_view quoted = line.substr(start + 1);
        return std::string(quoted.substr(0, quoted.find('"')));
    }
    const std::string_view rest = line.substr(start);
    return std::string(rest.substr(0, rest.find(',')));
}

}  // namespace hoofbeat
