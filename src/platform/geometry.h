// Small value types for pixel geometry and colour, shared by every layer.
#pragma once

#include <algorithm>
#include <cstdint>

namespace tessaril {

struct Point {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(Point, Point) = default;
};

// A rectangle whose right and bottom edges are excluded, as the old platform counts them.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static constexpr Rect fromSize(int x, int y, int width, int height) {
    return {x, y, x + width, y + height};
  }
  constexpr int width() const { return right - left; }
  constexpr int height() const { return bottom - top; }
  constexpr bool isEmpty() const { return right <= left || bottom <= top; }
  constexpr bool contains(Point p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  constexpr Rect intersected(Rect o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
           std::min(bottom, o.bottom)};
    return r.isEmpty() ? Rect{} : r;
  }
  constexpr void intersect(Rect o) { *this = intersected(o); }
  constexpr Rect united(Rect o) const {
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
  constexpr void unite(Rect o) { *this = united(o); }
  friend constexpr bool operator==(Rect, Rect) = default;
};

// A colour written 0xBBGGRR, the way the screens name their colours.
struct Color {
  std::uint32_t bgr = 0;

  constexpr Color() = default;
  constexpr explicit Color(std::uint32_t value) : bgr(value & 0xFFFFFFu) {}
  constexpr std::uint8_t red() const { return bgr & 0xFF; }
  constexpr std::uint8_t green() const { return (bgr >> 8) & 0xFF; }
  constexpr std::uint8_t blue() const { return (bgr >> 16) & 0xFF; }
  // 0xAARRGGBB with full alpha, the layout of QImage::Format_ARGB32.
  constexpr std::uint32_t toArgb() const {
    return 0xFF000000u | (std::uint32_t{red()} << 16) | (std::uint32_t{green()} << 8) | blue();
  }
  static constexpr Color fromArgb(std::uint32_t argb) {
    return Color(((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16));
  }
  friend constexpr bool operator==(Color, Color) = default;
};

namespace colors {
inline constexpr Color kLightGrey{0xC0C0C0};
inline constexpr Color kRed{0x0000FF};
inline constexpr Color kDarkRed{0x00007F};
inline constexpr Color kBlue{0xFF0000};
inline constexpr Color kDarkBlue{0x7F0000};
inline constexpr Color kYellow{0x00FFFF};
inline constexpr Color kGreen{0x007F00};
inline constexpr Color kPurple{0x7F007F};
inline constexpr Color kMagenta{0xFF00FF};
inline constexpr Color kBlack{0x000000};
}  // namespace colors

}  // namespace tessaril
