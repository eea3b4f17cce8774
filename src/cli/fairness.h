// Whether 42 counts of drawn numbers are consistent with a fair draw: the expected count of each
// number and a chi-square test against it. Reads only the counts it is given.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace tessaril {

struct FairnessTest {
  static constexpr int kDegreesOfFreedom = 41;
  // Pearson's statistic over counts of six different numbers per draw has the mean 36, not 41:
  // the six numbers of a draw cannot repeat, so each count varies less than a free multinomial
  // count would. Scaling by (42 - 1) / (42 - 6) restores the chi-square distribution with 41
  // degrees of freedom, and the p-value is taken from the scaled statistic.
  static constexpr double kDrawAdjustment = 41.0 / 36.0;
  // The chi-square distribution describes the statistic only when every number is expected at
  // least this often; below it (a single draw gives every draw the same statistic) the p-value
  // is no guide and the test gives no verdict.
  static constexpr double kMinExpected = 5.0;

  int numbersDrawn = 0;                     // the 42 counts added up
  int drawsCounted = 0;                     // numbersDrawn / 6: the draws that were not empty
  double expected = 0;                      // each number's expected count, drawsCounted x 6 / 42
  std::optional<double> chiSquare;          // Pearson: sum of (count - expected)^2 / expected
  std::optional<double> adjustedChiSquare;  // chiSquare x kDrawAdjustment
  std::optional<double> pValue;             // P(chi-square(41) >= adjustedChiSquare)
  bool enoughDraws = false;                 // expected >= kMinExpected
  // Whether the counts pass the test at the 5 % level; none without enough draws.
  std::optional<bool> consistent;
};

// counts[k] for k = 1..42; counts[0] (empty numbers) is not part of the test.
FairnessTest TestFairness(const std::array<int, 43>& counts);

// One plain sentence on the outcome at the 5 % level.
std::string FairnessVerdict(const FairnessTest& test);

// A p-value as text reads it: four decimals, or "< 0.0001".
std::string PValueText(double p);

}  // namespace tessaril
