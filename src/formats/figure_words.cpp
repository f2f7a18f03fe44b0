/*
 * Holds each figure's label in a table whose row index is the FigureId's value, so FigureLabel is
 * a single array lookup. The static_assert rejects the build when a row's id does not match its
 * place or its label is empty; a std::array given fewer rows than kFigureCount fills the rest with
 * id 0 and an empty label, which the check also catches.
 */
#include "formats/figure_words.h"

#include <array>
#include <cstddef>

namespace quorvel::formats {
namespace {

struct FigureWords {
  FigureId id;
  std::string_view label;
};

// In FigureId order; the dashes of the speed marks are en dashes.
constexpr std::array<FigureWords, kFigureCount> kFigureWords = {{
    {FigureId::kFrontalArea, "frontal area"},
    {FigureId::kZeroToSixty,
     "0\xE2\x80\x93"
     "60 mph time"},
    {FigureId::kZeroToEighty,
     "0\xE2\x80\x93"
     "80 mph time"},
    {FigureId::kZeroToHundred,
     "0\xE2\x80\x93"
     "100 mph time"},
    {FigureId::kSixtyToEighty,
     "60\xE2\x80\x93"
     "80 mph time"},
    {FigureId::kQuarterMileTime, "quarter-mile time"},
    {FigureId::kQuarterMileSpeed, "quarter-mile speed"},
    {FigureId::kQuarterMileWindForce, "quarter-mile wind force"},
    {FigureId::kSimulationDistance, "simulation distance"},
    {FigureId::kTopSpeed, "top speed"},
    {FigureId::kTopSpeedTime, "top-speed time"},
    {FigureId::kTopSpeedWindForce, "top-speed wind force"},
    {FigureId::kTopSpeedDistance, "top-speed distance"},
}};

// Every figure has its row, in FigureId order, and a label.
static_assert([] {
  for (std::size_t i = 0; i < kFigureWords.size(); ++i) {
    if (static_cast<std::size_t>(kFigureWords[i].id) != i ||
        kFigureWords[i].label.empty()) {
      return false;
    }
  }
  return true;
}());

}  // namespace

// id must be below kFigureCount, since its value is used directly as the row index.
std::string_view FigureLabel(FigureId id) {
  return kFigureWords[static_cast<std::size_t>(id)].label;
}

}  // namespace quorvel::formats
