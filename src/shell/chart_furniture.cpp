#include "shell/chart_furniture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "history/period_table.h"
#include "resources/period_names.h"
#include "shell/drawing_surface.h"

namespace tessaril {

std::string_view PeriodHeading(int timePeriod) {
  static const std::array<std::string, 6> kHeadings = [] {
    std::array<std::string, 6> h;
    for (int p = 1; p <= 5; ++p) {
      h[static_cast<std::size_t>(p)] = std::string(TimePeriodName(p)) + " - " +
                                       std::to_string(PeriodLength[static_cast<std::size_t>(p)]) +
                                       " Draws";
    }
    return h;
  }();
  if (timePeriod < 1 || timePeriod > 5) return {};
  return kHeadings[static_cast<std::size_t>(timePeriod)];
}

void DrawChartFrame(Canvas& dc) {
  dc.setBackgroundColor(colors::kLightGrey);
  FilledBox(dc, 1, 1, 637, 439, 3, colors::kRed);
}

void DrawDeferredChartFrame(Canvas& dc) {
  dc.setBackgroundColor(colors::kLightGrey);
  FilledBoxDeferred(dc, Rect{1, 1, 637, 439}, 3, colors::kRed);
}

void DrawHorizontalAxis(Canvas& dc) {
  PenLine(dc, 38, 357, 630, 357, PenStyle::Solid, 3, colors::kGreen);
}

void DrawVerticalAxis(Canvas& dc) {
  PenLine(dc, 40, 5, 40, 356, PenStyle::Solid, 3, colors::kGreen);
}

void DrawNumberLabels(Canvas& dc, Color colour, int highlighted, Color highlightColour) {
  // Each number's two right-aligned digits stand one above the other.
  for (int k = 1; k <= 42; ++k) {
    const char tens = k < 10 ? ' ' : static_cast<char>('0' + k / 10);
    const char ones = static_cast<char>('0' + k % 10);
    const Color c = k == highlighted ? highlightColour : colour;
    TextAt(dc, NumberLabelX(k), 363, c, std::string_view(&tens, 1));
    TextAt(dc, NumberLabelX(k), 376, c, std::string_view(&ones, 1));
  }
}

double PixelsPerUnit(double height, double spread) {
  return height / (spread > 0 ? spread : 1.0);
}

int WholePixelsPerUnit(double height, double spread) {
  const int pixels = static_cast<int>(std::trunc(PixelsPerUnit(height, spread)));
  return pixels == 0 ? 1 : pixels;
}

int ScaleLabelStep(double pixelsPerUnit) {
  return static_cast<int>(std::trunc(16.0 / pixelsPerUnit)) + 1;
}

std::vector<ScaleTick> WalkScale(const ScaleWalk& walk) {
  std::vector<ScaleTick> ticks;
  // A step that does not advance would never end the walk.
  if (!(walk.step > 0) || !std::isfinite(walk.step)) return ticks;
  const int labelStep = walk.labelStep > 0 ? walk.labelStep : 1;
  // Room for every tick at once, rather than one reallocation after another as they come.
  const double span = std::min(walk.walkLimit, static_cast<double>(walk.drawLimit));
  if (span > 0) ticks.reserve(static_cast<std::size_t>(std::min(span / walk.step, 65536.0)) + 2);
  double sum = 0;
  int y = 0;
  int value = walk.startValue;
  while (y + walk.step < walk.walkLimit) {
    sum += walk.step;
    y = static_cast<int>(std::trunc(sum));
    ++value;
    if (y < walk.drawLimit) ticks.push_back({y, value, value % labelStep == 0});
  }
  return ticks;
}

void DrawScaleTick(Canvas& dc, int y, int left, int end, Color colour) {
  PenLine(dc, left, kChartBaseline - y, end, kChartBaseline - y, PenStyle::Solid, 1, colour);
}

void DrawScaleLabel(Canvas& dc, int x, int top, int value, int chars) {
  TextAt(dc, x, top, RightAligned(value, chars));
}

void DrawScale(Canvas& dc, const std::vector<ScaleTick>& ticks, const ScaleStyle& style) {
  for (const ScaleTick& tick : ticks) {
    if (tick.labelled) {
      dc.setTextColor(style.labelColour);
      DrawScaleLabel(dc, style.labelX, kChartBaseline - 8 - tick.y, tick.value, style.labelChars);
      DrawScaleTick(dc, tick.y, style.longTickLeft, style.tickEnd, style.tickColour);
    } else if (style.shortTickLeft) {
      DrawScaleTick(dc, tick.y, *style.shortTickLeft, style.tickEnd, style.tickColour);
    }
  }
}

void DrawBar(Canvas& dc, int number, int height, bool leader, const BarStyle& style) {
  const int x = BarX(number);
  const int top = BarTop(height);
  PenLine(dc, x, kChartBaseline, x, top, PenStyle::Solid, 3, style.colour);
  if (leader) {
    const int y = top + style.leaderOffset;
    PenLine(dc, style.leaderLeft, y, x, y, PenStyle::Dot, 1, colors::kMagenta);
  }
}

}  // namespace tessaril
