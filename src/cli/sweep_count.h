// How many of a sweep's combinations have shift counts that fit, found from
// the two shift options' values and their places in the grid rather than by
// forming each combination, so that `sweep --count` sizes a sweep of
// billions of combinations at once.

#ifndef QUORVEL_CLI_SWEEP_COUNT_H_
#define QUORVEL_CLI_SWEEP_COUNT_H_

#include <cstdint>
#include <string>

#include "cli/row_format.h"
#include "cli/sweep_command.h"
#include "cli/sweep_shard.h"

namespace quorvel::cli {

// The combinations in `range` whose shift counts fit (ShiftPairFits).
// Precondition: 0 <= range.begin <= range.end <= grid.rows().
std::int64_t CountFitting(const SweepGrid& grid, CombinationRange range);

// What `sweep --count` prints: CSV "combinations,fitting" and one row, or
// one JSON object {"combinations":...,"fitting":...}.
std::string SweepCountText(OutputFormat format, std::int64_t combinations,
                           std::int64_t fitting);

}  // namespace quorvel::cli

#endif  // QUORVEL_CLI_SWEEP_COUNT_H_
