/*
 * Chooses the draws of the numbers with exact targets and locks those choices into the grid, so
 * that the later random fill and repair cannot disturb them. The steps share the grid: what the
 * binding rows already contribute is subtracted from a target, and the remainder is sampled from
 * open places. Number 1 has to be placed before 14, 8, 16, 42 and the four companions, because
 * their acceptance tests count meetings with it. Where a target cannot be sampled directly, a step
 * draws candidates and rejects them until one fits, touching the grid only on acceptance.
 */
#include "placement.h"

#include <algorithm>
#include <cassert>

namespace tessaril::historygen {
namespace {

// Gives the part of a target that the fixed rows already meet; callers sample just the difference.
int bindingHolds(const DrawGrid& grid, int number, int from, int to) {
  int count = 0;
  for (int i = from; i < to; ++i) {
    if (grid.binding(i) && grid.holds(i, number)) ++count;
  }
  return count;
}

bool contains(const std::vector<int>& places, int index) {
  return std::find(places.begin(), places.end(), index) != places.end();
}

// Companions of 1 in the window if `number` were drawn exactly at the non-binding `places`.
int companionsIfPlaced(const DrawGrid& grid, int number, const std::vector<int>& places) {
  int count = 0;
  for (int i = kWindowStart; i < kDraws; ++i) {
    // `places` lists non-binding draws only, so a binding row has to be asked through the grid or
    // its meeting with 1 would be missed.
    const bool has = grid.binding(i) ? grid.holds(i, number) : contains(places, i);
    if (has && grid.holds(i, 1)) ++count;
  }
  return count;
}

// The lower bound of 1 matters as much as the upper: a number that never met 1 in the window would
// fail the final check.
bool companionsAllowed(int count) {
  return count >= 1 && count <= kOtherCompanionMax;
}

}  // namespace

// Draws before index 731 add nothing. One appearance in each of the last two bands gives 96 + 260
// = 356, still under the floor of 364; one more in the second band lifts it to 368.
int overdueOf(const DrawGrid& grid, int number) {
  int score = 0;
  for (std::size_t b = 0; b < kBandWeight.size(); ++b) {
    for (int i = kBandStart[b]; i < kBandStart[b + 1]; ++i) {
      if (grid.holds(i, number)) score += kBandWeight[b];
    }
  }
  return score;
}

int companionsOfOne(const DrawGrid& grid, int number) {
  int count = 0;
  for (int i = kWindowStart; i < kDraws; ++i) {
    if (grid.holds(i, 1) && grid.holds(i, number)) ++count;
  }
  return count;
}

bool placeNumberOne(DrawGrid& grid, RandomSource& random) {
  // The gaps of the 27 appearances in the window; the last, 1, is fixed by the rows at indices
  // 934 and 936, and the open gap of 2 after 936 is the binding rows' own.
  std::vector<int> gaps{0, 0, 0, 0, 1, 1, 1, 2,  2,  4,  4,  5,  5,
                        6, 7, 7, 8, 8, 9, 9, 10, 10, 17, 17, 21, 28};
  // Indices 731 and 732 are fixed without 1, so the first gap after 726 is at least 6.
  do {
    // Half of the 26 gaps are 6 or more, so about every second shuffle passes. The smallest
    // accepted start puts 1 at 726 + 6 + 1 = 733, just clear of the two fixed rows.
    random.shuffle(gaps);
  } while (gaps.front() < 6);
  std::vector<int> at{kOneLastBeforeWindow};
  for (int gap : gaps) at.push_back(at.back() + gap + 1);
  // Holds for any order of the gaps: they sum to 182 and each of the 26 steps adds one more, so
  // 726 + 182 + 26 = 934.
  assert(at.back() == 934);
  at.push_back(936);
  grid.settleRange(1, kOneLastBeforeWindow, kDraws, at);

  std::vector<int> middle;
  for (int i = kTrendDraws; i < kOneLastBeforeWindow; ++i) {
    // One in seven is the fair rate for six numbers out of 42. No figure is bound to this stretch,
    // so its count is left to chance.
    if (random.chance(1, 7)) middle.push_back(i);
  }
  grid.settleRange(1, kTrendDraws, kOneLastBeforeWindow, middle);

  // If the binding rows held more than 88, `wanted` would be negative and the cast below would
  // make it huge; sample then returns the full list, and the size comparison rejects it.
  const int wanted = kOneInTrend - bindingHolds(grid, 1, 0, kTrendDraws);
  const auto early =
      random.sample(grid.openPlaces(1, 0, kTrendDraws), static_cast<std::size_t>(wanted));
  if (static_cast<int>(early.size()) != wanted) return false;
  grid.settleRange(1, 0, kTrendDraws, early);
  return true;
}

bool placeNumberFortyOne(DrawGrid& grid, RandomSource& random) {
  // A cold stretch (3 in 40) until the trend line's drift reaches its lowest point, then fair
  // draws, forced wherever one more miss would take the drift past it.
  std::vector<int> at;
  // The drift equals k - 7 x appearances so far: a miss adds 1, a hit adds 1 - 7 = -6. At 3 in 40
  // it climbs by about 0.475 a draw, reaching 212 after some 450 draws on average, well within the
  // 600.
  int drift = 0;
  bool reached = false;
  for (int i = 0; i < kTrendDraws; ++i) {
    bool has = false;
    if (grid.binding(i)) {
      has = grid.holds(i, 41);
    } else if (drift == kDriftOf41) {
      has = true;
    } else {
      has = reached ? random.chance(1, 7) : random.chance(3, 40);
    }
    if (has && !grid.binding(i)) at.push_back(i);
    drift += has ? -6 : 1;
    // Only a binding row without 41 can get here, since an open draw at 212 is forced to hit. The
    // maximum would then be 213, so the attempt is lost.
    if (drift > kDriftOf41) return false;
    if (drift == kDriftOf41) reached = true;
  }
  if (!reached) return false;
  grid.settleRange(41, 0, kTrendDraws, at);
  return true;
}

// Tests a candidate for 14 over the whole archive before settling it. All 939 draws are settled at
// once, which is why the repair can treat 14's count as fixed.
bool placeNumberFourteen(DrawGrid& grid, RandomSource& random) {
  const auto places = grid.openPlaces(14, 0, kDraws);
  const int wanted = kFourteenTotal - bindingHolds(grid, 14, 0, kDraws);
  for (int attempt = 0; attempt < 20000; ++attempt) {
    const auto chosen = random.sample(places, static_cast<std::size_t>(wanted));
    std::vector<bool> has(kDraws, false);
    for (int i : chosen) has[static_cast<std::size_t>(i)] = true;
    for (int i = 0; i < kDraws; ++i) {
      // Neighbouring binding rows can form gaps of 0 with chosen draws, so they are merged in
      // before counting.
      if (grid.binding(i)) has[static_cast<std::size_t>(i)] = grid.holds(i, 14);
    }
    // A hit in the very first draw counts as a gap of 0, as in checkFourteen.
    int zeroGaps = has[0] ? 1 : 0;
    for (std::size_t i = 1; i < has.size(); ++i) {
      if (has[i] && has[i - 1]) ++zeroGaps;
    }
    if (zeroGaps != kFourteenZeroGaps) continue;
    if (!companionsAllowed(companionsIfPlaced(grid, 14, chosen))) continue;
    int score = 0;
    for (std::size_t b = 0; b < kBandWeight.size(); ++b) {
      for (int i = kBandStart[b]; i < kBandStart[b + 1]; ++i) {
        if (has[static_cast<std::size_t>(i)]) score += kBandWeight[b];
      }
    }
    if (score < kOverdueFloor) continue;
    grid.settleRange(14, 0, kDraws, chosen);
    return true;
  }
  return false;
}

bool placeOverdueNumbers(DrawGrid& grid, RandomSource& random) {
  // The counts reproduce the required scores: 16 gets 15x3 + 5x12 + 4x36 + 1x96 = 345, 42 gets 48
  // + 72 + 144 + 96 = 360, inside 346..363, and 8 gets 54 + 96 + 180 + 480 + 1040 = 1850.
  struct Target {
    int number;
    std::array<int, 5> bandCounts;
  };
  // 16 the coldest, 42 next, 8 the hottest of the latest 208 draws.
  constexpr std::array<Target, 3> kTargets{
      {{8, {18, 8, 5, 5, 4}}, {16, {15, 5, 4, 1, 0}}, {42, {16, 6, 4, 1, 0}}}};
  for (const auto& target : kTargets) {
    bool placed = false;
    for (int attempt = 0; attempt < 2000 && !placed; ++attempt) {
      std::vector<int> chosen;
      bool complete = true;
      for (std::size_t b = 0; b < target.bandCounts.size(); ++b) {
        const int from = kBandStart[b];
        const int to = kBandStart[b + 1];
        const int wanted = target.bandCounts[b] - bindingHolds(grid, target.number, from, to);
        const auto part = random.sample(grid.openPlaces(target.number, from, to),
                                        static_cast<std::size_t>(std::max(wanted, 0)));
        if (wanted < 0 || static_cast<int>(part.size()) != wanted) complete = false;
        chosen.insert(chosen.end(), part.begin(), part.end());
      }
      // Too few open places, or too many binding hits, is a property of the grid and not of the
      // sample, so another try could not help. Only the companion test below is worth repeating.
      if (!complete) return false;
      if (!companionsAllowed(companionsIfPlaced(grid, target.number, chosen))) continue;
      grid.settleRange(target.number, kWindowStart, kDraws, chosen);
      placed = true;
    }
    if (!placed) return false;
  }
  return true;
}

// Settles each companion in or out of the open draws that hold 1, so its count of 6 cannot move
// later. With two meetings already in the grid, four more are sampled.
bool placeOnesCompanions(DrawGrid& grid, RandomSource& random) {
  for (int number : kOnesCompanions) {
    std::vector<int> onesDraws;
    for (int i = kWindowStart; i < kDraws; ++i) {
      if (!grid.binding(i) && grid.holds(i, 1) && grid.open(i, number)) onesDraws.push_back(i);
    }
    std::vector<int> roomy;
    for (int i : onesDraws) {
      // Checked afresh for each number, because the companions placed before it may have used up
      // the room in a draw.
      if (grid.hasRoom(i)) roomy.push_back(i);
    }
    const int wanted = kCompanionCount - companionsOfOne(grid, number);
    const auto chosen = random.sample(roomy, static_cast<std::size_t>(std::max(wanted, 0)));
    if (wanted < 0 || static_cast<int>(chosen.size()) != wanted) return false;
    for (int i : onesDraws) grid.settle(i, number, contains(chosen, i));
  }
  return true;
}

}  // namespace tessaril::historygen
