// Texts of numbers as the charts print them: fixed decimals, fields filled with spaces, and a
// fixed character count per drawn text.
#pragma once

#include <string>
#include <string_view>

namespace tessaril {

// `value` with exactly `decimals` places (0 or more), rounded half away from zero on the exact
// decimal expansion of the double; a leading 0 below 1; a minus sign on every negative value, also
// one that rounds to zero (-0.001 with two places gives "-0.00"). Infinity and NaN give "?".
std::string FixedDecimals(double value, int decimals);

// The text preceded by spaces up to `width` characters; a longer text is kept whole.
std::string FillLeft(std::string_view text, int width);

// Exactly `count` characters: a longer text is cut at the right, a shorter one padded with
// spaces, so that a drawn field always covers the same cells.
std::string CutTo(std::string_view text, int count);

// FixedDecimals filled to `width`: the usual right-aligned decimal field.
std::string DecimalField(double value, int decimals, int width);

}  // namespace tessaril
