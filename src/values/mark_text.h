// The marks of --marks read from the text a user types: speeds in mph or
// km/h ("0-100kmh"), intervals between two speeds ("80-120kmh") and
// distances up to the quarter mile ("60ft", "400m", "eighth"), each with
// its threshold, its allowance share (model/marks.h) and its output
// columns.

#ifndef QUORVEL_VALUES_MARK_TEXT_H_
#define QUORVEL_VALUES_MARK_TEXT_H_

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "model/marks.h"

namespace quorvel::values {

// The accepted forms, as help texts and messages list them.
inline constexpr std::string_view kMarkForms =
    "0-Skmh or 0-Smph (time to a speed: 0-100kmh), A-Bkmh or A-Bmph "
    "(between two speeds, A below B: 80-120kmh), Dft or Dm up to the quarter "
    "mile, or eighth (time and speed at a distance: 60ft, 400m); S, A, B and "
    "D whole numbers";

// The largest whole number a mark takes: far beyond any speed, and within
// what its exact arithmetic holds.
inline constexpr std::uint32_t kLargestMarkNumber = 99999;

// The float nearest to numerator / denominator, rounded once from the exact
// ratio (to nearest, ties to even).
// Precondition: 0 < numerator, denominator < 2^40; the ratio within the
// normal float range.
float NearestFloatOfRatio(std::uint64_t numerator, std::uint64_t denominator);

// One mark, labelled with `text`. A speed threshold is the float nearest
// the exact speed in ft/s (60 mph is 88 ft/s, 100 km/h 3125/3429 ft/s per
// km/h); a distance in metres is the double nearest its feet. Errors quote
// the mark, say what is wrong (empty, no accepted form, a speed without its
// unit, an interval not going up, a distance beyond the quarter mile, a
// number above kLargestMarkNumber) and list kMarkForms, naming no option:
// the caller says where the mark was given.
[[nodiscard]] std::expected<Mark, std::string> ReadMark(std::string_view text);

// The marks of a comma-separated list, in its order, each as ReadMark reads
// it. Errors, finished messages naming --marks and the mark: an empty
// list or mark, a mark of no accepted form, a speed without its unit
// ("0-100"), an interval whose first speed is not below its second
// ("100-80kmh"), a distance beyond the quarter mile ("1500m"), a number
// above kLargestMarkNumber, two marks with the same columns ("eighth" and
// "660ft"); each but the last lists kMarkForms.
[[nodiscard]] std::expected<std::vector<Mark>, std::string> ReadMarks(
    std::string_view list);

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_MARK_TEXT_H_
