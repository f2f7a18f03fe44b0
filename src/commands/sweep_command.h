// quorvel sweep: every combination of the values given to the vehicle
// options, computed in chunks on worker threads and written in order.

#ifndef QUORVEL_COMMANDS_SWEEP_COMMAND_H_
#define QUORVEL_COMMANDS_SWEEP_COMMAND_H_

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "commands/command_io.h"
#include "commands/command_line.h"
#include "commands/outcome.h"
#include "model/command_line_parameters.h"
#include "values/sweep_axis.h"

namespace quorvel::commands {

// Sweeps of more rows than this need --yes.
inline constexpr std::int64_t kSweepRowsWithoutYes = 10'000'000;

// The combinations of a sweep, numbered from 0: the last axis varies
// fastest; options not swept keep their defaults.
class SweepGrid {
 public:
  // Errors: an axis that ReadSweepAxis rejects; more rows than int64_t;
  // --frontal-area with any of grill, windshield and angle; a law or
  // rolling resistance that does not read.
  [[nodiscard]] static std::expected<SweepGrid, std::string> Make(
      const Arguments& arguments);

  std::int64_t rows() const { return rows_; }
  // In the order given: the last varies fastest.
  const std::vector<values::SweepAxis>& axes() const { return axes_; }
  // Precondition: 0 <= index < rows().
  VehicleInput At(std::int64_t index) const;
  // The vehicle every combination starts from: the defaults under the law
  // of --law and --rolling-resistance.
  const VehicleInput& base() const { return base_; }

 private:
  VehicleInput base_;
  std::vector<values::SweepAxis> axes_;
  std::int64_t rows_ = 1;
};

// Runs the subcommand: writes the combinations whose shift counts fit and
// says on standard error how many were left out (status 0); with --shard
// only the shard's combinations, the CSV header by shard 1 alone unless
// --header; with --count only how many combinations there are and fit.
// Over kSweepRowsWithoutYes rows (a shard's own) without --yes is a usage
// error, as are --plot with --shard and --count with --output or --plot.
[[nodiscard]] Outcome RunSweep(const Arguments& arguments, int jobs,
                               const CommandIo& io = {});

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_SWEEP_COMMAND_H_
