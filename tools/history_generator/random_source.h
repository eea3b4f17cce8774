// A reproducible random source. Built on std::mt19937, whose output the standard fixes, with its
// own range reduction and shuffle: std::uniform_int_distribution and std::shuffle differ between
// standard libraries, and the generated data must be byte-identical everywhere.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace tessaril::historygen {

class RandomSource {
 public:
  explicit RandomSource(std::uint32_t seed) : engine_(seed) {}

  // Uniform in 0..n-1 (multiply-shift; the bias for n this small is far below anything visible).
  int below(int n) {
    const std::uint64_t word = static_cast<std::uint32_t>(engine_());
    return static_cast<int>((word * static_cast<std::uint64_t>(n)) >> 32);
  }

  // True with probability numerator / denominator.
  bool chance(int numerator, int denominator) { return below(denominator) < numerator; }

  template <typename T>
  void shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) {
      std::swap(items[i - 1], items[static_cast<std::size_t>(below(static_cast<int>(i)))]);
    }
  }

  // `count` items drawn without replacement, in random order.
  template <typename T>
  std::vector<T> sample(std::vector<T> items, std::size_t count) {
    shuffle(items);
    if (items.size() > count) items.resize(count);
    return items;
  }

 private:
  std::mt19937 engine_;
};

}  // namespace tessaril::historygen
