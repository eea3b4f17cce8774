#include "draw_grid.h"

#include <algorithm>
#include <cassert>

#include "binding_rows.h"

namespace tessaril::historygen {

DrawGrid::DrawGrid() {
  for (const auto& row : bindingRows()) {
    binding_[idx(row.index)] = true;
    drawn_[idx(row.index)] = maskOf(row.numbers);
  }
}

void DrawGrid::settle(int index, int number, bool in) {
  assert(open(index, number));
  if (in) {
    assert(hasRoom(index));
    lockedIn_[idx(index)] |= bit(number);
    drawn_[idx(index)] |= bit(number);
  } else {
    lockedOut_[idx(index)] |= bit(number);
  }
}

void DrawGrid::settleRange(int number, int from, int to, const std::vector<int>& at) {
  for (int i = from; i < to; ++i) {
    if (!open(i, number)) continue;
    settle(i, number, std::find(at.begin(), at.end(), i) != at.end());
  }
}

std::vector<int> DrawGrid::openPlaces(int number, int from, int to) const {
  std::vector<int> places;
  for (int i = from; i < to; ++i) {
    if (open(i, number) && hasRoom(i)) places.push_back(i);
  }
  return places;
}

}  // namespace tessaril::historygen
