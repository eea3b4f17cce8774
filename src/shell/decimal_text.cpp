#include "shell/decimal_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace tessaril {

namespace {

// Enough places to hold the exact expansion of any finite double (at most 1074 fractional
// digits), so the rounding below sees the true digits rather than printf's own rounding.
constexpr int kExactPlaces = 1100;

// Places printed past the rounding digit: they settle the digits before them almost always.
constexpr int kGuardPlaces = 24;

// The magnitude printed with `places` fractional digits, as integer digits and fractional digits.
void printDigits(double magnitude, int places, std::string& integer, std::string& fraction) {
  std::vector<char> buffer(static_cast<std::size_t>(places) + 400);
  std::snprintf(buffer.data(), buffer.size(), "%.*f", places, magnitude);
  std::string text(buffer.data());
  const auto dot = text.find('.');
  integer = text.substr(0, dot);
  fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
}

// Adds one to the last digit of a string of decimal digits, carrying leftwards; returns whether
// a carry left the first digit.
bool incrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  return true;
}

}  // namespace

std::string FixedDecimals(double value, int decimals) {
  if (!std::isfinite(value)) return "?";
  decimals = std::max(decimals, 0);
  const bool negative = value < 0;
  std::string integer;
  std::string fraction;
  // printf rounds at its last place. A carry from that rounding reaches the digits up to the
  // rounding digit only through a run of nines, which then print as zeros: so when any guard
  // digit is non-zero the digits before them are the true ones, and only otherwise is the exact
  // expansion needed.
  const auto guard = static_cast<std::size_t>(decimals) + 1;
  printDigits(std::fabs(value), decimals + 1 + kGuardPlaces, integer, fraction);
  if (fraction.find_first_not_of('0', guard) == std::string::npos) {
    printDigits(std::fabs(value), kExactPlaces, integer, fraction);
  }
  fraction.resize(std::max<std::size_t>(fraction.size(), static_cast<std::size_t>(decimals) + 1),
                  '0');

  // Half away from zero: the magnitude rounds up exactly when the first dropped digit is 5 or more.
  const bool roundUp = fraction[static_cast<std::size_t>(decimals)] >= '5';
  std::string kept = integer + fraction.substr(0, static_cast<std::size_t>(decimals));
  if (roundUp && incrementDigits(kept)) kept.insert(kept.begin(), '1');

  const std::size_t integerDigits = kept.size() - static_cast<std::size_t>(decimals);
  std::string out = negative ? "-" : "";
  out += kept.substr(0, integerDigits);
  if (decimals > 0) {
    out += '.';
    out += kept.substr(integerDigits);
  }
  return out;
}

std::string FillLeft(std::string_view text, int width) {
  std::string out;
  if (static_cast<int>(text.size()) < width) {
    out.assign(static_cast<std::size_t>(width) - text.size(), ' ');
  }
  out += text;
  return out;
}

std::string CutTo(std::string_view text, int count) {
  std::string out(text.substr(0, static_cast<std::size_t>(std::max(count, 0))));
  out.resize(static_cast<std::size_t>(std::max(count, 0)), ' ');
  return out;
}

std::string DecimalField(double value, int decimals, int width) {
  return FillLeft(FixedDecimals(value, decimals), width);
}

}  // namespace tessaril
