#include "shell/drawing_surface.h"

#include <string>

namespace tessaril {

void PenLine(Canvas& dc, int x1, int y1, int x2, int y2, PenStyle style, int width, Color colour) {
  const Pen previous = dc.selectPen(Pen{style, width, colour});
  dc.moveTo({x1, y1});
  dc.lineTo({x2, y2});
  dc.selectPen(previous);
}

void FilledBox(Canvas& dc, int left, int top, int right, int bottom, int width, Color colour) {
  const Pen previousPen = dc.selectPen(Pen{PenStyle::Solid, width, colour});
  const Brush previousBrush = dc.selectBrush(Brush{false, colors::kLightGrey});
  dc.rectangle(Rect{left, top, right, bottom});
  dc.selectBrush(previousBrush);
  dc.selectPen(previousPen);
}

void OutlineBox(Canvas& dc, int left, int top, int right, int bottom, int width, Color colour) {
  const Pen previous = dc.selectPen(Pen{PenStyle::Solid, width, colour});
  dc.moveTo({left, top});
  dc.lineTo({right, top});
  dc.lineTo({right, bottom});
  dc.lineTo({left, bottom});
  dc.lineTo({left, top});
  dc.selectPen(previous);
}

void DrawPicture(Canvas& dc, int x, int y, const Picture& picture) {
  dc.drawPicture({x, y}, picture);
}

void TextAt(Canvas& dc, int x, int y, std::string_view text) {
  dc.textOut({x, y}, text);
}

// The colour is set the way the old platform's text colour was: it stays in force afterwards.
void TextAt(Canvas& dc, int x, int y, Color colour, std::string_view text) {
  dc.setTextColor(colour);
  dc.textOut({x, y}, text);
}

std::string RightAligned(long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  }
  return digits;
}

}  // namespace tessaril
