// The one QApplication of a test program, on the offscreen platform unless told otherwise.
#pragma once

#include <QApplication>

namespace tessaril::testing {

inline QApplication& qtApp() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "tessaril_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing Qt down from exit handlers crashes in its input devices.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace tessaril::testing
