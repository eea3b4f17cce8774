// The generator's last word before it writes: every figure the shipped history must show,
// recounted from the finished image by plain counting, independent of how it was made.
#pragma once

#include <string>
#include <vector>

#include "history/draw_history.h"

namespace tessaril::historygen {

// One message per figure that does not hold, naming it; empty when all hold.
std::vector<std::string> checkShippedFacts(const DrawHistory& history);

}  // namespace tessaril::historygen
