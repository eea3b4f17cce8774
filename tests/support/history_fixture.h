// Small histories for the screen tests, with the recent draws built from them, and a pixel count
// over a rectangle of a canvas.
#pragma once

#include <vector>

#include "history/draw_history.h"
#include "history/recent_draws.h"
#include "platform/canvas.h"
#include "platform/geometry.h"

namespace tessaril::testing {

// A history and its recent draws; the state refers to the history, so neither is copied.
struct Store {
  explicit Store(const std::vector<DrawRecord>& draws) : history(DrawHistory::fromDraws(draws)) {
    BuildRecentDraws(state, history);
  }
  Store(const Store&) = delete;
  DrawHistory history;
  HistoryState state;
};

// A 208-draw history, so that RecentDraws row n is draws[n - 1]; the given draws are the newest
// and the rows before them are empty.
inline std::vector<DrawRecord> ringOf(const std::vector<DrawRecord>& newest) {
  std::vector<DrawRecord> draws(208 - newest.size(), DrawRecord{});
  draws.insert(draws.end(), newest.begin(), newest.end());
  return draws;
}

// Seven draws that hold every number once: 1..6, 7..12, .., 37..42.
inline std::vector<DrawRecord> everyNumberOnce() {
  std::vector<DrawRecord> rows;
  for (int r = 0; r < 7; ++r) {
    DrawRecord d{};
    for (int c = 0; c < 6; ++c)
      d[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(6 * r + c + 1);
    rows.push_back(d);
  }
  return rows;
}

// The pixels of `colour` in `r` (right and bottom excluded).
inline int countColour(const Canvas& canvas, Rect r, Color colour) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) n += canvas.pixel(x, y) == colour ? 1 : 0;
  }
  return n;
}

}  // namespace tessaril::testing
