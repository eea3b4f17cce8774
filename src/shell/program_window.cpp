#include "shell/program_window.h"

#include "shell/application.h"
#include "shell/command_table.h"

namespace tessaril {

ProgramWindow::ProgramWindow(AnalyzerApplication& app, ProgramWindow* parent, std::string caption)
    : Window(app.windows(), parent, std::move(caption)), app_(app) {}

AppState& ProgramWindow::state() const {
  return app_.state();
}

void ProgramWindow::command(int id) {
  if (ownCommand(id)) return;
  DispatchCommand(*this, CommandKind::Button, id);
}

void ProgramWindow::destroyed() {
  DispatchCommand(*this, CommandKind::Message, WM_DESTROY);
}

}  // namespace tessaril
