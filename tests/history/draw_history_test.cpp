#include "history/draw_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "history_fixture.h"

namespace tessaril {
namespace {

using testing::fixtureDraws;
using testing::userGameDays;
using testing::userGameHistory;

Day ymd(int y, unsigned m, unsigned d) {
  return Day{std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d}};
}

TEST(DrawHistory, FromDrawsSetsHeaderAndKeepsInvariants) {
  struct Case {
    int count, position, wraps;
  };
  for (const Case c : {Case{1, 1, 0}, Case{207, 207, 0}, Case{208, 208, 0}, Case{209, 1, 1},
                       Case{416, 208, 1}, Case{939, 107, 4}}) {
    SCOPED_TRACE(c.count);
    const auto draws = fixtureDraws(c.count);
    const DrawHistory history = DrawHistory::fromDraws(draws);
    EXPECT_EQ(history.header(), (DrawRecord{static_cast<std::uint8_t>(c.position),
                                            static_cast<std::uint8_t>(c.wraps), 0, 134, 0, 6}));
    EXPECT_EQ(history.archiveSize(), c.count);
    EXPECT_EQ(history.records().size(), static_cast<std::size_t>(1 + 208 + c.count));
    EXPECT_TRUE(history.invariantsHold());
    EXPECT_EQ(history.ringSlot(c.position), draws.back());
    for (int i = 0; i < c.count; ++i)
      ASSERT_EQ(history.draw(i), draws[static_cast<std::size_t>(i)]);
  }
}

TEST(DrawHistory, FromDrawsPlacesRingSlotsLikeTheShippedLayout) {
  const auto draws = fixtureDraws(939);
  const DrawHistory history = DrawHistory::fromDraws(draws);
  // Slot 107 the newest draw, 108 the oldest of the ring, 208 draw 832, 1 draw 833.
  EXPECT_EQ(history.ringSlot(107), draws[938]);
  EXPECT_EQ(history.ringSlot(108), draws[731]);
  EXPECT_EQ(history.ringSlot(208), draws[831]);
  EXPECT_EQ(history.ringSlot(1), draws[832]);
}

TEST(DrawHistory, InvariantsCatchARingSlotThatDisagreesWithTheArchive) {
  auto records = DrawHistory::fromDraws(fixtureDraws(300)).records();
  records[50][3] ^= 1;
  EXPECT_FALSE(DrawHistory(records).invariantsHold());
  auto miscounted = DrawHistory::fromDraws(fixtureDraws(300)).records();
  miscounted[0][1] = 2;
  EXPECT_FALSE(DrawHistory(miscounted).invariantsHold());
  EXPECT_FALSE(DrawHistory().invariantsHold());
}

TEST(DrawHistory, ReplaceDrawWithinTheRingUpdatesArchiveAndSlot) {
  DrawHistory history = DrawHistory::fromDraws(fixtureDraws(939));
  const DrawRecord numbers{1, 2, 3, 4, 5, 6};
  for (int index : {938, 731, 831, 832}) {
    history.replaceDraw(index, numbers);
    EXPECT_EQ(history.draw(index), numbers);
    EXPECT_TRUE(history.invariantsHold()) << index;
  }
  EXPECT_EQ(history.ringSlot(107), numbers);  // draw 939
  EXPECT_EQ(history.ringSlot(108), numbers);  // draw 732
}

TEST(DrawHistory, ReplaceDrawOlderThanTheRingLeavesTheRingAlone) {
  const DrawHistory before = DrawHistory::fromDraws(fixtureDraws(939));
  DrawHistory history = before;
  history.replaceDraw(730, DrawRecord{});
  EXPECT_EQ(history.draw(730), DrawRecord{});
  for (int slot = 1; slot <= 208; ++slot) ASSERT_EQ(history.ringSlot(slot), before.ringSlot(slot));
  EXPECT_TRUE(history.invariantsHold());
}

TEST(DrawHistory, AppendDrawMatchesBuildingFromAllDraws) {
  // 207 -> 208 fills the last slot, 208 -> 209 wraps to slot 1 with one more wrap.
  for (int count : {207, 208, 416, 939}) {
    SCOPED_TRACE(count);
    auto draws = fixtureDraws(count + 1);
    DrawHistory history = DrawHistory::fromDraws(std::span(draws).first(count));
    history.appendDraw(draws.back());
    EXPECT_EQ(history, DrawHistory::fromDraws(draws));
    EXPECT_TRUE(history.invariantsHold());
  }
}

TEST(DrawHistory, AppendAcrossTheWrapAdvancesToSlotOne) {
  DrawHistory history = DrawHistory::fromDraws(fixtureDraws(416));
  ASSERT_EQ(history.headerRingPosition(), 208);
  const DrawRecord numbers{42, 41, 40, 39, 38, 37};
  history.appendDraw(numbers);
  EXPECT_EQ(history.headerRingPosition(), 1);
  EXPECT_EQ(history.headerRingWraps(), 2);
  EXPECT_EQ(history.ringSlot(1), numbers);
  EXPECT_EQ(history.draw(416), numbers);
  EXPECT_EQ(history.header()[3], 134);  // the reserved bytes survive
}

TEST(DrawHistory, AppendToAnEmptyHistoryStartsTheRing) {
  DrawHistory history;
  history.appendDraw(DrawRecord{1, 2, 3, 4, 5, 6});
  EXPECT_EQ(history, DrawHistory::fromDraws(std::vector{DrawRecord{1, 2, 3, 4, 5, 6}}));
}

}  // namespace
}  // namespace tessaril

