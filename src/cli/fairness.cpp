#include "cli/fairness.h"

#include <boost/math/distributions/chi_squared.hpp>

#include "shell/decimal_text.h"

namespace tessaril {

FairnessTest TestFairness(const std::array<int, 43>& counts) {
  FairnessTest t;
  for (int k = 1; k <= 42; ++k) t.numbersDrawn += counts[static_cast<std::size_t>(k)];
  t.drawsCounted = t.numbersDrawn / 6;
  t.expected = t.drawsCounted * 6.0 / 42.0;
  if (t.expected <= 0) return t;  // nothing drawn: there is nothing to test

  double sum = 0;
  for (int k = 1; k <= 42; ++k) {
    const double d = counts[static_cast<std::size_t>(k)] - t.expected;
    sum += d * d / t.expected;
  }
  t.chiSquare = sum;
  t.adjustedChiSquare = sum * FairnessTest::kDrawAdjustment;
  const boost::math::chi_squared distribution(FairnessTest::kDegreesOfFreedom);
  t.pValue = boost::math::cdf(boost::math::complement(distribution, *t.adjustedChiSquare));
  t.enoughDraws = t.expected >= FairnessTest::kMinExpected;
  if (t.enoughDraws) t.consistent = *t.pValue >= 0.05;
  return t;
}

std::string PValueText(double p) {
  return p < 0.0001 ? "< 0.0001" : FixedDecimals(p, 4);
}

std::string FairnessVerdict(const FairnessTest& t) {
  if (!t.pValue) return "No numbers were drawn in these draws, so there is nothing to test.";
  if (!t.consistent) {
    return "Too few draws to tell whether the counts are consistent with a fair draw at the 5 % "
           "level: each number is expected " +
           FixedDecimals(t.expected, 2) + " times, and the chi-square test needs at least " +
           FixedDecimals(FairnessTest::kMinExpected, 0) + ".";
  }
  const std::string p = "(chi-square test, p " + std::string(*t.pValue < 0.0001 ? "" : "= ") +
                        PValueText(*t.pValue) + ").";
  if (*t.consistent) return "The counts are consistent with a fair draw at the 5 % level " + p;
  return "The counts are not consistent with a fair draw at the 5 % level " + p;
}

}  // namespace tessaril
