// The constant period tables, indexed by TimePeriod (1..6).
#pragma once

#include <array>

namespace tessaril {

inline constexpr std::array<int, 7> PeriodStart{0, 1, 105, 157, 183, 197, 209};
inline constexpr std::array<int, 6> PeriodLength{0, 208, 104, 52, 26, 12};
inline constexpr std::array<int, 6> PeriodHalf{0, 104, 52, 26, 13, 6};

}  // namespace tessaril