namespace tessaril {
namespace {

TEST(DrawHistory, NextDrawFallsOnTheWeekdaysOfTheLatestDraws) {
  EXPECT_EQ(DrawHistory::shipped().nextDrawDay(), ymd(1997, 3, 1));
  struct Case {
    const char* name;
    Day last, next;
  };
  const Case cases[] = {
      {"Saturday to Tuesday", ymd(2026, 2, 28), ymd(2026, 3, 3)},
      {"Tuesday to Thursday", ymd(2026, 2, 24), ymd(2026, 2, 26)},
      // The Christmas draw skipped within the latest weeks does not drop Thursdays.
      {"after a skipped Christmas", ymd(2025, 12, 30), ymd(2026, 1, 1)},
      // The next day of the pattern, even when it is a holiday: the user enters what was drawn.
      {"onto Christmas", ymd(2025, 12, 23), ymd(2025, 12, 25)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawHistory history = userGameHistory(c.last);
    ASSERT_EQ(history.days().back(), c.last);
    EXPECT_EQ(history.nextDrawDay(), c.next);
  }
}

TEST(DrawHistory, AWeeklyGameAndAChangedScheduleFollowTheLatestWeeks) {
  std::vector<Day> weekly;
  for (int i = 0; i < 300; ++i) weekly.push_back(ymd(2000, 1, 5) + std::chrono::days{7 * i});
  const Day lastWeekly = weekly.back();
  EXPECT_EQ(DrawHistory::fromDraws(fixtureDraws(300), weekly).nextDrawDay(),
            lastWeekly + std::chrono::days{7});

  // Wednesdays until the change, then Mondays and Fridays for five weeks: Wednesday is gone.
  std::vector<Day> changed = weekly;
  for (int w = 0; w < 5; ++w) {
    changed.push_back(lastWeekly + std::chrono::days{5 + 7 * w});  // Monday
    changed.push_back(lastWeekly + std::chrono::days{9 + 7 * w});  // Friday
  }
  const DrawHistory history = DrawHistory::fromDraws(fixtureDraws(310), changed);
  EXPECT_EQ(history.nextDrawDay(), changed.back() + std::chrono::days{3});
}

TEST(DrawHistory, AnAppendedDrawTakesTheNextDrawDay) {
  DrawHistory history = userGameHistory();
  const Day next = history.nextDrawDay();
  const int count = history.archiveSize();
  history.appendDraw(DrawRecord{1, 2, 3, 4, 5, 6});
  EXPECT_EQ(history.archiveSize(), count + 1);
  EXPECT_EQ(history.day(count), next);
  EXPECT_EQ(history.dateOf(count), (DrawDate{"Tuesday", 3, 3, 2026}));
  EXPECT_EQ(history.dateOf(count + 1), (DrawDate{"Thursday", 3, 5, 2026}));
  EXPECT_TRUE(history.invariantsHold());
}

TEST(DrawHistory, InvariantsCatchDaysThatDoNotIncrease) {
  std::vector<Day> days = userGameDays();
  std::swap(days[10], days[11]);
  const int count = static_cast<int>(days.size());
  EXPECT_FALSE(DrawHistory::fromDraws(fixtureDraws(count), days).invariantsHold());
}

TEST(DrawHolds, AgreesWithALookAtEachNumber) {
  // Bytes near the ones the test sets to zero: equal neighbours, 0, 0x80, 0xFF, repeats.
  std::mt19937 rng(17);
  std::vector<DrawRecord> draws{DrawRecord{}, DrawRecord{255, 255, 255, 255, 255, 255},
                                DrawRecord{1, 0, 2, 0x80, 0x81, 0x7F},
                                DrawRecord{42, 42, 1, 1, 0, 0}};
  for (int i = 0; i < 2000; ++i) {
    DrawRecord d{};
    const int range = i % 2 == 0 ? 43 : 256;
    for (auto& v : d) v = static_cast<std::uint8_t>(rng() % static_cast<unsigned>(range));
    draws.push_back(d);
  }
  for (const DrawRecord& d : draws) {
    for (int number = -2; number <= 257; ++number) {
      const bool plain = std::find(d.begin(), d.end(), number) != d.end();
      ASSERT_EQ(DrawHolds(d, number), plain)
          << number << " in " << int{d[0]} << "," << int{d[1]} << "," << int{d[2]} << ","
          << int{d[3]} << "," << int{d[4]} << "," << int{d[5]};
    }
  }
}

}  // namespace
}  // namespace tessaril
