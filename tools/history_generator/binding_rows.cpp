#include "binding_rows.h"

#include <array>

#include "history_facts.h"

namespace tessaril::historygen {
namespace {

constexpr std::array<BindingRow, 23> kBindingRows{{
    {0, {14, 24, 25, 28, 31, 36}},  {1, {4, 7, 9, 13, 17, 36}},     {2, {5, 9, 16, 19, 31, 39}},
    {3, {2, 4, 8, 10, 18, 35}},     {4, {3, 6, 22, 26, 27, 28}},    {139, {0, 0, 0, 0, 0, 0}},
    {277, {17, 20, 28, 16, 7, 4}},  {284, {24, 31, 38, 7, 1, 2}},   {327, {8, 16, 20, 21, 24, 3}},
    {338, {1, 11, 4, 33, 19, 6}},   {390, {2, 12, 17, 21, 26, 27}}, {399, {2, 12, 17, 21, 26, 27}},
    {424, {9, 12, 16, 34, 36, 40}}, {425, {6, 12, 22, 26, 27, 33}}, {426, {9, 12, 16, 34, 36, 40}},
    {427, {6, 12, 22, 26, 27, 33}}, {731, {7, 12, 18, 22, 31, 41}}, {732, {4, 10, 11, 20, 29, 31}},
    {934, {1, 3, 6, 7, 20, 29}},    {935, {4, 10, 18, 20, 31, 32}}, {936, {1, 7, 8, 24, 30, 37}},
    {937, {8, 32, 33, 36, 40, 41}}, {938, {2, 5, 15, 25, 27, 39}},
}};

constexpr std::array<RepeatedPair, 3> kRepeatedPairs{{{390, 399}, {424, 426}, {425, 427}}};

}  // namespace

std::span<const BindingRow> bindingRows() {
  return kBindingRows;
}

std::span<const RepeatedPair> repeatedPairs() {
  return kRepeatedPairs;
}

NumberMask maskOf(const DrawRecord& record) {
  NumberMask mask = 0;
  for (auto n : record) {
    if (n != 0) mask |= bit(n);
  }
  return mask;
}

}  // namespace tessaril::historygen
