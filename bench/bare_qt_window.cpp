// The smallest Qt Widgets program with one 640 x 480 window painted light grey: the yardstick
// for the program's start-up time and memory.
#include <QApplication>
#include <QPainter>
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
  tessaril::exitAfterFirstPaintWhenAsked(window);
  window.show();
  return app.exec();
}
