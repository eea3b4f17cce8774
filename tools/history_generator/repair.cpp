/*
 * Turns a partly settled grid into complete draws, then nudges the random part until the remaining
 * figures hold. Draws are handled as bit masks, bit n standing for number n, which makes locks,
 * free numbers and repeats cheap to test. fillOpenPlaces must run first, since the repair
 * exchanges one number for another and so depends on six being there. The repair keeps running
 * totals in Figures and a set of masks in use, and both have to be updated together with the grid
 * on each accepted swap.
 */
#include "repair.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <unordered_set>

#include "binding_rows.h"

namespace tessaril::historygen {
namespace {

// Bits 1 to 42; bit 0 is cleared because no number 0 exists.
constexpr NumberMask kAllNumbers = ((NumberMask{1} << 43) - 1) & ~NumberMask{1};
constexpr long kMaxProposals = 50'000'000;

std::unordered_set<NumberMask> drawsInUse(const DrawGrid& grid) {
  std::unordered_set<NumberMask> used;
  for (int i = 0; i < kDraws; ++i) used.insert(grid.drawn(i));
  return used;
}

// The k-th (0-based) set bit of mask.
int nthNumber(NumberMask mask, int k) {
  // Each round clears the lowest set bit. For the numbers {3, 8, 20} and k = 1, bit 3 goes and the
  // lowest one left is 8.
  for (; k > 0; --k) mask &= mask - 1;
  return std::countr_zero(mask);
}

// The mask must not be empty: the result would be 64, which is no number. repairFigures tests both
// of its masks before calling.
int pickNumber(NumberMask mask, RandomSource& random) {
  return nthNumber(mask, random.below(std::popcount(mask)));
}

// Zero before the window, so a swap there moves the whole-archive counts but no score.
int bandWeightAt(int index) {
  for (std::size_t b = 0; b < kBandWeight.size(); ++b) {
    if (index >= kBandStart[b] && index < kBandStart[b + 1]) return kBandWeight[b];
  }
  return 0;
}

bool isCompanion(int number) {
  return std::find(kOnesCompanions.begin(), kOnesCompanions.end(), number) != kOnesCompanions.end();
}

// These have their own score targets, two of them below the general floor, and their window draws
// are already settled; applying the floor to them would leave a cost that no swap could remove.
bool hasOverdueTarget(int number) {
  return number == 8 || number == 16 || number == 42;
}

// The figures that the search moves, per number, and how far each is from where it must be.
class Figures {
 public:
  Figures(const DrawGrid& grid, RandomSource& random) {
    for (int i = 0; i < kDraws; ++i) {
      for (int n = 1; n <= 42; ++n) {
        if (!grid.holds(i, n)) continue;
        ++count_[n];
        overdue_[n] += bandWeightAt(i);
        if (i >= kWindowStart && grid.holds(i, 1)) ++companions_[n];
      }
    }
    // The numbers nearest the two extreme counts are moved to them; 1 and 14 are settled
    // everywhere, so their counts cannot move.
    auto movable = [](int n) { return n != 1 && n != 14; };
    auto distance = [this](int n, int target) { return std::abs(count_[n] - target); };
    // The strict comparison keeps the lower number on a tie. The top is chosen before the bottom
    // and excluded from it, so one number never has to meet both extremes.
    for (int n = 2; n <= 42; ++n) {
      if (movable(n) && (top_ == 0 || distance(n, kMostDrawn) < distance(top_, kMostDrawn))) {
        top_ = n;
      }
    }
    for (int n = 2; n <= 42; ++n) {
      if (movable(n) && n != top_ &&
          (bottom_ == 0 || distance(n, kLeastDrawn) < distance(bottom_, kLeastDrawn))) {
        bottom_ = n;
      }
    }
    // Any other number outside the range is brought just inside it, each to its own random
    // bound, so that repaired counts neither tie with the extremes nor pile up on one value.
    for (int n = 1; n <= 42; ++n) {
      // The floors fall in 110..114 and the ceilings in 162..166. Both are drawn for all 42
      // numbers, used or not, so the random stream advances by the same 84 steps whatever the
      // counts are.
      floor_[n] = kLeastDrawn + 2 + random.below(5);
      ceiling_[n] = kMostDrawn - 2 - random.below(5);
    }
  }

  int cost() const {
    int total = 0;
    for (int n = 1; n <= 42; ++n) total += cost(n, count_[n], overdue_[n], companions_[n]);
    return total;
  }

