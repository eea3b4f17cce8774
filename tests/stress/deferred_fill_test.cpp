// A deferred fill (Canvas::fillRectDeferred) must leave exactly the pixels a plain fill drawn at
// once leaves, whatever is drawn after it: random sequences of every primitive, drawn once over a
// deferred fill and once over a plain one, compared over the whole canvas, with the 64-byte and
// the 16-byte stores; then the cases the sweep's bookkeeping has edges for.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "shell/drawing_surface.h"
#include "stress/store_paths.h"

namespace tessaril {
namespace {

bool samePixels(const Canvas& a, const Canvas& b) {
  return std::equal(a.bits(), a.bits() + Canvas::kWidth * Canvas::kHeight, b.bits());
}

// The first difference, for the failure message.
std::string firstDifference(const Canvas& a, const Canvas& b) {
  for (int y = 0; y < Canvas::kHeight; ++y) {
    for (int x = 0; x < Canvas::kWidth; ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) {
        return "(" + std::to_string(x) + "," + std::to_string(y) + ") deferred " +
               std::to_string(a.pixel(x, y).bgr) + " plain " + std::to_string(b.pixel(x, y).bgr);
      }
    }
  }
  return "none";
}

// Draws the same thing on both canvases; the first one's frame fill is deferred.
class Pair {
 public:
  Canvas deferred;
  Canvas plain;

  void both(const std::function<void(Canvas&)>& draw) {
    draw(deferred);
    draw(plain);
  }
  void frame(Rect area, Color c) {
    deferred.fillRectDeferred(area, c);
    plain.fillRect(area, c);
  }
};

constexpr Color kPalette[] = {colors::kLightGrey, colors::kRed,    colors::kGreen,
                              colors::kPurple,    colors::kYellow, colors::kDarkBlue,
                              colors::kMagenta,   colors::kBlack};

class DeferredFill : public BothStorePaths {};

INSTANTIATE_TEST_SUITE_P(Stores, DeferredFill, ::testing::Values(true, false), StorePathName);

// One random primitive, placed near the deferred area (and across its edges) most of the time.
struct RandomDrawing {
  std::mt19937 rng;
  Rect area;
  const Picture* picture;

  int around(int low, int high) {
    // Near an edge of [low, high) a third of the time, anywhere on (and a little off) the canvas
    // otherwise.
    if (rng() % 3 == 0) {
      const int edge = rng() % 2 ? low : high;
      return edge + static_cast<int>(rng() % 9) - 4;
    }
    return low + static_cast<int>(rng() % static_cast<unsigned>(high - low + 40)) - 20;
  }
  int x() { return around(area.left, area.right); }
  int y() { return around(area.top, area.bottom); }
  Color colour() { return kPalette[rng() % std::size(kPalette)]; }

