// Chooses between the command line and the desktop program.
#include <optional>

#include "cli/command_line.h"
#include "cli/desktop.h"

int main(int argc, char** argv) {
  if (argc > 1) return tessaril::runCommandLine(argc, argv);
  return tessaril::runDesktop(argc, argv, std::nullopt);
}
