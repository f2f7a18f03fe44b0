#include "commands/sweep_command.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "commands/column_option.h"
#include "commands/estimate_command.h"
#include "commands/sweep_count.h"
#include "commands/sweep_plot.h"
#include "commands/sweep_shard.h"
#include "formats/row_format.h"
#include "model/estimate.h"
#include "running/output_file.h"
#include "running/streamed_run.h"
#include "values/frontal_area_text.h"

namespace quorvel::commands {
namespace {

// The rows from `begin` to `end`; with a chart (`plot` not null), also
// their values for it, from the same estimates.
running::ChunkOutput ComputeChunk(const SweepGrid& grid, std::int64_t begin,
                                  std::int64_t end,
                                  formats::OutputFormat format, bool formulas,
                                  formats::NumberStyle numbers,
                                  std::span<const Mark> marks, UnitSystem units,
                                  const formats::ColumnChoice* choice,
                                  const SweepPlot* plot, bool intervals,
                                  const std::function<bool()>& stopped) {
  running::ChunkOutput output;
  output.text.reserve(static_cast<std::size_t>(end - begin) *
                      running::kOutputRowBytes);
  for (std::int64_t index = begin; index < end; ++index) {
    if (stopped && stopped()) break;
    const VehicleInput vehicle = grid.At(index);
    if (!ShiftPairFits(vehicle.spec, RangeSet::kPhysical)) {
      ++output.skipped;
      continue;
    }
    const Estimate estimate =
        EstimateVehicle(vehicle.spec, vehicle.fixed, marks);
    const LawColumn law(vehicle, intervals, &estimate);
    formats::AppendComputedRow(output.text, format, std::nullopt, vehicle,
                               estimate, formulas, numbers, law.cells, marks,
                               units, choice);
    if (plot != nullptr) {
      AppendChartValues(*plot, grid, vehicle, estimate, output.values);
    }
    ++output.rows;
  }
  return output;
}

// An error for options that cannot go together: a chart of one shard would
// be a piece of a chart, and --count computes no rows to write or draw.
[[nodiscard]] std::expected<void, std::string> CheckOptionsAgree(
    const Arguments& arguments) {
  if (arguments.sweep.plotPath && arguments.sweep.shard) {
    return std::unexpected(
        "--plot draws the whole sweep: it does not take --shard");
  }
  if (arguments.sweep.count &&
      (arguments.sweep.plotPath || arguments.outputPath)) {
    return std::unexpected(
        "--count writes to standard output and takes neither --output "
        "nor --plot");
  }
  return {};
}

// The combinations this run computes: the whole sweep, or the shard that
// --shard names.
struct Slice {
  std::optional<Shard> shard;
  CombinationRange range;
  std::string name;  // as messages name it
};

[[nodiscard]] std::expected<Slice, std::string> SliceOf(
    const Arguments& arguments, std::int64_t combinations) {
  if (!arguments.sweep.shard) {
    return Slice{std::nullopt, {0, combinations}, "the sweep"};
  }
  auto shard = ReadShard(*arguments.sweep.shard);
  if (!shard) return std::unexpected(shard.error());
  return Slice{*shard, ShardRange(combinations, *shard), ShardName(*shard)};
}

Outcome WriteCount(const CommandIo& io, formats::OutputFormat format,
                   std::int64_t combinations, std::int64_t fitting) {
  const std::string text = SweepCountText(format, combinations, fitting);
  auto output = io.open(std::nullopt);
  if (!output) return {kExitWriteFailed, output.error()};
  if (auto written = output->Write(text); !written) {
    return {kExitWriteFailed, written.error()};
  }
  return {};
}

// The header row, when this run writes one: concatenated in order, the
// shards' outputs are the whole sweep's.
std::string HeaderOf(const Arguments& arguments, const SweepGrid& grid,
                     const Slice& slice, const formats::ColumnChoice* choice) {
  std::string header;
  if (slice.shard && slice.shard->index != 1 && !arguments.sweep.header) {
    return header;
  }
  formats::AppendHeader(header, arguments.format, false, arguments.formulas,
                        LawColumn(grid.base(), arguments.intervals).names,
                        arguments.marks, arguments.units, choice);
  return header;
}

// The rows' columns, from which --columns chooses.
std::vector<formats::RowColumn> SweepColumns(const Arguments& arguments,
                                             const SweepGrid& grid) {
  return formats::RowColumns(false, arguments.formulas,
                             LawColumn(grid.base(), arguments.intervals).names,
                             arguments.marks, arguments.units);
}

// The header and the rows of the combinations of `slice`, written to
// `output` as they are computed; with a chart (`drawing` not null), their
// values added to it; the rows end early once `stopped` says so (see
// CommandIo). Returns how many rows were left out.
[[nodiscard]] std::expected<std::int64_t, std::string> StreamRows(
    const Arguments& arguments, int jobs, std::shared_ptr<const SweepGrid> grid,
    const Slice& slice, std::shared_ptr<const formats::ColumnChoice> choice,
    const SweepPlot* plan, SweepPlotDrawing* drawing, running::Output& output,
    const std::function<bool()>& stopped) {
  running::StreamedRun::ChunkValues addValues;
  if (drawing != nullptr) {
    addValues = [drawing](const running::ChunkOutput& chunk) {
      drawing->Add(chunk.values);
    };
  }
  const CombinationRange range = slice.range;
  running::StreamedRun run(jobs, output, range.size(), std::move(addValues));
  if (auto written = run.Write(HeaderOf(arguments, *grid, slice, choice.get()));
      !written) {
    return std::unexpected(written.error());
  }
  const std::size_t rowBytes =
      running::kOutputRowBytes +
      (plan != nullptr ? sizeof(double) * (2 + plan->request.figures.size())
                       : 0);
  const formats::OutputFormat format = arguments.format;
  const bool formulas = arguments.formulas;
  const formats::NumberStyle numbers = arguments.numbers;
  const UnitSystem units = arguments.units;
  const bool intervals = arguments.intervals;
  const auto marks = std::make_shared<const std::vector<Mark>>(arguments.marks);
  const auto chunkRows = static_cast<std::int64_t>(running::kChunkRows);
  for (std::int64_t begin = range.begin; begin < range.end;
       begin += chunkRows) {
    const std::int64_t end = std::min(range.end, begin + chunkRows);
    const auto rows = static_cast<std::size_t>(end - begin);
    if (auto submitted = run.Submit(
            [grid, begin, end, format, formulas, numbers, marks, units, choice,
             plan, intervals, stopped] {
              return ComputeChunk(*grid, begin, end, format, formulas, numbers,
                                  *marks, units, choice.get(), plan, intervals,
                                  stopped);
            },
            rows * rowBytes);
        !submitted) {
      return std::unexpected(submitted.error());
    }
  }
  if (auto finished = run.Finish(); !finished) {
    return std::unexpected(finished.error());
  }
  return run.counts().skipped;
}

// The outcome of a run whose rows were all written: a note of the
// combinations left out, if any.
Outcome Finished(const Slice& slice, std::int64_t skipped) {
  if (skipped == 0) return {};
  return {kExitOk, std::to_string(skipped) + " of " +
                       std::to_string(slice.range.size()) + " combinations " +
                       (slice.shard ? "of " + slice.name + " " : "") +
                       "left out: their quarter-mile shifts "
                       "do not fit the available shifts"};
}

// Checks what the options ask before any file is opened: an error for a
// sweep too large to run without --yes.
[[nodiscard]] std::expected<void, std::string> CheckSize(
    const Arguments& arguments, const Slice& slice) {
  if (slice.range.size() > kSweepRowsWithoutYes && !arguments.sweep.yes &&
      !arguments.sweep.count) {
    return std::unexpected(
        slice.name + " has " + std::to_string(slice.range.size()) +
        " rows, more than " + std::to_string(kSweepRowsWithoutYes) +
        ": add --yes to run it");
  }
  return {};
}

}  // namespace

std::expected<SweepGrid, std::string> SweepGrid::Make(
    const Arguments& arguments) {
  // A kind of gearbox and counted shifts are no values to vary: give the
  // kind's shift time and the counts as numbers instead.
  if (arguments.gearbox) {
    return std::unexpected(
        "sweep takes no --gearbox: give its shift time with --shift-time ("
        "see 'quorvel estimate --help') and the shift counts as numbers");
  }
  if (arguments.specSheet.any()) {
    return std::unexpected(
        "sweep takes no spec-sheet option (--width, --height, --curb-weight, "
        "--load, --gears): it varies the vehicle options themselves, so give "
        "--frontal-area, --drag-coefficient, --weight and --available-shifts "
        "instead");
  }
  if (CountsShifts(arguments)) {
    return std::unexpected(
        "sweep cannot count the quarter-mile shifts (auto): give them as "
        "numbers");
  }
  SweepGrid grid;
  grid.base_ = DefaultInput();
  const bool densityGiven =
      std::ranges::any_of(arguments.vehicleOptions, [](const auto& given) {
        return given.first == ParameterId::kAirDensity;
      });
  auto fixed = values::ApplyLaw(grid.base_.fixed, arguments.law, densityGiven,
                                values::Naming::kOption);
  if (!fixed) return std::unexpected(fixed.error());
  grid.base_.fixed = *fixed;
  std::vector<ParameterId> given;
  for (const auto& [id, text] : arguments.vehicleOptions) {
    given.push_back(id);
    auto axis = values::ReadSweepAxis(ParameterOf(id), text);
    if (!axis) return std::unexpected(axis.error());
    if (grid.rows_ > INT64_MAX / axis->count()) {
      return std::unexpected("the sweep has more than " +
                             std::to_string(INT64_MAX) + " rows");
    }
    grid.rows_ *= axis->count();
    grid.axes_.push_back(std::move(*axis));
  }
  if (std::string conflict = values::FrontalAreaConflict(given);
      !conflict.empty()) {
    return std::unexpected(conflict);
  }
  return grid;
}

VehicleInput SweepGrid::At(std::int64_t index) const {
  VehicleInput vehicle = base_;
  for (auto axis = axes_.rbegin(); axis != axes_.rend(); ++axis) {
    SetValue(vehicle, axis->id(), axis->At(index % axis->count()));
    index /= axis->count();
  }
  return vehicle;
}

Outcome RunSweep(const Arguments& arguments, int jobs, const CommandIo& io) {
  auto made = SweepGrid::Make(arguments);
  if (!made) return {kExitUsage, made.error()};
  const auto grid = std::make_shared<const SweepGrid>(std::move(*made));
  if (auto agree = CheckOptionsAgree(arguments); !agree) {
    return {kExitUsage, agree.error()};
  }
  const auto slice = SliceOf(arguments, grid->rows());
  if (!slice) return {kExitUsage, slice.error()};
  if (auto sized = CheckSize(arguments, *slice); !sized) {
    return {kExitUsage, sized.error()};
  }
  const auto plot = PlanSweepPlot(arguments, *grid);
  if (!plot) return {kExitUsage, plot.error()};
  auto chosen = ChosenColumns(arguments, SweepColumns(arguments, *grid));
  if (!chosen) return {kExitUsage, chosen.error()};
  std::shared_ptr<const formats::ColumnChoice> choice;
  if (*chosen) {
    choice = std::make_shared<const formats::ColumnChoice>(std::move(**chosen));
  }
  if (arguments.sweep.count) {
    return WriteCount(io, arguments.format, slice->range.size(),
                      CountFitting(*grid, slice->range));
  }
  // Both files are opened before any row is computed: one that cannot be
  // written is refused first.
  auto output = io.open(arguments.outputPath);
  if (!output) return {kExitWriteFailed, output.error()};
  std::optional<running::Output> chart;
  if (*plot) {
    auto opened = io.open((*plot)->path);
    if (!opened) return {kExitWriteFailed, opened.error()};
    chart.emplace(std::move(*opened));
  }
  // The chart is drawn from the rows as they are written.
  const SweepPlot* plan = *plot ? &**plot : nullptr;
  std::optional<SweepPlotDrawing> drawing;
  if (plan != nullptr) drawing.emplace(*plan, *grid);
  const auto skipped =
      StreamRows(arguments, jobs, grid, *slice, choice, plan,
                 drawing ? &*drawing : nullptr, *output, io.stopped);
  // Rows stopped by standard output's reader going away still leave the
  // chart whole: it is written before the run ends as that reader asks.
  if (!skipped && !(drawing && running::Output::StandardOutputReaderGone())) {
    return {kExitWriteFailed, skipped.error()};
  }
  if (drawing) {
    if (auto drawn = WriteSweepPlot(drawing->Render(), *chart); !drawn) {
      return {kExitWriteFailed, drawn.error()};
    }
  }
  if (!skipped) return {kExitWriteFailed, skipped.error()};
  return Finished(*slice, *skipped);
}

}  // namespace quorvel::commands