  // Returns a description for the failure message.
  std::string step(Pair& p) {
    switch (rng() % 15) {
      case 0: {  // a bar or a tick: narrow and tall
        const Rect r = Rect::fromSize(x(), y(), 1 + static_cast<int>(rng() % 4),
                                      1 + static_cast<int>(rng() % 300));
        const Color c = colour();
        p.both([&](Canvas& dc) { dc.fillRect(r, c); });
        return "bar";
      }
      case 1: {  // a box of any size
        const int l = x(), t = y();
        const Rect r{l, t, l + static_cast<int>(rng() % 200), t + static_cast<int>(rng() % 6 + 1)};
        const Color c = colour();
        p.both([&](Canvas& dc) { dc.fillRect(r, c); });
        return "box";
      }
      case 2:
      case 3: {  // solid or dotted, horizontal or vertical, any width
        const bool horizontal = rng() % 2;
        const Point from{x(), y()};
        const int length = static_cast<int>(rng() % 400) - 100;
        const Point to =
            horizontal ? Point{from.x + length, from.y} : Point{from.x, from.y + length};
        const PenStyle style = rng() % 2 ? PenStyle::Dot : PenStyle::Solid;
        const int width = style == PenStyle::Dot ? 1 : 1 + static_cast<int>(rng() % 4);
        const Color c = colour();
        p.both([&](Canvas& dc) { PenLine(dc, from, to, style, width, c); });
        return "straight line";
      }
      case 4: {  // sloped, thin or with a wide pen
        const Point from{x(), y()};
        const Point to{x(), y()};
        const int width = 1 + static_cast<int>(rng() % 4);
        const Color c = colour();
        p.both([&](Canvas& dc) { PenLine(dc, from, to, PenStyle::Solid, width, c); });
        return "sloped line";
      }
      case 5: {
        const int l = x(), t = y();
        const Rect r{l, t, l + static_cast<int>(rng() % 300), t + static_cast<int>(rng() % 200)};
        const int width = 1 + static_cast<int>(rng() % 5);
        const Color c = colour();
        const bool hollow = rng() % 2;
        const Color inside = colour();
        p.both([&](Canvas& dc) {
          const Brush brush = dc.selectBrush(Brush{hollow, inside});
          const Pen pen = dc.selectPen(Pen{PenStyle::Solid, width, c});
          dc.rectangle(r);
          dc.selectPen(pen);
          dc.selectBrush(brush);
        });
        return "rectangle";
      }
      case 6:
      case 7: {
        std::string text;
        const int length = 1 + static_cast<int>(rng() % (rng() % 4 == 0 ? 70 : 5));
        for (int i = 0; i < length; ++i) text += static_cast<char>(32 + rng() % 95);
        const Point at{x(), y()};
        const Color ink = colour();
        const Color paper = colour();
        p.both([&](Canvas& dc) {
          dc.setTextColor(ink);
          dc.setBackgroundColor(paper);
          dc.textOut(at, text);
        });
        return "text '" + text + "'";
      }
      case 8: {
        const Point at{x(), y()};
        p.both([&](Canvas& dc) { dc.drawPicture(at, *picture); });
        return "picture";
      }
      case 9: {
        const int l = x(), t = y();
        const Rect clip = rng() % 3 == 0 ? Canvas::kBounds
                                         : Rect{l, t, l + static_cast<int>(rng() % 500),
                                                t + static_cast<int>(rng() % 400)};
        p.both([&](Canvas& dc) { dc.setClip(clip); });
        return "clip";
      }
      case 10: {
        const int px = x(), py = y();
        EXPECT_EQ(p.deferred.pixel(px, py), p.plain.pixel(px, py)) << "read at " << px << "," << py;
        return "pixel read";
      }
      case 13: {  // a polyline (the trend graph's), thin or wide
        std::vector<Point> points{{x(), y()}};
        const int n = 1 + static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i) {
          const Point last = points.back();
          points.push_back({last.x + static_cast<int>(rng() % 9) - 2,
                            last.y + static_cast<int>(rng() % 15) - 7});
        }
        const int width = 1 + static_cast<int>(rng() % 5);
        const Color c = colour();
        p.both([&](Canvas& dc) {
          const Pen pen = dc.selectPen(Pen{PenStyle::Solid, width, c});
          dc.polyline(points);
          dc.selectPen(pen);
        });
        return "polyline";
      }
      case 11: {  // a one-pixel line (a single point of a thin pen)
        const Point at{x(), y()};
        const Color c = colour();
        p.both([&](Canvas& dc) {
          PenLine(dc, at, Point{at.x + 1, at.y + 1}, PenStyle::Solid, 1, c);
        });
        return "point";
      }
      default: {  // a leader: a dotted row from an axis to a bar
        const int row = y();
        const int from = x();
        const int to = from + static_cast<int>(rng() % 500);
        const Color c = colour();
        p.both([&](Canvas& dc) { PenLine(dc, from, row, to, row, PenStyle::Dot, 1, c); });
        return "leader";
      }
    }
  }
};

Picture testPicture() {
  std::vector<Color> colours;
  for (int i = 0; i < 40 * 30; ++i) colours.push_back(kPalette[(i * 7 + i / 40) % 8]);
  return Picture::fromColors(40, 30, colours);
}

TEST_P(DeferredFill, RandomDrawingOverADeferredFillLeavesWhatAPlainFillLeaves) {
  const Picture picture = testPicture();
  const Rect areas[] = {{1, 1, 637, 439}, {40, 30, 300, 200}, {0, 0, 640, 440}, {17, 2, 33, 5}};
  for (unsigned seed = 1; seed <= 60; ++seed) {
    RandomDrawing draw{std::mt19937(seed), areas[seed % std::size(areas)], &picture};
    Pair p;
    p.both([](Canvas& dc) { dc.fillRect(Canvas::kBounds, colors::kBlue); });
    p.frame(draw.area, colors::kLightGrey);
    std::vector<std::string> steps;
    const int count = static_cast<int>(draw.rng() % 300);
    for (int i = 0; i < count; ++i) {
      // Now and then the deferred fill is written out, or a new one begins.
      if (draw.rng() % 97 == 0) p.deferred.writeDeferred();
      if (draw.rng() % 131 == 0) p.frame(draw.area, draw.colour());
      steps.push_back(draw.step(p));
    }
    ASSERT_TRUE(samePixels(p.deferred, p.plain))
        << "seed " << seed << ", " << steps.size() << " steps, last " << steps.back()
        << "; first difference " << firstDifference(p.deferred, p.plain);
  }
}

