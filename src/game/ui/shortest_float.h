#pragma once

#include <string>

namespace hoofbeat {

// The shortest text that reads back as exactly v, nearest to v among the
// shortest, in the form "d.ddde+XX" ("-0e+00", "1.5525e+01", "1e-45"): the
// text std::to_chars gives in scientific form, made without it, for finite v.
std::string shortestScientific(float v);

// The float nearest to digits x 10^exponent, halfway cases to even; beyond
// the range of a float inf, below it 0. digits holds decimal digits only.
float nearestFloat(const std::string& digits, long long exponent);

}  // namespace hoofbeat
