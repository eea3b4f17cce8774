// The archive under construction: which numbers each draw holds, and which of those choices are
// already settled (binding rows entirely; placed numbers per draw) and must not be touched.
#pragma once

#include <array>
#include <bit>
#include <vector>

#include "history_facts.h"

namespace tessaril::historygen {

class DrawGrid {
 public:
  DrawGrid();  // binding rows set, everything else open

  bool binding(int index) const { return binding_[idx(index)]; }
  NumberMask drawn(int index) const { return drawn_[idx(index)]; }
  bool holds(int index, int number) const { return (drawn(index) & bit(number)) != 0; }
  // Whether number's presence at index is still open to choice.
  bool open(int index, int number) const {
    return !binding(index) && ((lockedIn_[idx(index)] | lockedOut_[idx(index)]) & bit(number)) == 0;
  }
  // Room for one more settled number in this draw.
  bool hasRoom(int index) const { return std::popcount(lockedIn_[idx(index)]) < 6; }
  NumberMask lockedIn(int index) const { return lockedIn_[idx(index)]; }
  NumberMask lockedOut(int index) const { return lockedOut_[idx(index)]; }

  // Settles whether `number` is drawn at a non-binding index.
  void settle(int index, int number, bool in);
  // Settles `number` over the non-binding indices [from, to): drawn exactly at `at`, nowhere else.
  void settleRange(int number, int from, int to, const std::vector<int>& at);
  // The non-binding indices in [from, to) where `number` is open and the draw has room.
  std::vector<int> openPlaces(int number, int from, int to) const;

  void setDrawn(int index, NumberMask mask) { drawn_[idx(index)] = mask; }

 private:
  static std::size_t idx(int index) { return static_cast<std::size_t>(index); }

  std::array<bool, kDraws> binding_{};
  std::array<NumberMask, kDraws> drawn_{};
  std::array<NumberMask, kDraws> lockedIn_{};
  std::array<NumberMask, kDraws> lockedOut_{};
};

}  // namespace tessaril::historygen
