// How many of a sweep's combinations have shift counts that fit, found from
// the two shift options' values and their places in the grid rather than by
// forming each combination, so that `sweep --count` sizes a sweep of
// billions of combinations at once.

#ifndef QUORVEL_COMMANDS_SWEEP_COUNT_H_
#define QUORVEL_COMMANDS_SWEEP_COUNT_H_

#include <cstdint>
#include <string>

#include "commands/sweep_command.h"
#include "commands/sweep_shard.h"
#include "formats/row_format.h"

namespace quorvel::commands {

// The combinations in `range` whose shift counts fit (ShiftPairFits, the
// physical rule).
// Precondition: 0 <= range.begin <= range.end <= grid.rows().
std::int64_t CountFitting(const SweepGrid& grid, CombinationRange range);

// What `sweep --count` prints: CSV "combinations,fitting" and one row, or
// one JSON object {"combinations":...,"fitting":...}.
std::string SweepCountText(formats::OutputFormat format,
                           std::int64_t combinations, std::int64_t fitting);

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_SWEEP_COUNT_H_
