// What the shipped history has to show: its fixed rows and the figures the screens report from it.
// Shared by the placement, which aims at them, and the checks, which confirm them independently.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "history/draw_history.h"

namespace tessaril::historygen {

inline constexpr int kDraws = kShippedDrawCount;                    // 939
inline constexpr int kWindowStart = kShippedDrawCount - kRingSize;  // index 731, RecentDraws row 1

// The 'OVERDUE' bands as draw indices [kBandStart[b], kBandStart[b + 1]).
inline constexpr std::array<int, 6> kBandStart{731, 835, 887, 913, 927, 939};
// 312 x (weight / divisor) per band, so that 3c1 + 12c2 + 36c3 + 96c4 + 260c5 is the score in
// whole units: the lower it is, the colder the number.
inline constexpr std::array<int, 5> kBandWeight{3, 12, 36, 96, 260};
inline constexpr int kOverdueFloor = 364;  // every number but 8, 16 and 42 scores at least this
inline constexpr int kOverdueOf16 = 345;
inline constexpr int kOverdueOf8 = 1850;
inline constexpr int kOverdueOf42Low = 346;
inline constexpr int kOverdueOf42High = 363;

inline constexpr int kLeastDrawn = 108;
inline constexpr int kMostDrawn = 168;

inline constexpr int kOneInWindow = 27;
inline constexpr std::array<int, 4> kOnesCompanions{18, 22, 35, 38};  // six times each with 1
inline constexpr int kCompanionCount = 6;
inline constexpr int kOtherCompanionMax = 5;
inline constexpr int kOneLastBeforeWindow = 726;
inline constexpr int kTrendDraws = 600;
inline constexpr int kOneInTrend = 88;
inline constexpr int kDriftOf41 = 212;  // max over k of (k - 7 x appearances of 41 in 0..k-1)
inline constexpr int kFourteenTotal = 136;
inline constexpr int kFourteenZeroGaps = 19;

// Number 1's skipping habit over the latest 208 draws, the open gap included: gap -> count.
inline const std::map<int, int> kOneGapCounts{{0, 4},  {1, 4},  {2, 3}, {4, 2}, {5, 2},
                                              {6, 1},  {7, 2},  {8, 2}, {9, 2}, {10, 2},
                                              {17, 2}, {21, 1}, {28, 1}};

using NumberMask = std::uint64_t;
constexpr NumberMask bit(int number) {
  return NumberMask{1} << number;
}

NumberMask maskOf(const DrawRecord& record);

}  // namespace tessaril::historygen
