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
#include <string>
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

// A short form people write for a name that no count of slips reaches
// ("hp" is eight edits from "horsepower").
struct Abbreviation {
  std::string_view shortForm;
  std::string_view name;
};

// The names of `known` that `given` most likely meant, for a `given` that
// is none of them: the name of an abbreviation that `given` equals
// (without regard to ASCII case) when `known` holds that name; else the
// names that differ from `given` in case alone; else NearestNames.
[[nodiscard]] std::vector<std::string_view> SuggestedNames(
    std::string_view given, std::span<const std::string_view> known,
    std::span<const Abbreviation> abbreviations = {});

// The question that ends a message about a misspelt name, each name put
// between `prefix`ed single quotes: "did you mean '--a'?", "did you mean
// '--a' or '--b'?", "did you mean '--a', '--b' or '--c'?"; empty for no
// names.
[[nodiscard]] std::string DidYouMean(std::span<const std::string_view> names,
                                     std::string_view prefix = "");

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_NEAREST_NAME_H_
