#include "platform/qt/single_instance.h"

#include <QDir>
#include <QStandardPaths>

namespace tessaril {

SingleInstance::SingleInstance(QString directory) {
  if (directory.isEmpty()) {
    directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  }
  if (directory.isEmpty()) directory = QDir::tempPath();
  path_ = QDir(directory).filePath("tessaril.lock");
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire() {
  if (lock_ != nullptr && lock_->isLocked()) return true;
  lock_ = std::make_unique<QLockFile>(path_);
  // Never stale by age (a copy may run for days), but stale as soon as its process is gone.
  lock_->setStaleLockTime(0);
  return lock_->tryLock(0);
}

}  // namespace tessaril
