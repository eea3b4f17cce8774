// The smallest Qt Widgets program with one 640 x 480 window painted light grey: the yardstick
// for the program's start-up time and memory. Built a second time with BARE_WITH_WIDGETS, it also
// carries what the program's main window shows through Qt (a menu bar and eleven push buttons), to
// tell Qt's share of the start-up from the program's own.
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include "platform/qt/first_paint_exit.h"

namespace {

class BareWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  BareWindow window;
  window.setWindowTitle("Bare Qt window");
  window.setFixedSize(640, 480);
#ifdef BARE_WITH_WIDGETS
  auto* menu = new QMenuBar(&window);
  menu->addMenu("About")->addAction("About Tessaril");
  menu->addMenu("Help")->addAction("Frequency Analyzer Help");
  for (int i = 0; i < 11; ++i) {
    auto* button = new QPushButton(QString("Analyses button %1").arg(i), &window);
    button->setGeometry(10 + 20 * (i % 5), 279 + 35 * (i % 5), 229, 35);
  }
#endif
  tessaril::exitAfterFirstPaintWhenAsked(window);
  window.show();
  return app.exec();
}
