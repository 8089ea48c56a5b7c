// The game writes and reads floats without floating-point std::to_chars and
// std::from_chars, which some standard libraries lack; here the portable
// forms are held to those over a wide sweep of floats.
#include "game/ui/shortest_float.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "game/ui/numbers.h"

namespace hoofbeat {
namespace {

float floatOfBits(std::uint32_t bits) {
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Every 2^14-th bit pattern, every exponent with the mantissas at its ends
// and middle, runs of consecutive floats, seeded random patterns, sums of
// cents, whole numbers and the edges of the range; each finite one with
// both signs.
std::vector<float> sweep() {
    std::vector<std::uint32_t> patterns;
    for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 31); bits += std::uint64_t{1} << 14) {
        patterns.push_back(static_cast<std::uint32_t>(bits));
    }
    for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
        for (std::uint32_t mantissa : {0x0u, 0x1u, 0x2u, 0x3u, 0x400000u, 0x7ffffdu, 0x7ffffeu, 0x7fffffu}) {
            patterns.push_back(exponent << 23 | mantissa);
        }
    }
    // Runs of consecutive floats at the start and end of some binades, where
    // the nearest decimals of a length can tie or fall either side.
    for (std::uint32_t exponent : {100u, 124u, 127u, 130u, 137u, 144u, 147u, 148u, 149u, 150u, 151u}) {
        for (std::uint32_t mantissa = 0; mantissa < 3000; ++mantissa) {
            patterns.push_back(exponent << 23 | mantissa);
            patterns.push_back(exponent << 23 | (0x7fffffu - mantissa));
        }
    }
    std::mt19937 random(20261224);
    for (int i = 0; i < 100000; ++i) patterns.push_back(static_cast<std::uint32_t>(random()) & 0x7fffffffu);

    std::vector<float> values;
    for (std::uint32_t bits : patterns) values.push_back(floatOfBits(bits));
    for (int cents = 0; cents <= 200000; ++cents) values.push_back(static_cast<float>(cents) / 100.0f);
    // Whole numbers take a short way up to 2^24; just beyond it they do not.
    for (int whole = 0; whole <= (1 << 24) + 64; whole += whole < 100000 ? 1 : 997) {
        values.push_back(static_cast<float>(whole));
    }
    for (int whole = (1 << 24) - 64; whole <= (1 << 24) + 64; ++whole) values.push_back(static_cast<float>(whole));
    for (float v : {std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                    std::numeric_limits<float>::denorm_min(), 1e33f, 16777216.0f, 16777217.0f, 0.1f, 1e-7f}) {
        values.push_back(v);
    }
    std::vector<float> signedValues;
    for (float v : values) {
        if (!std::isfinite(v)) continue;
        signedValues.push_back(v);
        signedValues.push_back(-v);
    }
    return signedValues;
}

std::string toCharsScientific(float v) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific);
    return std::string(buffer, written.ptr);
}

// Counts the texts where the portable form differs and keeps the first few.
struct Mismatches {
    int count = 0;
    std::string examples;
    void add(const std::string& what) {
        if (++count <= 5) examples += what + "\n";
    }
};

TEST(ShortestFloat, GivesTheDigitsOfToCharsOverTheSweep) {
    Mismatches mismatches;
    for (float v : sweep()) {
        const std::string expected = toCharsScientific(v);
        const std::string actual = shortestScientific(v);
        if (actual != expected) mismatches.add(expected + " written as " + actual);
    }
    EXPECT_EQ(mismatches.count, 0) << mismatches.examples;
}

// Texts that read as v, as floats nearby and as exact halfway points
// between v and the next float up, where the reading must round to even.
std::vector<std::string> textsAround(float v) {
    std::vector<std::string> texts{toCharsScientific(v)};
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%.8e", static_cast<double>(v));
    texts.emplace_back(buffer);
    const float next = std::nextafter(v, std::copysign(std::numeric_limits<float>::infinity(), v));
    if (std::isfinite(next)) {
        // A float halfway point has at most 25 significant bits: exact in a
        // double, and exact in decimal with enough places.
        const double halfway = (static_cast<double>(v) + static_cast<double>(next)) / 2;
        // 120 significant digits hold every one exactly (113 at most are needed).
        std::snprintf(buffer, sizeof buffer, "%.119e", halfway);
        std::string exact = buffer;
        const std::size_t e = exact.find('e');
        std::string mantissa = exact.substr(0, e);
        EXPECT_EQ(mantissa.back(), '0') << exact << " may not be exact";
        while (mantissa.back() == '0') mantissa.pop_back();
        texts.push_back(mantissa + exact.substr(e));
        texts.push_back(mantissa + "000001" + exact.substr(e));
    }
    return texts;
}

TEST(ShortestFloat, ReadNumberReadsAsFromCharsOverTheSweep) {
    Mismatches mismatches;
    for (float v : sweep()) {
        for (const std::string& text : textsAround(v)) {
            float expected = 0;
            const auto parsed = std::from_chars(text.data(), text.data() + text.size(), expected);
            ASSERT_EQ(parsed.ptr, text.data() + text.size()) << text;
            // from_chars calls a text that rounds to zero out of range; the
            // game has always read it as 0.
            if (parsed.ec == std::errc::result_out_of_range && std::fabs(v) < std::numeric_limits<float>::min()) {
                expected = 0.0f;
            } else {
                ASSERT_EQ(parsed.ec, std::errc()) << text;
            }
            // readNumber gives no negative zero.
            if (expected == 0.0f) expected = 0.0f;
            const float actual = readNumber(text);
            if (std::memcmp(&actual, &expected, sizeof actual) != 0) {
                mismatches.add(text + " read as " + toCharsScientific(actual) + ", not " + toCharsScientific(expected));
            }
        }
    }
    EXPECT_EQ(mismatches.count, 0) << mismatches.examples;
}

TEST(ShortestFloat, NearestFloatSaturatesBeyondTheRange) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* digits;
        long long exponent;
        float expected;
    };
    const Case cases[] = {
        {"34028235", 31, std::numeric_limits<float>::max()},
        {"340282356", 30, std::numeric_limits<float>::max()},
        {"3402824", 32, inf},
        {"1", 1000000000, inf},
        {"14", -46, std::numeric_limits<float>::denorm_min()},
        {"7", -46, 0.0f},  // just under half the smallest float
        {"71", -47, std::numeric_limits<float>::denorm_min()},
        {"1", -1000000000, 0.0f},
        {"000000000000000000000000000000000000000000000000000025", -1, 2.5f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nearestFloat(c.digits, c.exponent), c.expected) << c.digits << "e" << c.exponent;
    }
}

}  // namespace
}  // namespace hoofbeat
