#include "history/draw_history.h"

#include <algorithm>
#include <cassert>

namespace tessaril {
namespace {

constexpr std::size_t kArchiveStart = 1 + kRingSize;
constexpr DrawRecord kEmptyDraw{};

// The remainder in 0..207 whatever the sign of the dividend.
int ringDistance(int value) {
  return ((value % kRingSize) + kRingSize) % kRingSize;
}

int drawCountOf(const DrawRecord& header) {
  return header[1] * kRingSize + header[0];
}

}  // namespace

DrawHistory DrawHistory::fromDraws(std::span<const DrawRecord> draws) {
  const int count = static_cast<int>(draws.size());
  const int position = count == 0 ? 0 : ((count - 1) % kRingSize) + 1;
  const int wraps = (count - position) / kRingSize;
  // The header byte holds the wraps; the calendar's range keeps real histories far below this.
  assert(wraps <= 255);

  std::vector<DrawRecord> records(kArchiveStart + draws.size(), kEmptyDraw);
  records[0] = DrawRecord{
      static_cast<std::uint8_t>(position), static_cast<std::uint8_t>(wraps), 0, 134, 0, 6};
  std::copy(draws.begin(), draws.end(), records.begin() + kArchiveStart);
  for (int slot = 1; slot <= kRingSize; ++slot) {
    const int drawNumber = count - ringDistance(position - slot);
    // With fewer than 208 draws some slots hold no draw yet; they stay empty.
    if (drawNumber >= 1) {
      records[static_cast<std::size_t>(slot)] = draws[static_cast<std::size_t>(drawNumber - 1)];
    }
  }
  return DrawHistory(std::move(records));
}

void DrawHistory::replaceDraw(int index, const DrawRecord& numbers) {
  assert(index >= 0 && index < archiveSize());
  records_[kArchiveStart + static_cast<std::size_t>(index)] = numbers;
  const int count = drawCountOf(header());
  const int age = count - (index + 1);  // 0 for the newest draw
  if (age >= 0 && age < kRingSize) {
    const int slot = ringDistance(headerRingPosition() - 1 - age) + 1;
    records_[static_cast<std::size_t>(slot)] = numbers;
  }
}

void DrawHistory::appendDraw(const DrawRecord& numbers) {
  if (records_.empty()) {
    *this = fromDraws({});
  }
  int position = headerRingPosition() + 1;
  int wraps = headerRingWraps();
  if (position > kRingSize) {
    position = 1;
    ++wraps;
  }
  assert(wraps <= 255);
  records_[0][0] = static_cast<std::uint8_t>(position);
  records_[0][1] = static_cast<std::uint8_t>(wraps);
  records_[static_cast<std::size_t>(position)] = numbers;
  records_.push_back(numbers);
}

bool DrawHistory::invariantsHold() const {
  if (records_.size() < kArchiveStart) return false;
  const int position = headerRingPosition();
  const int count = drawCountOf(header());
  if (count != archiveSize()) return false;
  if (count > 0 && (position < 1 || position > kRingSize)) return false;
  for (int slot = 1; slot <= kRingSize; ++slot) {
    const int drawNumber = count - ringDistance(position - slot);
    const DrawRecord& expected = drawNumber >= 1 ? draw(drawNumber - 1) : kEmptyDraw;
    if (ringSlot(slot) != expected) return false;
  }
  return true;
}

}  // namespace tessaril
