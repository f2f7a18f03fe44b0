#include "commands/sweep_command.h"

#include <unistd.h>

#include <algorithm>
#include <optional>

#include "commands/sweep_plot.h"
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
                               estimate, formulas);
    if (plot != nullptr) {
      AppendChartValues(*plot, grid, vehicle, estimate, output.values);
    }
    ++output.rows;
  }
  return output;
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
  if (grid->rows() > kSweepRowsWithoutYes && !arguments.yes) {
    return {kExitUsage, "the sweep has " + std::to_string(grid->rows()) +
                            " rows, more than " +
                            std::to_string(kSweepRowsWithoutYes) +
                            ": add --yes to run it"};
  }
  const auto plot = PlanSweepPlot(arguments, *grid);
  if (!plot) return {kExitUsage, plot.error()};
  auto output = running::Output::Open(arguments.outputPath);
  if (!output) return {kExitWriteFailed, output.error()};
  std::string header;
  formats::AppendHeader(header, arguments.format, false, arguments.formulas);
  if (auto written = output->Write(header); !written) {
    return {kExitWriteFailed, written.error()};
  }

  // The chart is drawn from the rows as they are written.
  const SweepPlot* plan = *plot ? &**plot : nullptr;
  std::optional<SweepPlotDrawing> drawing;
  if (plan != nullptr) drawing.emplace(*plan, *grid);
  const std::size_t rowBytes =
      kOutputRowBytes +
      (plan != nullptr ? sizeof(double) * (2 + plan->request.figures.size())
                       : 0);

  running::Progress progress(STDERR_FILENO, grid->rows());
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
  for (std::int64_t begin = 0; begin < grid->rows(); begin += kChunkRows) {
    const std::int64_t end = std::min(grid->rows(), begin + kChunkRows);
    const auto rows = static_cast<std::size_t>(end - begin);
    if (auto submitted = pipeline.Submit(
            [grid, begin, end, format, formulas, plan] {
              return ComputeChunk(*grid, begin, end, format, formulas, plan);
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
    if (auto drawn = WriteSweepPlot(*plan, drawing->Render()); !drawn) {
      return {kExitWriteFailed, drawn.error()};
    }
  }
  if (skipped > 0) {
    return {kExitOk, std::to_string(skipped) + " of " +
                         std::to_string(grid->rows()) +
                         " combinations left out: their quarter-mile shifts "
                         "do not fit the available shifts"};
  }
  return {};
}

}  // namespace quorvel::commands
