#include "cli/desktop.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <iostream>

#include "history/history_csv.h"
#include "history/history_store.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/single_instance.h"
#include "screens.h"
#include "shell/application.h"

namespace tessaril {

int runDesktop(int argc, char** argv, const std::optional<std::string>& historyFile) {
  QApplication qapp(argc, argv);
  QCoreApplication::setApplicationName("tessaril");

  SingleInstance instance;
  if (!instance.acquire()) return 0;  // another copy is running: end at once, silently

  // A given file is the user's explicit choice: one that does not read stops the start rather
  // than being set aside, so that it is never touched.
  std::optional<HistoryStore> store;
  DrawHistory history;
  std::string problem;
  if (historyFile) {
    HistoryReadResult read = readHistoryFile(*historyFile);
    if (!read.history) {
      std::cerr << "tessaril: " << read.error << '\n';
      return 2;
    }
    history = std::move(*read.history);
    store.emplace(QString::fromStdString(*historyFile));
  } else {
    store.emplace(HistoryStore::defaultFilePath());
    HistoryStore::Loaded loaded = store->load();
    history = std::move(loaded.history);
    problem = std::move(loaded.problem);
  }

  AnalyzerApplication app(std::move(history), allScreenMakers());
  app.setHistorySink(&*store);
  QtDialogHost dialogs;
  app.windows().setDialogHost(&dialogs);
  QtHost host(app.windows());
  app.start();
  host.show();
  if (!problem.empty()) {
    QMessageBox::warning(&host.topLevel(), "Tessaril", QString::fromStdString(problem));
  }
  qapp.exec();
  return 0;
}

}  // namespace tessaril
