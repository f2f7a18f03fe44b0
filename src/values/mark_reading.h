// A mark's figure as `match --target` names it: the mark as --marks takes
// it, for its time ("0-100kmh", "eighth"), or one of the columns its
// figures are printed in ("time_to_100_kmh_s", "time_to_660_ft_s",
// "speed_at_660_ft_mph").

#ifndef QUORVEL_VALUES_MARK_READING_H_
#define QUORVEL_VALUES_MARK_READING_H_

#include <expected>
#include <string>
#include <string_view>

#include "model/match_target.h"

namespace quorvel::values {

// The mark's time or speed `text` names. A column gives the mark labelled
// as --marks would write it ("time_to_100_kmh_s" is 0-100kmh), the same
// mark as that text gives. Errors: ReadMark's (the text quoted, what is
// wrong, the accepted forms), or for a text that has a column's shape but
// names no mark's column, that it is not one.
[[nodiscard]] std::expected<MarkReading, std::string> ReadMarkReading(
    std::string_view text);

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_MARK_READING_H_
