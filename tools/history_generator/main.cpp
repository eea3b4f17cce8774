// Writes the shipped draw history: src/history/shipped_history.cpp and data/history.csv.
// The binding rows are fixed; every other draw comes from a fixed seed, placed and repaired so
// that the history shows every figure the screens report from it. Running it again gives
// byte-identical files; it writes nothing unless every figure holds.
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "binding_rows.h"
#include "draw_grid.h"
#include "history/history_csv.h"
#include "placement.h"
#include "repair.h"
#include "shipped_checks.h"
#include "shipped_source.h"

namespace tessaril::historygen {
namespace {

// Changing this value changes the whole random stream, and with it the open draws of the generated
// history.
constexpr std::uint32_t kSeed = 19880102;
// Bounds the number of full restarts, so that constraints which cannot be met end in an error
// message instead of an endless loop.
constexpr int kMaxAttempts = 200;

// Flattens the grid into draws in index order. Binding rows are copied as listed, in their own
// order of numbers; the others come out ascending because n runs upwards. Nothing bounds j, so
// each open draw must already have exactly six numbers: fillOpenPlaces brings it there and
// repairFigures keeps it there by swapping one for one.
std::vector<DrawRecord> archiveOf(const DrawGrid& grid) {
  std::vector<DrawRecord> draws(kDraws);
  for (const auto& row : bindingRows()) draws[static_cast<std::size_t>(row.index)] = row.numbers;
  for (int i = 0; i < kDraws; ++i) {
    if (grid.binding(i)) continue;
    auto& record = draws[static_cast<std::size_t>(i)];
    std::size_t j = 0;
    for (int n = 1; n <= 42; ++n) {
      if (grid.holds(i, n)) record[j++] = static_cast<std::uint8_t>(n);
    }
  }
  return draws;
}

struct Step {
  const char* what;  // the figure the step could not reach, for the failure message
  bool (*run)(DrawGrid&, RandomSource&);
};

// The order matters. Number 1 goes first because several later steps count how often their own
// number meets it, fillOpenPlaces takes whatever the placements left open, and repairFigures needs
// complete draws to swap in.
constexpr Step kSteps[] = {
    {"1's gaps, its 88 draws in the first 600 and its last draw before the window at 726",
     placeNumberOne},
    {"41's trend line falling to exactly 212", placeNumberFortyOne},
    {"14's 136 draws with 19 gaps of 0", placeNumberFourteen},
    {"the 'OVERDUE' band counts of 8, 16 and 42", placeOverdueNumbers},
    {"18, 22, 35 and 38 six times each with 1", placeOnesCompanions},
    {"six different numbers in every draw, no draw repeated", fillOpenPlaces},
    {"counts 108..168, the 'OVERDUE' floor 364 and 1's other companions 1..5", repairFigures},
};

// An attempt starts from a new grid but carries on with the same random stream, so a retry makes
// different choices while the run as a whole stays reproducible. If no attempt succeeds, `failure`
// names the step that stopped the last one.
std::optional<DrawHistory> generate(RandomSource& random, std::string& failure) {
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    DrawGrid grid;
    bool complete = true;
    for (const auto& step : kSteps) {
      if (!step.run(grid, random)) {
        failure = step.what;
        complete = false;
        break;
      }
    }
    if (complete) return DrawHistory::fromDraws(archiveOf(grid));
  }
  return std::nullopt;
}

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  // Closing flushes the buffer before the test below, so an error that shows up at the last write,
  // such as a full disk, is caught too.
  file.close();
  if (!file) {
    std::cerr << "history_generator: cannot write " << path << "\n";
    return false;
  }
  return true;
}

}  // namespace
}  // namespace tessaril::historygen

int main(int argc, char** argv) {
  using namespace tessaril::historygen;
  if (argc != 3) {
    std::cerr << "usage: history_generator <out-shipped_history.cpp> <out-history.csv>\n";
    return 2;
  }
  RandomSource random(kSeed);
  std::string failure;
  const auto history = generate(random, failure);
  if (!history) {
    std::cerr << "history_generator: constraint does not hold after " << kMaxAttempts
              << " attempts: " << failure << "\n";
    return 1;
  }
  // Runs before either output is opened, so a figure that fails leaves existing files untouched.
  const auto failures = checkShippedFacts(*history);
  for (const auto& failure : failures) {
    std::cerr << "history_generator: constraint does not hold: " << failure << "\n";
  }
  if (!failures.empty()) return 1;
  if (!writeFile(argv[1], shippedHistorySource(*history))) return 1;
  if (!writeFile(argv[2], tessaril::writeHistoryCsv(*history))) return 1;
  return 0;
}