// The drawing of the chart screens: a frame, axes, labels under the bars, bars drawn from the
// right with a dotted leader from the axis to each, ticks, and labels drawn over everything.
TEST_P(DeferredFill, AChartLikeDrawingMatches) {
  std::mt19937 rng(42);
  for (int round = 0; round < 20; ++round) {
    Pair p;
    p.both([](Canvas& dc) { dc.setBackgroundColor(colors::kLightGrey); });
    p.deferred.fillRectDeferred(Rect{1, 1, 637, 439}, colors::kLightGrey);
    p.plain.fillRect(Rect{1, 1, 637, 439}, colors::kLightGrey);
    p.both([&](Canvas& dc) {
      const Brush brush = dc.selectBrush(Brush{true, colors::kLightGrey});
      dc.selectPen(Pen{PenStyle::Solid, 3, colors::kRed});
      dc.rectangle(Rect{1, 1, 637, 439});
      dc.selectBrush(brush);
      PenLine(dc, 38, 357, 630, 357, PenStyle::Solid, 3, colors::kGreen);
      for (int k = 1; k <= 42; ++k) {
        dc.setTextColor(colors::kYellow);
        dc.textOut({45 + 14 * k, 363}, std::to_string(k % 10));
      }
      PenLine(dc, 40, 5, 40, 356, PenStyle::Solid, 3, colors::kGreen);
    });
    std::vector<int> tops;
    for (int k = 0; k < 42; ++k) tops.push_back(static_cast<int>(rng() % 340) + 10);
    const int labelRow = static_cast<int>(rng() % 300);
    p.both([&](Canvas& dc) {
      for (int k = 41; k >= 0; --k) {
        const int x = 50 + 14 * k;
        PenLine(dc, x, 355, x, tops[static_cast<std::size_t>(k)], PenStyle::Solid, 3,
                colors::kPurple);
        PenLine(dc, 41, tops[static_cast<std::size_t>(k)], x, tops[static_cast<std::size_t>(k)],
                PenStyle::Dot, 1, colors::kMagenta);
      }
      for (int y = 20; y < 340; y += 13)
        PenLine(dc, 30, y, 40, y, PenStyle::Solid, 1, colors::kBlack);
      dc.setTextColor(colors::kDarkBlue);
      dc.textOut({100, labelRow}, "a label over the bars, 3.14159%");
    });
    ASSERT_TRUE(samePixels(p.deferred, p.plain))
        << "round " << round << "; first difference " << firstDifference(p.deferred, p.plain);
  }
}

