#include "shell/screen_makers.h"

#include <array>

namespace tessaril {

std::string_view ScreenCaption(int screenState) {
  static constexpr std::array<std::string_view, 14> kCaptions{
      "",
      "Frequency Analyzer",
      "Regression Analyzer",
      "Conjunction Analyzer",
      "'OVERDUE' Chart",
      "Frequency Chart - Select Date",
      "Patterns",
      "Enter New or Change Old Data - Select Date",
      "Archives - Trend Graph Select Date",
      "Skipping Habit Table",
      "Random Numbers Generator",
      "Frequency Chart",
      "Trend Graph",
      "Enter New Data",
  };
  if (screenState < 0 || screenState >= static_cast<int>(kCaptions.size())) return {};
  return kCaptions[static_cast<std::size_t>(screenState)];
}

}  // namespace tessaril
