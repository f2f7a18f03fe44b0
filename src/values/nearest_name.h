// Which known names a misspelt one most likely meant: the suggestions of
// "did you mean ...?" for options, subcommands, figures and file columns,
// and the guard that keeps a misspelt column from being read as a column
// the program passes through untouched.
//
// Names are compared without regard to ASCII case; an edit is one
// inserted, deleted or replaced character, or two neighbours swapped
// ("wieght" is one edit from "weight").

#ifndef QUORVEL_VALUES_NEAREST_NAME_H_
#define QUORVEL_VALUES_NEAREST_NAME_H_

#include <span>
#include <string_view>
#include <vector>

namespace quorvel::values {

// The number of edits that turn `a` into `b`, as described above.
[[nodiscard]] int EditDistance(std::string_view a, std::string_view b);

// The edits a typing slip may make in `known`: 1, or 2 for names of eight
// characters or more, where two slips are as likely as one in a short one.
[[nodiscard]] int SlipAllowance(std::string_view known);

// The names of `known` that `given` is a slip of (within SlipAllowance of
// that name), nearest first, those equally near in the order of `known`.
// Empty when none is near enough; `given` itself is never a slip of an
// equal name (distance 0 is left out: it is not misspelt).
[[nodiscard]] std::vector<std::string_view> NearestNames(
    std::string_view given, std::span<const std::string_view> known);

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_NEAREST_NAME_H_
