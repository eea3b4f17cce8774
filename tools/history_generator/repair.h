// Second stage of the generation: fills every open place of the grid with fair random numbers,
// then repairs what the random fill leaves wrong (the spread of the whole-archive counts, the
// 'OVERDUE' floor, 1's other companions, repeated draws) by local search over open places only.
#pragma once

#include "draw_grid.h"
#include "random_source.h"

namespace tessaril::historygen {

// Completes every non-binding draw to six numbers, none repeating another draw. False when a draw
// cannot be completed.
bool fillOpenPlaces(DrawGrid& grid, RandomSource& random);

// Swaps numbers in open places, keeping only changes that bring the figures closer, until all
// hold. False when the search gives up.
bool repairFigures(DrawGrid& grid, RandomSource& random);

}  // namespace tessaril::historygen
