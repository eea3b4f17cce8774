// Where entered draws are kept: the desktop program saves to the user's file, tests to memory.
#pragma once

#include <string>

#include "history/draw_history.h"

namespace tessaril {

class HistorySink {
 public:
  virtual ~HistorySink() = default;
  // Writes the whole history. Returns an empty string on success, else the reason the save
  // failed, naming the file; on failure what was stored before is left as it was.
  virtual std::string save(const DrawHistory& history) = 0;
};

}  // namespace tessaril
