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

// The same for every draw of `draws`. A long run is counted in a table of all 256 byte values,
// so that no number is tested, and numbers 0..42 are then added to `counts`; a short one does
// not pay for clearing the table.
inline void CountNumbers(std::span<const DrawRecord> draws, NumberCounts& counts) {
  constexpr std::size_t kShortRun = 32;
  if (draws.size() < kShortRun) {
    for (const DrawRecord& draw : draws) CountNumbers(draw, counts);
    return;
  }
  std::array<int, 256> byValue{};
  for (const DrawRecord& draw : draws) {
    for (const auto v : draw) ++byValue[v];
  }
  for (std::size_t v = 0; v < counts.size(); ++v) counts[v] += byValue[v];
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
