// The desktop program in a real Qt window under the offscreen platform: the real buttons, menus
// and dialogs reach the model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include "platform/qt/qt_host.h"
#include "resources/artwork.h"
#include "screens.h"
#include "shell/application.h"
#include "shell/command_ids.h"
#include "shell/main_window.h"
#include "support/qt_app.h"

namespace tessaril {
namespace {

using testing::qtApp;

class Desktop : public ::testing::Test {
 protected:
  Desktop() : app_(DrawHistory::shipped(), allScreenMakers()) {
    qtApp();
    app_.windows().setDialogHost(&dialogs_);
    host_ = std::make_unique<QtHost>(app_.windows());
    app_.start();
    host_->show();
  }

  QPushButton* button(const QString& text) {
    for (const auto& b : host_->pushButtons()) {
      if (b && b->text() == text) return b.data();
    }
    return nullptr;
  }

  // Runs the event loop until `done` holds or five seconds have passed.
  bool runUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (done()) loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
  }

  QtDialogHost dialogs_;
  AnalyzerApplication app_;
  std::unique_ptr<QtHost> host_;
};

TEST_F(Desktop, ExitProgramButtonEndsTheProgram) {
  QPushButton* exit = button("Exit Program");
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->geometry(), QRect(259, 260, 120, 70));
  exit->click();
  EXPECT_TRUE(app_.windows().quitRequested());
  EXPECT_TRUE(runUntil([&] { return !host_->topLevel().isVisible(); }));
}

TEST_F(Desktop, AScreenButtonOpensItsScreenInTheSameWindow) {
  QPushButton* open = button("Conjunction Analyses");
  ASSERT_NE(open, nullptr);
  open->click();
  EXPECT_EQ(app_.state().ScreenState, 3);
  EXPECT_EQ(host_->topLevel().windowTitle(), "Conjunction Analyzer");
  ASSERT_NE(button("6 Weeks"), nullptr);
  button("Exit")->click();
  EXPECT_EQ(app_.state().ScreenState, 0);
  EXPECT_EQ(host_->topLevel().windowTitle(), "Tessaril");
}

TEST_F(Desktop, AboutOpensTheAboutDialogAndEscapeClosesIt) {
  QString title;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      title = dialog->windowTitle();
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(dialog, &escape);
    }
  });
  poll.start(10);
  // Closes a dialog that ignored Escape, so that a failure cannot hang the test.
  QTimer::singleShot(5000, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->done(0);
  });
  app_.windows().chooseMenuItem(cmd::kAbout);  // returns when the dialog has ended
  poll.stop();
  EXPECT_EQ(title, "About ");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Desktop, ThePictureLandsAt177And35) {
  const QImage shown = host_->grabClientArea(1);
  const Picture& picture = bitmap1();
  for (QPoint p : {QPoint(0, 0), QPoint(285, 175), QPoint(140, 60)}) {
    EXPECT_EQ(shown.pixel(177 + p.x(), 35 + p.y()), picture.at(p.x(), p.y()).toArgb());
  }
}

}  // namespace
}  // namespace tessaril
