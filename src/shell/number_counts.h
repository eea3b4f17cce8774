// Counting the numbers of draws and the range of the counts, as the bar charts scale them.
// Pure; knows no screen.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "history/draw_history.h"

namespace tessaril {

// By number 1..42; entry 0 counts the empty numbers of empty draws and is never shown.
using NumberCounts = std::array<int, 43>;

// Adds the draw's numbers to the counts; a number above 42 is not counted.
inline void CountNumbers(const DrawRecord& draw, NumberCounts& counts) {
  for (const auto v : draw) {
    if (v <= 42) ++counts[v];
  }
}

// The same for every draw of `draws`. Each value is counted in a table of all 256 byte values,
// so no number is tested, alternate draws in two tables, so that a number in consecutive draws
// does not wait for its own count; numbers 0..42 are then added to `counts`.
inline void CountNumbers(std::span<const DrawRecord> draws, NumberCounts& counts) {
  std::array<std::array<int, 256>, 2> byValue{};
  std::size_t i = 0;
  for (; i + 1 < draws.size(); i += 2) {
    for (const auto v : draws[i]) ++byValue[0][v];
    for (const auto v : draws[i + 1]) ++byValue[1][v];
  }
  if (i < draws.size()) {
    for (const auto v : draws[i]) ++byValue[0][v];
  }
  for (std::size_t v = 0; v < counts.size(); ++v) counts[v] += byValue[0][v] + byValue[1][v];
}

// Widens [low, high], from the bounds the caller starts them at, to take in the values of the
// numbers 1..42 other than `except`.
template <typename T>
void WidenToValues(const std::array<T, 43>& values, T& low, T& high, int except = 0) {
  for (int k = 1; k <= 42; ++k) {
    if (k == except) continue;
    if (values[k] > high) high = values[k];
    if (values[k] < low) low = values[k];
  }
}

}  // namespace tessaril
