#include "platform/qt/first_paint_exit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace tessaril {
namespace {

class FirstPaintWatcher : public QObject {
 public:
  explicit FirstPaintWatcher(QWidget& window) : QObject(&window), window_(window) {}

  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() == QEvent::Paint && target->isWidgetType() &&
        static_cast<QWidget*>(target)->window() == &window_) {
      QCoreApplication::instance()->removeEventFilter(this);
      // Queued, so that the paint in progress and the flush to the screen complete first.
      QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    }
    return false;
  }

 private:
  QWidget& window_;
};

}  // namespace

void exitAfterFirstPaintWhenAsked(QWidget& window) {
  if (qEnvironmentVariableIntValue("TESSARIL_EXIT_AFTER_FIRST_PAINT") != 1) return;
  QCoreApplication::instance()->installEventFilter(new FirstPaintWatcher(window));
}

}  // namespace tessaril
