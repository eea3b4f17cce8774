// The draw entry: the six numbers of a draw chosen by clicks on a 6 x 7 grid of the numbers 1 to
// 42, kept sorted. The pure part turns a click into the new selection; the screen draws it and
// stores a complete entry.
#pragma once

#include <string>

#include "history/draw_history.h"
#include "platform/geometry.h"
#include "shell/analysis_window.h"

namespace tessaril {

// The grid's geometry: number v (1..42) sits in column (v - 1) / 7 and row (v - 1) % 7.
Rect EntryCellFrame(int number);
Rect EntrySelectionMark(int number);
Point EntryNumberTextAt(int number);
// Presses strictly inside this box reach the grid; right and bottom excluded.
inline constexpr Rect kEntryClickBox{63, 143, 303, 411};

// One click at (clickX, clickY): a chosen number is deselected, otherwise the number fills the
// first empty position (nothing when all six are taken); then the numbers are sorted. Returns
// the number whose mark must be erased, or 0. A click off the grid changes nothing.
int ApplyEntryClick(DrawRecord& numbers, int clickX, int clickY);
// 1 while any position is empty, else 0.
int EntryInvalidFlag(const DrawRecord& numbers);
// The text of one number box: four characters, " 25 " or "  5 ".
std::string EntryBoxText(int value);

class DrawEntryScreen : public AnalysisWindow {
 public:
  DrawEntryScreen(AnalyzerApplication& app, ProgramWindow& parent, const std::string& caption);

  void paint(Canvas& dc) override;
  void leftButtonDown(Point p) override;
  // Applies the last click and redraws the boxes, the marks and the validity message, outside
  // the paint cycle.
  void entryClickRedraw() override;

 protected:
  bool ownCommand(int id) override;

 private:
  void drawStaticLayout(Canvas& dc);
  void save();
};

}  // namespace tessaril
