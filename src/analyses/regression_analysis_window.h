// The window that paints what regression_analysis.h computes; the computation needs no window.
#pragma once

#include <string>

#include "analyses/regression_analysis.h"
#include "shell/analysis_window.h"

namespace tessaril {

class RegressionAnalysisWindow : public AnalysisWindow {
 public:
  RegressionAnalysisWindow(AnalyzerApplication& app, ProgramWindow& parent,
                           const std::string& caption);
  void paint(Canvas& dc) override;

 private:
  void drawFrame(Canvas& dc, const RegressionAnalysis& a) const;
};

}  // namespace tessaril
