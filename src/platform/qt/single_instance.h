// One running copy at a time: a lock file in the runtime folder.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace tessaril {

class SingleInstance {
 public:
  // The lock lives in `directory`, by default the user's runtime folder.
  explicit SingleInstance(QString directory = {});
  ~SingleInstance();

  // True when no other live copy holds the lock; a lock left by a crashed copy does not count.
  bool acquire();
  QString lockPath() const { return path_; }

 private:
  QString path_;
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace tessaril
