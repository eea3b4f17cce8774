// Runs the real program as a process under the offscreen platform, with its runtime and data
// folders in a temporary directory.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

namespace {

class Program {
 public:
  explicit Program(const QTemporaryDir& dir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", dir.path() + "/run");
    env.insert("XDG_DATA_HOME", dir.path() + "/data");
    env.insert("XDG_CONFIG_HOME", dir.path() + "/config");
    QDir().mkpath(dir.path() + "/run");
    QFile::setPermissions(dir.path() + "/run",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    process_.setProcessEnvironment(env);
    process_.setProgram(TESSARIL_BINARY);
  }
  ~Program() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  QProcess& process() { return process_; }

 private:
  QProcess process_;
};

bool waitForFile(const QString& path, int ms) {
  for (int waited = 0; waited < ms; waited += 50) {
    if (QFile::exists(path)) return true;
    QThread::msleep(50);
  }
  return false;
}

TEST(SingleInstance, SecondCopyEndsAtOnceWithExitCodeZero) {
  QTemporaryDir dir;
  Program first(dir);
  first.process().start();
  ASSERT_TRUE(first.process().waitForStarted(5000));
  ASSERT_TRUE(waitForFile(dir.path() + "/run/tessaril.lock", 10000));

  Program second(dir);
  second.process().start();
  ASSERT_TRUE(second.process().waitForFinished(10000));
  EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.process().exitCode(), 0);
  EXPECT_EQ(first.process().state(), QProcess::Running);
}

TEST(SingleInstance, LockLeftByACrashedCopyDoesNotBlock) {
  QTemporaryDir dir;
  {
    Program crashed(dir);
    crashed.process().start();
    ASSERT_TRUE(crashed.process().waitForStarted(5000));
    ASSERT_TRUE(waitForFile(dir.path() + "/run/tessaril.lock", 10000));
    ::kill(static_cast<pid_t>(crashed.process().processId()), SIGKILL);
    crashed.process().waitForFinished(5000);
  }
  ASSERT_TRUE(QFile::exists(dir.path() + "/run/tessaril.lock"));

  Program next(dir);
  next.process().start();
  ASSERT_TRUE(next.process().waitForStarted(5000));
  EXPECT_FALSE(next.process().waitForFinished(2000));  // still running: it took the stale lock
}

}  // namespace
