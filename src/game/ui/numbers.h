#pragma once

#include <string>
#include <string_view>

namespace hoofbeat {

// A number printed without a format: a leading blank (or the minus sign),
// the digits, a trailing blank: " 3 ", "-3 ", " 2.5 ", " .5 ", " 1E+07 ".
std::string numericForm(float v);

// The same number joined to other text: no trailing blank (" 3", "-3").
std::string numericText(float v);

// The money format "$$######.##": 11 columns, right-aligned, the dollar sign
// just before the first digit or the minus sign. Too wide: "%" in front.
std::string moneyFormat(float v);

// The format "##": rounded, right-aligned in 2 columns; too wide: "%" in front.
std::string twoDigitFormat(float v);

// The number at the start of a typed line, after leading blanks: sign,
// digits, point, digits, exponent (E or D). 0 when the line does not start
// with a number; +-inf when the number is beyond the range of a float.
float readNumber(std::string_view text);

// The text of a typed line: from the first non-blank character up to the
// first comma, or, when it opens with a double quote, up to the closing
// quote without the quotes. Trailing blanks are kept.
std::string takeLineText(std::string_view line);

}  // namespace hoofbeat
