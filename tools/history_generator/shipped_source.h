// The text of src/history/shipped_history.cpp for a finished history image.
#pragma once

#include <string>

#include "history/draw_history.h"

namespace tessaril::historygen {

std::string shippedHistorySource(const DrawHistory& history);

}  // namespace tessaril::historygen
