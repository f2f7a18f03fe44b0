#include "commands/sweep_command.h"

#include <unistd.h>

#include <algorithm>
#include <optional>

#include "commands/sweep_count.h"
#include "commands/sweep_plot.h"
#include "commands/sweep_shard.h"
#include "formats/row_format.h"
#include "model/estimate.h"
#include "running/ordered_pipeline.h"
#include "running/output_file.h"
#include "running/progress.h"

namespace quorvel::commands {
namespace {

constexpr std::int64_t kChunkRows = 2048;
// Room for a row's text, so the chunk's text never copies itself over.
constexpr std::size_t kOutputRowBytes = 320;

// The rows from `begin` to `end`; with a chart (`plot` not null), also
// their values for it, from the same estimates.
running::ChunkOutput ComputeChunk(const SweepGrid& grid, std::int64_t begin,
                                  std::int64_t end,
                                  formats::OutputFormat format, bool formulas,
                                  formats::NumberStyle numbers,
                                  const SweepPlot* plot) {
  running::ChunkOutput output;
  output.text.reserve(static_cast<std::size_t>(end - begin) * kOutputRowBytes);
  for (std::int64_t index = begin; index < end; ++index) {
    const VehicleSpec vehicle = grid.At(index);
    if (!ShiftPairFits(vehicle)) {
      ++output.skipped;
      continue;
    }
    const Estimate estimate = EstimateVehicle(vehicle);
    formats::AppendComputedRow(output.text, format, std::nullopt, vehicle,
                               estimate, formulas, numbers);
    if (plot != nullptr) {
      AppendChartValues(*plot, grid, vehicle, estimate, output.values);
    }
    ++output.rows;
  }
  return output;
}

// Options that cannot go together: a chart of one shard would be a piece
// of a chart, and --count computes no rows to write or draw.
std::optional<std::string> OptionConflict(const Arguments& arguments) {
  if (arguments.plotPath && arguments.shard) {
    return "--plot draws the whole sweep: it does not take --shard";
  }
  if (arguments.count && (arguments.plotPath || arguments.outputPath)) {
    return "--count writes to standard output and takes neither --output "
           "nor --plot";
  }
  return std::nullopt;
}

// The combinations this run computes: the whole sweep, or the shard that
// --shard names.
struct Slice {
  std::optional<Shard> shard;
  CombinationRange range;
  std::string name;  // as messages name it
};

std::expected<Slice, std::string> SliceOf(const Arguments& arguments,
                                          std::int64_t combinations) {
  if (!arguments.shard) {
    return Slice{std::nullopt, {0, combinations}, "the sweep"};
  }
  auto shard = ReadShard(*arguments.shard);
  if (!shard) return std::unexpected(shard.error());
  return Slice{*shard, ShardRange(combinations, *shard), ShardName(*shard)};
}

Outcome WriteCount(formats::OutputFormat format, std::int64_t combinations,
                   std::int64_t fitting) {
  const std::string text = SweepCountText(format, combinations, fitting);
  if (auto written = running::Output::StandardOutput().Write(text); !written) {
    return {kExitWriteFailed, written.error()};
  }
  return {};
}

}  // namespace

std::expected<SweepGrid, std::string> SweepGrid::Make(
    const Arguments& arguments) {
  SweepGrid grid;
  for (const auto& [id, text] : arguments.vehicleOptions) {
    auto axis = values::ReadSweepAxis(ParameterOf(id), text);
    if (!axis) return std::unexpected(axis.error());
    if (grid.rows_ > INT64_MAX / axis->count()) {
      return std::unexpected("the sweep has more than " +
                             std::to_string(INT64_MAX) + " rows");
    }
    grid.rows_ *= axis->count();
    grid.axes_.push_back(std::move(*axis));
  }
  return grid;
}

VehicleSpec SweepGrid::At(std::int64_t index) const {
  VehicleSpec vehicle = DefaultVehicle();
  for (auto axis = axes_.rbegin(); axis != axes_.rend(); ++axis) {
    SetParameter(vehicle, axis->id(), axis->At(index % axis->count()));
    index /= axis->count();
  }
  return vehicle;
}

Outcome RunSweep(const Arguments& arguments, int jobs) {
  auto made = SweepGrid::Make(arguments);
  if (!made) return {kExitUsage, made.error()};
  const auto grid = std::make_shared<const SweepGrid>(std::move(*made));
  if (auto conflict = OptionConflict(arguments)) return {kExitUsage, *conflict};
  const auto slice = SliceOf(arguments, grid->rows());
  if (!slice) return {kExitUsage, slice.error()};
  const CombinationRange range = slice->range;
  if (range.size() > kSweepRowsWithoutYes && !arguments.yes &&
      !arguments.count) {
    return {kExitUsage, slice->name + " has " + std::to_string(range.size()) +
                            " rows, more than " +
                            std::to_string(kSweepRowsWithoutYes) +
                            ": add --yes to run it"};
  }
  const auto plot = PlanSweepPlot(arguments, *grid);
  if (!plot) return {kExitUsage, plot.error()};
  if (arguments.count) {
    return WriteCount(arguments.format, range.size(),
                      CountFitting(*grid, range));
  }
  // Both files are opened before any row is computed: one that cannot be
  // written is refused first.
  auto output = running::Output::Open(arguments.outputPath);
  if (!output) return {kExitWriteFailed, output.error()};
  std::optional<running::Output> chart;
  if (*plot) {
    auto opened = running::Output::Open((*plot)->path);
    if (!opened) return {kExitWriteFailed, opened.error()};
    chart.emplace(std::move(*opened));
  }
  // Concatenated in order, the shards' outputs are the whole sweep's.
  if (!slice->shard || slice->shard->index == 1 || arguments.header) {
    std::string header;
    formats::AppendHeader(header, arguments.format, false, arguments.formulas);
    if (auto written = output->Write(header); !written) {
      return {kExitWriteFailed, written.error()};
    }
  }

  // The chart is drawn from the rows as they are written.
  const SweepPlot* plan = *plot ? &**plot : nullptr;
  std::optional<SweepPlotDrawing> drawing;
  if (plan != nullptr) drawing.emplace(*plan, *grid);
  const std::size_t rowBytes =
      kOutputRowBytes +
      (plan != nullptr ? sizeof(double) * (2 + plan->request.figures.size())
                       : 0);

  running::Progress progress(STDERR_FILENO, range.size());
  std::int64_t done = 0;
  std::int64_t skipped = 0;
  running::OrderedPipeline pipeline(
      jobs,
      [&](const running::ChunkOutput& chunk)
          -> std::expected<void, std::string> {
        if (auto written = output->Write(chunk.text); !written) return written;
        if (drawing) drawing->Add(chunk.values);
        done += chunk.rows + chunk.skipped;
        skipped += chunk.skipped;
        progress.Update(done);
        return {};
      });
  const formats::OutputFormat format = arguments.format;
  const bool formulas = arguments.formulas;
  const formats::NumberStyle numbers = arguments.numbers;
  for (std::int64_t begin = range.begin; begin < range.end;
       begin += kChunkRows) {
    const std::int64_t end = std::min(range.end, begin + kChunkRows);
    const auto rows = static_cast<std::size_t>(end - begin);
    if (auto submitted = pipeline.Submit(
            [grid, begin, end, format, formulas, numbers, plan] {
              return ComputeChunk(*grid, begin, end, format, formulas, numbers,
                                  plan);
            },
            rows * rowBytes);
        !submitted) {
      return {kExitWriteFailed, submitted.error()};
    }
  }
  if (auto finished = pipeline.Finish(); !finished) {
    return {kExitWriteFailed, finished.error()};
  }
  if (auto committed = output->Commit(); !committed) {
    return {kExitWriteFailed, committed.error()};
  }
  if (drawing) {
    if (auto drawn = WriteSweepPlot(drawing->Render(), *chart); !drawn) {
      return {kExitWriteFailed, drawn.error()};
    }
  }
  if (skipped > 0) {
    return {kExitOk, std::to_string(skipped) + " of " +
                         std::to_string(range.size()) + " combinations " +
                         (slice->shard ? "of " + slice->name + " " : "") +
                         "left out: their quarter-mile shifts "
                         "do not fit the available shifts"};
  }
  return {};
}

}  // namespace quorvel::commands
