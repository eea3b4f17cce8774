// First stage of the generation: settles the draws of the numbers whose figures are fixed
// (1, 41, 14, then 8, 16 and 42, then 1's four favourite companions) before anything else is
// filled in. Each step returns false when its random choice cannot be completed; the caller then
// starts over with the random source where it stands.
#pragma once

#include "draw_grid.h"
#include "random_source.h"

namespace tessaril::historygen {

bool placeNumberOne(DrawGrid& grid, RandomSource& random);
bool placeNumberFortyOne(DrawGrid& grid, RandomSource& random);
bool placeNumberFourteen(DrawGrid& grid, RandomSource& random);
bool placeOverdueNumbers(DrawGrid& grid, RandomSource& random);
bool placeOnesCompanions(DrawGrid& grid, RandomSource& random);

// The score 3c1 + 12c2 + 36c3 + 96c4 + 260c5 of `number` over the draws as they stand.
int overdueOf(const DrawGrid& grid, int number);
// How many of the latest 208 draws hold both 1 and `number`.
int companionsOfOne(const DrawGrid& grid, int number);

}  // namespace tessaril::historygen
