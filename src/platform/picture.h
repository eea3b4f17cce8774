// A bitmap held in memory: the main window's picture, the icon.
#pragma once

#include <vector>

#include "platform/geometry.h"

namespace tessaril {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Color> pixels;  // row by row, top row first

  Color at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

}  // namespace tessaril
