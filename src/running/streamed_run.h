// The run that batch and sweep share: chunks of rows computed on worker
// threads, written in order to one output as they come back, counted, with
// progress on standard error, within bounded memory. A command says what a
// chunk holds and how its rows are computed; this unit does the rest.

#ifndef QUORVEL_RUNNING_STREAMED_RUN_H_
#define QUORVEL_RUNNING_STREAMED_RUN_H_

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "running/ordered_pipeline.h"
#include "running/output_file.h"
#include "running/progress.h"

namespace quorvel::running {

// Rows handed to a worker at a time: enough to make the hand-over cheap,
// few enough that the chunks in flight stay small.
inline constexpr std::size_t kChunkRows = 2048;

// Room for a typical output row (a computed row with its formulas is about
// 300 bytes), so a chunk's text grows without copying itself over, and the
// weight the pipeline reckons for it.
inline constexpr std::size_t kOutputRowBytes = 320;

// The rows of a run so far.
struct RunCounts {
  std::int64_t rows = 0;      // written
  std::int64_t rejected = 0;  // of those, rejected
  std::int64_t skipped = 0;   // left out, not written
};

class StreamedRun {
 public:
  // Called with each chunk's output after its text is written, in order:
  // what a command does with the chunk's values (sweep --plot draws them).
  // When standard output's reader goes away, the rows stop but the chunks
  // are still computed and handed here, so that what they feed is whole.
  using ChunkValues = std::function<void(const ChunkOutput&)>;

  // Writes to `output`, which must outlive the run. `total`: the rows
  // (written and skipped) expected, when known, for the progress line.
  // Precondition: jobs >= 1.
  StreamedRun(int jobs, Output& output, std::optional<std::int64_t> total,
              ChunkValues chunkValues = {});

  // Writes text that comes before the rows (a header), as rows are written.
  [[nodiscard]] std::expected<void, WriteError> Write(std::string_view text);

  // Queues a chunk (see OrderedPipeline::Submit). Errors: the first failed
  // write of an earlier chunk.
  [[nodiscard]] std::expected<void, WriteError> Submit(
      OrderedPipeline::Task task, std::size_t bytes);

  // Writes every chunk still held, then commits the output. Errors: a
  // failed write or commit, or the rows stopped by a reader gone away.
  [[nodiscard]] std::expected<void, WriteError> Finish();

  const RunCounts& counts() const { return counts_; }

 private:
  [[nodiscard]] std::expected<void, WriteError> Consume(
      const ChunkOutput& chunk);

  Output& output_;
  ChunkValues chunkValues_;
  Progress progress_;
  RunCounts counts_;
  std::optional<WriteError> rowsStopped_;  // the reader gone, with values
  OrderedPipeline pipeline_;  // last: its workers stop before the rest goes
};

}  // namespace quorvel::running

#endif  // QUORVEL_RUNNING_STREAMED_RUN_H_
