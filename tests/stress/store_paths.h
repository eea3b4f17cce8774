// Canvas pixel tests run twice: with the processor's 64-byte stores (where it has them) and with
// the 16-byte path every x86-64 processor has.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/canvas.h"

namespace tessaril {

class BothStorePaths : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    previous_ = Canvas::setWideStores(GetParam());
    if (GetParam() && !Canvas::wideStores()) GTEST_SKIP() << "no 64-byte stores here";
  }
  void TearDown() override { Canvas::setWideStores(previous_); }

 private:
  bool previous_ = false;
};

inline std::string StorePathName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "Wide" : "Narrow";
}

}  // namespace tessaril
