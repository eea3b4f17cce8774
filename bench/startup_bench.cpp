// Start-up to the first painted window under Qt's offscreen platform, as processes: the program
// and the bare Qt window are each started, paint once, and exit (TESSARIL_EXIT_AFTER_FIRST_PAINT).
// Timed from the spawn to the exit; the peak resident memory is taken from the child's rusage.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace tessaril::bench {
namespace {

// The environment of the children: offscreen, exit after the first paint, and data and runtime
// folders of their own, so the user's stored history and the instance lock are never touched.
std::vector<std::string> childEnvironment(const QTemporaryDir& home) {
  std::vector<std::string> env;
  const auto replaced = [](const std::string& entry) {
    for (const char* name : {"QT_QPA_PLATFORM=", "TESSARIL_EXIT_AFTER_FIRST_PAINT=",
                             "XDG_DATA_HOME=", "XDG_RUNTIME_DIR=", "HOME="}) {
      if (entry.starts_with(name)) return true;
    }
    return false;
  };
  for (char** e = environ; *e != nullptr; ++e) {
    if (!replaced(*e)) env.emplace_back(*e);
  }
  const std::string root = home.path().toStdString();
  QDir().mkpath(home.filePath("data"));
  QDir().mkpath(home.filePath("runtime"));
  QFile::setPermissions(home.filePath("runtime"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  env.push_back("QT_QPA_PLATFORM=offscreen");
  env.push_back("TESSARIL_EXIT_AFTER_FIRST_PAINT=1");
  env.push_back("HOME=" + root);
  env.push_back("XDG_DATA_HOME=" + root + "/data");
  env.push_back("XDG_RUNTIME_DIR=" + root + "/runtime");
  return env;
}

void BM_StartUp(benchmark::State& state, const char* binary) {
  QTemporaryDir home;
  std::vector<std::string> envText = childEnvironment(home);
  std::vector<char*> envp;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = binary;
  char* argv[] = {program.data(), nullptr};

  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);

  long peakKiB = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, binary, &quiet, nullptr, argv, envp.data()) != 0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program did not exit cleanly after its first paint");
      break;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    peakKiB = std::max(peakKiB, usage.ru_maxrss);
  }
  posix_spawn_file_actions_destroy(&quiet);
  state.counters["peak_rss_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}

BENCHMARK_CAPTURE(BM_StartUp, tessaril, TESSARIL_BINARY)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUp, bare_qt_window, BARE_QT_WINDOW_BINARY)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUp, widgets_qt_window, WIDGETS_QT_WINDOW_BINARY)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaril::bench
