// The main window: picture, eleven buttons, the menu MENUM; creating it prepares the shared data.
#pragma once

#include "shell/program_window.h"

namespace tessaril {

class MainWindow : public ProgramWindow {
 public:
  explicit MainWindow(AnalyzerApplication& app);

  void paint(Canvas& dc) override;
};

// Grays the About item and the help items 109..118 of the main window's menu.
void GrayMainMenu(ProgramWindow& mainWindow);

}  // namespace tessaril
