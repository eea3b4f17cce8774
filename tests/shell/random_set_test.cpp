#include "shell/random_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace tessaril {
namespace {

TEST(RandomBelow, FromSeedZeroAndOne) {
  std::uint32_t seed = 0;
  EXPECT_EQ(RandomBelow(seed, 42), 0);
  EXPECT_EQ(seed, 1u);
  EXPECT_EQ(RandomBelow(seed, 42), 1);
  EXPECT_EQ(seed, 134775814u);
}

TEST(RandomBelow, WrapsModuloTwoToThe32) {
  std::uint32_t seed = 0xFFFFFFFFu;
  RandomBelow(seed, 42);
  EXPECT_EQ(seed, static_cast<std::uint32_t>(0xFFFFFFFFull * 134775813ull + 1ull));
}

TEST(SeedFromClock, PacksSecondsHundredthsHourMinute) {
  EXPECT_EQ(SeedFromClock({0, 0, 0, 0}), 0u);
  EXPECT_EQ(SeedFromClock({23, 59, 59, 99}), ((59u * 256 + 99) << 16) + 23u * 256 + 59);
}

// The set is the first six different values of the generator's sequence from the clock's seed.
std::vector<int> firstSixDifferent(std::uint32_t seed, int* drawsUsed) {
  std::vector<int> out;
  *drawsUsed = 0;
  while (out.size() < 6) {
    const int v = RandomBelow(seed, 42) + 1;
    ++*drawsUsed;
    if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
  }
  return out;
}

TEST(DrawRandomSet, SixDifferentNumbersAndDuplicatesDrawnAgain) {
  int setsWithDuplicates = 0;
  for (int minute = 0; minute < 60; ++minute) {
    for (int hundredths = 0; hundredths < 100; hundredths += 7) {
      AppState state;
      const TimeOfDay t{13, minute, 21, hundredths};
      state.clock = [t] { return t; };
      DrawRandomSet(state);
      int used = 0;
      const std::vector<int> expected = firstSixDifferent(SeedFromClock(t), &used);
      setsWithDuplicates += used > 6;
      std::set<int> distinct(state.RandomSet.begin(), state.RandomSet.end());
      ASSERT_EQ(distinct.size(), 6u);
      for (int k = 0; k < 6; ++k)
        ASSERT_EQ(state.RandomSet[static_cast<std::size_t>(k)],
                  expected[static_cast<std::size_t>(k)]);
    }
  }
  EXPECT_GT(setsWithDuplicates, 0);  // the rejection path was exercised
}

TEST(DrawRandomSet, SameClockReadingGivesTheSameSet) {
  AppState a;
  AppState b;
  a.clock = b.clock = [] { return TimeOfDay{8, 15, 30, 42}; };
  DrawRandomSet(a);
  DrawRandomSet(b);
  EXPECT_EQ(a.RandomSet, b.RandomSet);
}

}  // namespace
}  // namespace tessaril
