/*
 * Recounts the required figures from the finished history and gathers a message for each one that
 * fails. It shares the target constants with the placement but none of its counting code, so a
 * mistake in the grid or the search cannot hide itself. The image is checked first, because the
 * later checks index draws 0 to 938 directly. After that the checks are independent and all run,
 * so one pass reports the failures together.
 */
#include "shipped_checks.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "binding_rows.h"
#include "history_facts.h"

namespace tessaril::historygen {
namespace {

// Searches linearly and so does not depend on the numbers being in ascending order, which binding
// rows are not required to be.
bool holds(const DrawRecord& draw, int number) {
  return std::find(draw.begin(), draw.end(), number) != draw.end();
}

// Collects failures in the order they are found. It keeps a reference to the history, which must
// outlive it.
class Checker {
 public:
  explicit Checker(const DrawHistory& history) : history_(history) {}

  // `what` states the figure that should hold, not the value found, so the message reads correctly
  // after "constraint does not hold:".
  void expect(bool ok, const std::string& what) {
    if (!ok) failures_.push_back(what);
  }
  const DrawRecord& draw(int i) const { return history_.draw(i); }
  std::vector<std::string> failures() const { return failures_; }

 private:
  const DrawHistory& history_;
  std::vector<std::string> failures_;
};

void checkImage(Checker& check, const DrawHistory& history) {
  // 939 archive draws, 208 ring slots and the header make 1148.
  check.expect(history.records().size() == kShippedRecordCount, "the image holds 1148 records");
  check.expect(history.header() == DrawRecord{107, 4, 0, 134, 0, 6},
               "the header is 107 4 0 134 0 6");
  check.expect(history.invariantsHold(), "every ring slot repeats its archive draw");
}

// Binding rows are compared number by number in their listed order; the ascending rule applies to
// the generated draws alone. Messages count draws from 1, hence the index + 1.
void checkRows(Checker& check) {
  std::set<int> bound;
  for (const auto& row : bindingRows()) {
    bound.insert(row.index);
    check.expect(check.draw(row.index) == row.numbers,
                 "draw " + std::to_string(row.index + 1) + " is as listed");
  }
  std::map<NumberMask, std::vector<int>> bySet;
  for (int i = 0; i < kDraws; ++i) {
    const auto& d = check.draw(i);
    if (!bound.contains(i)) {
      // Once the draw is sorted, equal numbers are neighbours, so adjacent_find proves them
      // different, and testing the first and last number covers the range of the others.
      const bool ascending =
          std::is_sorted(d.begin(), d.end()) && std::adjacent_find(d.begin(), d.end()) == d.end();
      check.expect(ascending && d.front() >= 1 && d.back() <= 42,
                   "draw " + std::to_string(i + 1) + " is six different numbers 1..42 ascending");
    }
    // The mask ignores order, so the same six numbers listed differently still count as a repeat.
    bySet[maskOf(d)].push_back(i);
  }
  std::set<std::pair<int, int>> allowed;
  for (const auto& pair : repeatedPairs()) allowed.insert({pair.first, pair.second});
  for (const auto& [mask, indices] : bySet) {
    if (indices.size() == 1) continue;
    // Indices were added in ascending order, so a pair matches only if its `first` is the earlier
    // draw. Three draws with the same numbers fail even when two of them are a named pair.
    const bool named = indices.size() == 2 && allowed.contains({indices[0], indices[1]});
    check.expect(named, "draw " + std::to_string(indices[0] + 1) +
                            " is repeated by a draw other than the three named pairs");
  }
}

void checkNumberOne(Checker& check) {
  int drawn = 0;
  std::array<int, 43> together{};
  for (int i = kWindowStart; i < kDraws; ++i) {
    if (!holds(check.draw(i), 1)) continue;
    ++drawn;
    // Number 1 also counts itself here, which is why the test below starts at 2.
    for (auto n : check.draw(i)) ++together[n];
  }
  check.expect(drawn == kOneInWindow, "1 is in 27 of the latest 208 draws");
  for (int n = 2; n <= 42; ++n) {
    const bool favourite =
        std::find(kOnesCompanions.begin(), kOnesCompanions.end(), n) != kOnesCompanions.end();
    const bool ok = favourite ? together[n] == kCompanionCount
                              : together[n] >= 1 && together[n] <= kOtherCompanionMax;
    check.expect(
        ok, "1's count together with " + std::to_string(n) + (favourite ? " is 6" : " is 1..5"));
  }

  std::map<int, int> gaps;
  int last = -1;
  for (int i = 0; i < kDraws; ++i) {
    if (!holds(check.draw(i), 1)) continue;
    // `last` is tracked from the start of the archive, so the first gap in the window reaches back
    // before it: with 1 at 726 and next at 733, the gap is 733 - 726 - 1 = 6.
    if (i >= kWindowStart) ++gaps[i - last - 1];
    last = i;
  }
  // Adds the gap still open at the end: last drawn at 936, it is 939 - 936 - 1 = 2. Had 1 been in
  // the final draw, no open gap would be counted, not one of 0.
  if (last != kDraws - 1) ++gaps[kDraws - last - 1];
  check.expect(gaps == kOneGapCounts, "1's gaps over the latest 208 draws are as listed");

  int early = 0;
  for (int i = 0; i < kTrendDraws; ++i) early += holds(check.draw(i), 1) ? 1 : 0;
  check.expect(early == kOneInTrend, "1 is in 88 of the first 600 draws");
}

// `lowest` holds the depth of the fall as a positive number. Ten misses give 10, and a hit in the
// eleventh draw brings it to 11 - 7 = 4 while `lowest` stays at 10.
void checkTrendOf41(Checker& check) {
  int appearances = 0;
  int lowest = 0;
  for (int k = 1; k <= kTrendDraws; ++k) {
    appearances += holds(check.draw(k - 1), 41) ? 1 : 0;
    lowest = std::max(lowest, k - 7 * appearances);
  }
  check.expect(lowest == kDriftOf41, "41's trend line over the first 600 draws falls to 212");
}

void checkFourteen(Checker& check) {
  int drawn = 0;
  int zeroGaps = 0;
  // The index right after the latest 14, or 0 at the beginning. Hits at 5, 6 and 7 therefore make
  // two gaps of 0, and a hit in draw 0 would make one.
  int start = 0;
  for (int i = 0; i < kDraws; ++i) {
    if (!holds(check.draw(i), 14)) continue;
    ++drawn;
    if (i == start) ++zeroGaps;
    start = i + 1;
  }
  check.expect(drawn == kFourteenTotal, "14 is drawn 136 times");
  check.expect(zeroGaps == kFourteenZeroGaps, "14 has 19 gaps of 0");
}

// Scores all numbers in one pass over the bands, then holds 8, 16 and 42 to their own targets and
// the rest to the floor.
void checkOverdue(Checker& check) {
  std::array<int, 43> score{};
  for (std::size_t b = 0; b < kBandWeight.size(); ++b) {
    for (int i = kBandStart[b]; i < kBandStart[b + 1]; ++i) {
      for (auto n : check.draw(i)) score[n] += kBandWeight[b];
    }
  }
  check.expect(score[16] == kOverdueOf16, "the 'OVERDUE' score of 16 is 345");
  check.expect(score[8] == kOverdueOf8, "the 'OVERDUE' score of 8 is 1850");
  check.expect(score[42] >= kOverdueOf42Low && score[42] <= kOverdueOf42High,
               "the 'OVERDUE' score of 42 is 346..363");
  for (int n = 1; n <= 42; ++n) {
    if (n == 8 || n == 16 || n == 42) continue;
    check.expect(score[n] >= kOverdueFloor,
                 "the 'OVERDUE' score of " + std::to_string(n) + " is at least 364");
  }
}

void checkWholeCounts(Checker& check) {
  std::array<int, 43> count{};
  for (int i = 0; i < kDraws; ++i) {
    for (auto n : check.draw(i)) ++count[n];
  }
  // Starts at slot 1: the unused slot 0 stays at zero and would otherwise win as the least drawn.
  const auto [least, most] = std::minmax_element(count.begin() + 1, count.end());
  check.expect(*least == kLeastDrawn, "the least drawn number is drawn 108 times");
  check.expect(*most == kMostDrawn, "the most drawn number is drawn 168 times");
}

}  // namespace

std::vector<std::string> checkShippedFacts(const DrawHistory& history) {
  Checker check(history);
  checkImage(check, history);
  // With any other size the fixed index ranges below would not fit the archive, so the image
  // failures are returned alone.
  if (history.archiveSize() != kDraws) return check.failures();
  checkRows(check);
  checkNumberOne(check);
  checkTrendOf41(check);
  checkFourteen(check);
  checkOverdue(check);
  checkWholeCounts(check);
  return check.failures();
}

}  // namespace tessaril::historygen
