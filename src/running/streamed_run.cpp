/*
 * Sends each submitted chunk through the ordered pipeline, whose callback, Consume, gets the
 * chunks' outputs in order: it writes the text, hands the chunk to chunkValues_, adds up the
 * counts and updates the progress line. Finish drains the pipeline first, then reports stopped
 * rows before committing the output.
 */
#include "running/streamed_run.h"

#include <unistd.h>

#include <utility>

namespace quorvel::running {

StreamedRun::StreamedRun(int jobs, Output& output,
                         std::optional<std::int64_t> total,
                         ChunkValues chunkValues)
    : output_(output),
      chunkValues_(std::move(chunkValues)),
      progress_(STDERR_FILENO, total),
      pipeline_(jobs,
                [this](const ChunkOutput& chunk) { return Consume(chunk); }) {}

std::expected<void, WriteError> StreamedRun::Submit(OrderedPipeline::Task task,
                                                    std::size_t bytes) {
  return pipeline_.Submit(std::move(task), bytes);
}

std::expected<void, WriteError> StreamedRun::Finish() {
  if (auto finished = pipeline_.Finish(); !finished) return finished;
  if (rowsStopped_) return std::unexpected(*rowsStopped_);
  return output_.Commit();
}

std::expected<void, WriteError> StreamedRun::Write(std::string_view text) {
  // Once the reader is gone, text is dropped without error, so the chunks go on to chunkValues_.
  if (rowsStopped_) return {};
  auto written = output_.Write(text);
  // A failed write is held back only with chunk values to feed and standard output's reader gone;
  // otherwise the error ends the run.
  if (written || !chunkValues_ || !Output::StandardOutputReaderGone()) {
    return written;
  }
  rowsStopped_ = written.error();
  return {};
}

std::expected<void, WriteError> StreamedRun::Consume(const ChunkOutput& chunk) {
  if (auto written = Write(chunk.text); !written) return written;
  if (chunkValues_) chunkValues_(chunk);
  counts_.rows += chunk.rows;
  counts_.rejected += chunk.rejected;
  counts_.skipped += chunk.skipped;
  // Skipped rows count too, as the total given for the progress line includes them.
  progress_.Update(counts_.rows + counts_.skipped);
  return {};
}

}  // namespace quorvel::running
