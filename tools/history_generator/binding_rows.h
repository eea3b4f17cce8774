// The rows of the archive that are known exactly, by draw index, in their stored order.
#pragma once

#include <span>

#include "history/draw_history.h"

namespace tessaril::historygen {

struct BindingRow {
  int index;  // draw number - 1
  DrawRecord numbers;
};

std::span<const BindingRow> bindingRows();

// Pairs of indices that hold the same numbers: the only repeated draws of the history.
struct RepeatedPair {
  int first;
  int second;
};
std::span<const RepeatedPair> repeatedPairs();

}  // namespace tessaril::historygen
