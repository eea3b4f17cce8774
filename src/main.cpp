// Chooses between the command line and the desktop program.
#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "history/history_store.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/single_instance.h"
#include "screens.h"
#include "shell/application.h"

#if __has_include("cli/command_line.h")
#include "cli/command_line.h"
#define TESSARIL_HAS_CLI 1
#endif

namespace {

int runDesktop(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QCoreApplication::setApplicationName("tessaril");

  tessaril::SingleInstance instance;
  if (!instance.acquire()) return 0;  // another copy is running: end at once, silently

  tessaril::HistoryStore store(tessaril::HistoryStore::defaultFilePath());
  tessaril::HistoryStore::Loaded loaded = store.load();

  tessaril::AnalyzerApplication app(std::move(loaded.history), tessaril::allScreenMakers());
  app.setHistorySink(&store);
  tessaril::QtDialogHost dialogs;
  app.windows().setDialogHost(&dialogs);
  tessaril::QtHost host(app.windows());
  app.start();
  host.show();
  if (!loaded.problem.empty()) {
    QMessageBox::warning(&host.topLevel(), "Tessaril", QString::fromStdString(loaded.problem));
  }
  qapp.exec();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef TESSARIL_HAS_CLI
  if (argc > 1) return tessaril::runCommandLine(argc, argv);
#endif
  return runDesktop(argc, argv);
}