// Edges of the bookkeeping, each drawn over a deferred frame and compared with the plain one.
TEST_P(DeferredFill, TheSweepsLimitsKeepThePixels) {
  const Rect area{1, 1, 637, 439};
  const std::vector<std::pair<const char*, std::function<void(Canvas&)>>> cases = {
      {"ops straddling every edge of the area",
       [](Canvas& dc) {
         dc.fillRect(Rect{-5, 100, 20, 200}, colors::kRed);
         dc.fillRect(Rect{600, 0, 640, 10}, colors::kGreen);
         dc.fillRect(Rect{300, 430, 310, 440}, colors::kPurple);
         dc.fillRect(Rect{0, 0, 640, 440}, colors::kYellow);
         dc.fillRect(Rect{200, 0, 202, 3}, colors::kBlack);
         PenLine(dc, -10, 200, 700, 200, PenStyle::Dot, 1, colors::kMagenta);
         PenLine(dc, 400, -10, 400, 500, PenStyle::Dot, 1, colors::kMagenta);
         dc.textOut({630, 430}, "cut at the corner");
         dc.textOut({-4, 0}, "and here");
       }},
      {"many tall ops starting and ending on one row",
       [](Canvas& dc) {
         for (int x = 2; x < 630; x += 3) dc.fillRect(Rect{x, 368, x + 2, 373}, colors::kDarkBlue);
         for (int x = 2; x < 630; x += 7) dc.fillRect(Rect{x, 95, x + 2, 367}, colors::kPurple);
         dc.fillRect(Rect{1, 370, 637, 371}, colors::kRed);
         dc.textOut({100, 360}, "a text over all of them");
       }},
      {"more ops than the record holds",
       [](Canvas& dc) {
         for (int i = 0; i < 5000; ++i) {
           dc.fillRect(Rect::fromSize(i % 620, (i * 7) % 430, 5, 4 + i % 3), kPalette[i % 8]);
         }
       }},
      {"more text than the record holds",
       [](Canvas& dc) {
         const std::string wide(79, 'W');
         for (int i = 0; i < 400; ++i) {
           dc.setTextColor(kPalette[i % 8]);
           dc.textOut({i % 50, i % 420}, wide);
         }
       }},
      {"more tall ops than the image holds, and a text under many of them",
       [](Canvas& dc) {
         dc.textOut({2, 100}, std::string(79, '#'));
         for (int i = 0; i < 700; ++i) {
           dc.fillRect(Rect::fromSize(i % 630, 20 + i % 100, 1 + i % 3, 50 + i % 200),
                       kPalette[i % 8]);
         }
       }},
      {"a leader under later bars and over an earlier one",
       [](Canvas& dc) {
         PenLine(dc, 200, 355, 200, 100, PenStyle::Solid, 3, colors::kPurple);
         PenLine(dc, 41, 150, 300, 150, PenStyle::Dot, 1, colors::kMagenta);
         PenLine(dc, 100, 355, 100, 50, PenStyle::Solid, 3, colors::kPurple);
         PenLine(dc, 150, 355, 150, 150, PenStyle::Solid, 3, colors::kGreen);
         PenLine(dc, 41, 151, 300, 151, PenStyle::Dot, 1, colors::kMagenta);
       }},
      {"texts meeting later bars and leaders in one row only",
       [](Canvas& dc) {
         dc.textOut({100, 100}, "over the bar's last row");
         dc.textOut({300, 200}, "and its first");
         dc.fillRect(Rect{110, 40, 113, 101}, colors::kPurple);
         dc.fillRect(Rect{310, 215, 313, 330}, colors::kPurple);
         PenLine(dc, 90, 115, 200, 115, PenStyle::Dot, 1, colors::kMagenta);
         PenLine(dc, 90, 99, 200, 99, PenStyle::Dot, 1, colors::kMagenta);
       }},
      {"a fill of one colour over a run of the same",
       [](Canvas& dc) {
         dc.fillRect(Rect{10, 10, 100, 12}, colors::kRed);
         dc.fillRect(Rect{50, 5, 53, 300}, colors::kRed);
         dc.fillRect(Rect{40, 11, 120, 13}, colors::kGreen);
       }},
      {"a picture and a point over the pending fill",
       [](Canvas& dc) {
         dc.fillRect(Rect{10, 10, 13, 300}, colors::kRed);
         static const Picture picture = testPicture();
         dc.drawPicture({5, 20}, picture);
         dc.fillRect(Rect{20, 10, 23, 300}, colors::kGreen);
         PenLine(dc, 21, 30, 22, 31, PenStyle::Solid, 1, colors::kBlack);
         dc.fillRect(Rect{15, 25, 30, 26}, colors::kPurple);
       }},
  };
  for (const auto& [name, draw] : cases) {
    Pair p;
    p.both([](Canvas& dc) { dc.fillRect(Canvas::kBounds, colors::kBlue); });
    p.frame(area, colors::kLightGrey);
    p.both(draw);
    EXPECT_TRUE(samePixels(p.deferred, p.plain))
        << name << "; first difference " << firstDifference(p.deferred, p.plain);
  }
}

// Nothing reads a stale canvas: a copy, a pixel and the rows all see the fill.
TEST_P(DeferredFill, ReadingTheCanvasWritesTheFillOut) {
  Canvas c;
  c.fillRectDeferred(Rect{10, 10, 300, 200}, colors::kRed);
  c.fillRect(Rect{20, 20, 23, 150}, colors::kGreen);
  EXPECT_TRUE(c.deferredPending());
  const Canvas copy = c;
  EXPECT_EQ(copy.pixel(15, 15), colors::kRed);
  EXPECT_EQ(copy.pixel(21, 100), colors::kGreen);
  EXPECT_FALSE(c.deferredPending());

  c.fillRectDeferred(Rect{10, 10, 300, 200}, colors::kYellow);
  EXPECT_EQ(c.pixel(100, 100), colors::kYellow);
  c.fillRectDeferred(Rect{10, 10, 300, 200}, colors::kPurple);
  EXPECT_EQ(Color::fromArgb(c.bits()[100 * Canvas::kWidth + 100]), colors::kPurple);
}

}  // namespace
}  // namespace tessaril
