// The draw history image: header, the ring of the latest 208 draws and the archive of every draw,
// as six-byte records. Holds the data and keeps its invariants; computes nothing else.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tessaril {

using DrawRecord = std::array<std::uint8_t, 6>;

inline constexpr int kRingSize = 208;
inline constexpr int kShippedDrawCount = 939;
inline constexpr int kShippedRecordCount = 1 + kRingSize + kShippedDrawCount;  // 1148

// Record 0 is the header (byte 1 RingPosition, byte 2 RingWraps, bytes 3-6 reserved), records
// 1..208 the ring slots, records 209.. the archive, draw index i at record 209 + i.
class DrawHistory {
 public:
  DrawHistory() = default;
  explicit DrawHistory(std::vector<DrawRecord> records) : records_(std::move(records)) {}

  // The history compiled into the program.
  static const DrawHistory& shipped();
  // An image of the given draws with the ring filled by the invariant; the ring's newest slot is
  // ((count - 1) mod 208) + 1 and wraps = (count - position) / 208, so that count = wraps * 208 +
  // position.
  static DrawHistory fromDraws(std::span<const DrawRecord> draws);

  const std::vector<DrawRecord>& records() const { return records_; }
  const DrawRecord& header() const { return records_[0]; }
  int headerRingPosition() const { return records_[0][0]; }
  int headerRingWraps() const { return records_[0][1]; }
  int archiveSize() const { return static_cast<int>(records_.size()) - 1 - kRingSize; }

  const DrawRecord& ringSlot(int slot) const { return records_[static_cast<std::size_t>(slot)]; }
  const DrawRecord& draw(int index) const {
    return records_[static_cast<std::size_t>(1 + kRingSize + index)];
  }

  // Replaces draw `index` in the archive and, when it lies within the ring, in its ring slot.
  void replaceDraw(int index, const DrawRecord& numbers);
  // Appends a draw: the archive grows by one, the ring position advances (wrapping to slot 1 with
  // one more wrap) and that slot receives the numbers.
  void appendDraw(const DrawRecord& numbers);

  // Ring slot s holds draw DrawCount - ((RingPosition - s) mod 208) for every s, and the header
  // agrees with the archive size. Returns false on any mismatch.
  bool invariantsHold() const;

  friend bool operator==(const DrawHistory&, const DrawHistory&) = default;

 private:
  std::vector<DrawRecord> records_;
};

}  // namespace tessaril