  // The change of cost if `number` is added to (sign +1) or removed from (sign -1) draw `index`.
  int delta(int number, int index, bool withOne, int sign) const {
    const int weight = bandWeightAt(index);
    const int companion = (withOne && index >= kWindowStart) ? 1 : 0;
    // Recomputes the terms of one number instead of all 42, which keeps a proposal cheap over
    // millions of tries.
    return cost(number, count_[number] + sign, overdue_[number] + sign * weight,
                companions_[number] + sign * companion) -
           cost(number, count_[number], overdue_[number], companions_[number]);
  }

  void apply(int number, int index, bool withOne, int sign) {
    count_[number] += sign;
    overdue_[number] += sign * bandWeightAt(index);
    if (withOne && index >= kWindowStart) companions_[number] += sign;
  }

 private:
  // Zero exactly when the number meets its targets. An ordinary number with count 116, score 350
  // and 7 meetings with 1 costs 0 + 14 + 2 = 16.
  int cost(int n, int count, int overdue, int companions) const {
    int c = 0;
    if (n == top_) {
      c += std::abs(count - kMostDrawn);
    } else if (n == bottom_) {
      c += std::abs(count - kLeastDrawn);
    } else {
      c += std::max(0, floor_[n] - count) + std::max(0, count - ceiling_[n]);
    }
    if (!hasOverdueTarget(n)) c += std::max(0, kOverdueFloor - overdue);
    if (n != 1 && !isCompanion(n)) {
      c += std::max(0, 1 - companions) + std::max(0, companions - kOtherCompanionMax);
    }
    return c;
  }

  // Indexed by the number itself, so slot 0 stays unused, and 0 in top_ or bottom_ can mean that
  // none is chosen yet.
  std::array<int, 43> count_{};
  std::array<int, 43> overdue_{};
  std::array<int, 43> companions_{};
  std::array<int, 43> floor_{};
  std::array<int, 43> ceiling_{};
  int top_ = 0;
  int bottom_ = 0;
};

}  // namespace

bool fillOpenPlaces(DrawGrid& grid, RandomSource& random) {
  auto used = drawsInUse(grid);
  for (int i = 0; i < kDraws; ++i) {
    if (grid.binding(i)) continue;
    const NumberMask settled = grid.lockedIn(i);
    const NumberMask pool = kAllNumbers & ~settled & ~grid.lockedOut(i);
    const int missing = 6 - std::popcount(settled);
    bool done = false;
    for (int attempt = 0; attempt < 100 && !done; ++attempt) {
      NumberMask mask = settled;
      // Removing the mask from the pool at each pick keeps the numbers different.
      for (int k = 0; k < missing; ++k) mask |= bit(pickNumber(pool & ~mask, random));
      if (std::popcount(mask) == 6 && !used.contains(mask)) {
        grid.setDrawn(i, mask);
        used.insert(mask);
        done = true;
      }
    }
    // Gives up the whole grid, not just this draw; generate then starts again.
    if (!done) return false;
  }
  return true;
}

bool repairFigures(DrawGrid& grid, RandomSource& random) {
  std::vector<int> open;
  for (int i = 0; i < kDraws; ++i) {
    if (!grid.binding(i)) open.push_back(i);
  }
  auto used = drawsInUse(grid);
  Figures figures(grid, random);
  int cost = figures.cost();
  for (long proposal = 0; cost > 0 && proposal < kMaxProposals; ++proposal) {
    const int i = open[static_cast<std::size_t>(random.below(static_cast<int>(open.size())))];
    const NumberMask mask = grid.drawn(i);
    const NumberMask removable = mask & ~grid.lockedIn(i);
    const NumberMask addable = kAllNumbers & ~mask & ~grid.lockedOut(i);
    if (removable == 0 || addable == 0) continue;
    const int out = pickNumber(removable, random);
    const int in = pickNumber(addable, random);
    const bool withOne = grid.holds(i, 1);
    // `in` is outside the draw and `out` inside it, so they differ and their changes simply add
    // up. Number 1 is settled in all draws and never swapped, so `withOne` stays true to the draw
    // after the change.
    const int change = figures.delta(out, i, withOne, -1) + figures.delta(in, i, withOne, +1);
    // Sideways moves are refused as well. The cost is a whole number that drops with each accepted
    // swap, so the search cannot cycle.
    if (change >= 0) continue;
    const NumberMask changed = (mask & ~bit(out)) | bit(in);
    if (used.contains(changed)) continue;
    // Frees the old combination for other draws; no other draw shares it, because repeats are
    // refused when filling and when swapping.
    used.erase(mask);
    used.insert(changed);
    grid.setDrawn(i, changed);
    figures.apply(out, i, withOne, -1);
    figures.apply(in, i, withOne, +1);
    cost += change;
  }
  return cost == 0;
}

}  // namespace tessaril::historygen
