// The table through which openers create screens, filled by main.cpp so that the shell never
// includes a screen's header. Indexed by the screen's ScreenState value 1..13.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tessaril {

class AnalysisWindow;
class AnalyzerApplication;
class ProgramWindow;

using ScreenMaker = std::function<std::unique_ptr<AnalysisWindow>(
    AnalyzerApplication& app, ProgramWindow& parent, const std::string& caption)>;

struct ScreenMakers {
  std::array<ScreenMaker, 14> makers;
};

// The captions the openers give, indexed by ScreenState.
std::string_view ScreenCaption(int screenState);

}  // namespace tessaril
