/*
 * Pins down the exact text that floats are formatted to, and the numbers and strings taken back
 * out of text. Most tests walk a table of cases through one function and print the failing input
 * beside the mismatch. Comparisons are exact: blanks, signs and the last bit of a float all count.
 * The tests share no state, and a failed row does not stop the rows after it.
 */
#include "game/ui/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace hoofbeat {
namespace {

// The value is a float, so a literal is already rounded to single precision before the formatter
// sees it.
struct FormatCase {
    float value;
    const char* expected;
};

// A blank or minus leads, a blank trails, and no zero stands before the point. Plain form holds
// while seven digits are enough: 1e-7 fits as .0000001, but 0.01234567 would need eight decimals
// and so takes an exponent, as 1e7 does with its eight digits.
TEST(NumericForm, WritesSinglesAsBasicPrintDoes) {
    const FormatCase cases[] = {
        {3.0f, " 3 "},
        {-3.0f, "-3 "},
        {0.0f, " 0 "},
        {-0.0f, " 0 "},
        {10.0f, " 10 "},
        {2.5f, " 2.5 "},
        {0.5f, " .5 "},
        {-0.5f, "-.5 "},
        {0.1f, " .1 "},
        {15.525f, " 15.525 "},
        {123.456f, " 123.456 "},
        {1.0f / 3.0f, " .3333333 "},
        {2.0f / 3.0f, " .6666667 "},
        {1234567.0f, " 1234567 "},
        {1e7f, " 1E+07 "},
        {12345678.0f, " 1.234568E+07 "},
        {16777216.0f, " 1.677722E+07 "},
        {-12345678.0f, "-1.234568E+07 "},
        {3.4e38f, " 3.4E+38 "},
        {1e-7f, " .0000001 "},
        {1e-8f, " 1E-08 "},
        {1.5e-8f, " 1.5E-08 "},
        {0.01234567f, " 1.234567E-02 "},
        {0.99999994f, " .9999999 "},  // the eighth digit, 4, is dropped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numericForm(c.value), c.expected) << "value " << c.value;
    }
}

// The sign column stays, so a positive number still starts with a blank.
TEST(NumericForm, TextFormDropsOnlyTheTrailingBlank) {
    const FormatCase cases[] = {{3.0f, " 3"}, {-3.0f, "-3"}, {2.5f, " 2.5"}, {1e7f, " 1E+07"}};
    for (const auto& c : cases) {
        EXPECT_EQ(numericText(c.value), c.expected) << "value " << c.value;
    }
}

TEST(NumericForm, NonFiniteValuesStillGiveText) {
    EXPECT_EQ(numericForm(std::numeric_limits<float>::infinity()), " inf ");
    EXPECT_EQ(numericForm(-std::numeric_limits<float>::infinity()), "-inf ");
    EXPECT_EQ(numericText(std::numeric_limits<float>::quiet_NaN()), " nan");
}

TEST(MoneyFormat, RoundsTheDecimalTheFloatStandsFor) {
    // Doubling is exact, so this float lies just below 31.05, as 15.525f does below 15.525.
    // Rounding the binary value would give 15.52; the expected 15.53 needs the short decimal to be
    // rounded instead.
    const float doubled = 15.525f + 15.525f;
    const FormatCase cases[] = {
        {0.5f, "      $0.50"},       {2.4f, "      $2.40"},
        {10.8f, "     $10.80"},      {-5.4f, "     $-5.40"},
        {0.0f, "      $0.00"},       {15.525f, "     $15.53"},  // the float lies just below 15.525
        {-15.525f, "    $-15.53"},                              // half away from zero
        {doubled, "     $31.05"},    {0.005f, "      $0.01"},
        {0.004f, "      $0.00"},     {-0.004f, "      $0.00"},  // rounds to zero: no minus sign
        {1234.5678f, "   $1234.57"}, {999.999f, "   $1000.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(moneyFormat(c.value), c.expected) << "value " << c.value;
    }
}

// A number too wide is written in full behind a percent sign, never cut. The 1e20f row also shows
// zeros after the short decimal's digits, not the float's exact binary expansion.
TEST(MoneyFormat, OverflowsPastSevenPlacesBeforeThePoint) {
    const FormatCase cases[] = {
        {9999999.0f, "$9999999.00"},                                  // seven digits fill the field
        {10000000.0f, "%$10000000.00"},                               // eight do not
        {12345678.0f, "%$12345678.00"}, {-999999.0f, "$-999999.00"},  // the minus takes one of the seven places
        {-1000000.0f, "%$-1000000.00"}, {1e20f, "%$100000000000000000000.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(moneyFormat(c.value), c.expected) << "value " << c.value;
    }
    EXPECT_EQ(moneyFormat(std::numeric_limits<float>::infinity()), "%$inf");
}

// Rounding comes before the width check: 99.5 becomes 100 and overflows. Halves go away from zero,
// so 2.5 gives 3, and a minus uses one of the two places.
TEST(TwoDigitFormat, RightAlignsAndMarksOverflow) {
    const FormatCase cases[] = {
        {3.0f, " 3"}, {11.0f, "11"}, {50.0f, "50"}, {100.0f, "%100"}, {0.0f, " 0"},
        {2.5f, " 3"}, {0.4f, " 0"},  {-5.0f, "-5"}, {-10.0f, "%-10"}, {99.5f, "%100"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(twoDigitFormat(c.value), c.expected) << "value " << c.value;
    }
}

struct ReadCase {
    const char* text;
    float expected;
};

// An exponent without digits is left out, so "2e+" reads as 2, and text with no leading number
// gives 0. 16777217 lies halfway between two floats and goes to the even one.
TEST(ReadNumber, TakesTheLongestLeadingNumber) {
    const ReadCase cases[] = {
        {"7 abc", 7.0f},   {"5x", 5.0f},      {".5", 0.5f},
        {"2.50", 2.5f},    {"-3", -3.0f},     {"+4", 4.0f},
        {"  12", 12.0f},   {"\t8", 8.0f},     {"1e3", 1000.0f},
        {"1.5D2", 150.0f}, {"2E-1", 0.2f},    {"2e", 2.0f},
        {"2e+", 2.0f},     {"-.25", -0.25f},  {"1 2", 1.0f},
        {"3.", 3.0f},      {"0.1", 0.1f},     {"12,5", 12.0f},
        {"abc", 0.0f},     {"", 0.0f},        {"-", 0.0f},
        {".", 0.0f},       {"+.", 0.0f},      {"e5", 0.0f},
        {"1e-50", 0.0f},   {"0e99999", 0.0f}, {"16777217", 16777216.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readNumber(c.text), c.expected) << "text \"" << c.text << "\"";
    }
}

TEST(ReadNumber, RoundsTheDecimalOnceToFloat) {
    // Just above halfway between 1 and the next float: going through double
    // first would land on the halfway point and round down to 1.
    EXPECT_EQ(readNumber("1.0000000596046447753906250000000001"), std::nextafter(1.0f, 2.0f));
    // Slightly above the largest float, yet nearer to it than to overflow, so it must not become
    // infinity.
    EXPECT_EQ(readNumber("3.4028235e38"), std::numeric_limits<float>::max());
}

TEST(ReadNumber, GivesInfinityBeyondFloatRange) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(readNumber("1e39"), inf);
    EXPECT_EQ(readNumber("-1e39"), -inf);
    // The exponent itself is too big for a 64-bit integer, so it must not wrap round while being
    // read.
    EXPECT_EQ(readNumber("1e99999999999999999999"), inf);
    // Neither part decides alone: 0.001 times 1e42 is 1e39, past the float range.
    EXPECT_EQ(readNumber("0.001e42"), inf);
    EXPECT_EQ(readNumber(std::string(400, '9')), inf);
    EXPECT_EQ(readNumber("1e-99999999999999999999"), 0.0f);
    EXPECT_EQ(readNumber("0." + std::string(400, '0') + "1"), 0.0f);
}

struct TextCase {
    const char* line;
    const char* expected;
};

// A quote counts only as the first character after leading blanks; there it protects commas, and
// without a closing quote the text runs to the end of the line. Unquoted text keeps its trailing
// blanks.
TEST(TakeLineText, StopsAtCommaOrClosingQuote) {
    const TextCase cases[] = {
        {"  smith, john", "smith"},
        {"\"a,b\" c", "a,b"},
        {"  \"quoted\", more", "quoted"},
        {"\"never closed, at all", "never closed, at all"},
        {"jones  ", "jones  "},
        {"  mary ann ,x", "mary ann "},
        {"a\"b,c", "a\"b"},
        {",first", ""},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(takeLineText(c.line), c.expected) << "line \"" << c.line << "\"";
    }
}

}  // namespace
}  // namespace hoofbeat
