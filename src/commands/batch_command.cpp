#include "commands/batch_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "formats/batch_rows.h"
#include "formats/csv_reader.h"
#include "io/fd_write.h"
#include "io/line_input.h"
#include "running/ordered_pipeline.h"
#include "running/output_file.h"
#include "running/progress.h"
#include "values/parameter_text.h"

namespace quorvel::commands {
namespace {

// Rows handed to a worker at a time: enough to make the hand-over cheap,
// few enough that the chunks in flight stay small. Rows of long cells end a
// chunk sooner, at this many bytes of cells.
constexpr std::size_t kChunkRows = 2048;
constexpr std::size_t kChunkBytes = std::size_t{256} << 10;

// Room for a typical row's cells and output row, so the texts of a chunk
// grow without copying themselves over.
constexpr std::size_t kInputRowBytes = 96;
constexpr std::size_t kOutputRowBytes = 320;

// The cells of a chunk's rows, copied out of the reader into one text.
class RowBlock {
 public:
  RowBlock() { text_.reserve(kChunkRows * kInputRowBytes); }

  // `rejection` is the reason of a row rejected before its values are
  // read; empty for a row to compute.
  void Add(std::span<const std::string> cells, std::string rejection) {
    for (const std::string& cell : cells) {
      text_ += cell;
      cellEnds_.push_back(text_.size());
    }
    if (!rejection.empty()) {
      rejections_.emplace_back(rowEnds_.size(), std::move(rejection));
    }
    rowEnds_.push_back(cellEnds_.size());
  }
  std::size_t rows() const { return rowEnds_.size(); }
  bool full() const {
    return rows() == kChunkRows || text_.size() >= kChunkBytes;
  }
  // What the chunk weighs in memory: its cells, and its output rows, which
  // repeat the cells of rejected rows (quoted, so up to twice their size).
  std::size_t bytes() const {
    return text_.capacity() + 2 * text_.size() +
           sizeof(std::size_t) * (cellEnds_.capacity() + rowEnds_.capacity()) +
           rows() * kOutputRowBytes;
  }

  // Calls `visit` with each row's cells and its rejection, in order.
  template <typename Visit>
  void ForEachRow(Visit visit) const {
    std::vector<std::string_view> cells;
    std::size_t cell = 0;
    std::size_t start = 0;
    auto rejection = rejections_.begin();
    for (std::size_t row = 0; row < rowEnds_.size(); ++row) {
      cells.clear();
      for (; cell < rowEnds_[row]; ++cell) {
        cells.emplace_back(text_.data() + start, cellEnds_[cell] - start);
        start = cellEnds_[cell];
      }
      std::string_view reason;
      if (rejection != rejections_.end() && rejection->first == row) {
        reason = (rejection++)->second;
      }
      visit(std::span<const std::string_view>(cells), reason);
    }
  }

 private:
  std::string text_;
  std::vector<std::size_t> cellEnds_;
  std::vector<std::size_t> rowEnds_;
  std::vector<std::pair<std::size_t, std::string>> rejections_;  // by row
};

running::ChunkOutput ComputeChunk(const RowBlock& block,
                                  formats::OutputFormat format,
                                  const formats::ColumnMap& columns,
                                  bool formulas, formats::NumberStyle numbers) {
  running::ChunkOutput output;
  output.text.reserve(block.rows() * kOutputRowBytes);
  block.ForEachRow(
      [&](std::span<const std::string_view> cells, std::string_view rejection) {
        if (!rejection.empty()) {
          formats::AppendRejectedBatchRow(output.text, format, columns, cells,
                                          rejection, formulas);
          ++output.rejected;
        } else if (formats::AppendBatchRow(output.text, format, columns, cells,
                                           formulas, numbers)) {
          ++output.rejected;
        }
        ++output.rows;
      });
  return output;
}

// Copies the record the reader holds into `block`; a record past the
// reader's limits as a rejected row. Memory that runs out meanwhile is the
// record's doing, as when the reader holds it.
std::expected<void, formats::CsvError> AddRecord(
    const formats::CsvReader& reader, RowBlock& block) {
  try {
    std::string rejection;
    if (const auto limit = reader.passedLimit()) {
      rejection = formats::DescribeRecordLimit(reader.recordLine(), *limit);
    }
    block.Add(reader.fields(), std::move(rejection));
    return {};
  } catch (const std::bad_alloc&) {
    return std::unexpected(formats::CsvError{
        formats::CsvError::Kind::kOutOfMemory, 0, reader.recordLine()});
  }
}

// The file descriptor of the input; closed by the caller when not 0.
struct Input {
  int fd;
  std::string name;  // as messages name it
};

std::expected<Input, std::string> OpenInput(const Arguments& arguments) {
  if (arguments.operands.empty() || arguments.operands[0] == "-") {
    return Input{STDIN_FILENO, "standard input"};
  }
  const std::string& path = arguments.operands[0];
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return std::unexpected("cannot read " + values::Quoted(path) + ": " +
                           std::strerror(errno));
  }
  return Input{fd, values::Quoted(path)};
}

Outcome Run(const Arguments& arguments, int jobs, const Input& input) {
  FdByteSource source(input.fd);
  formats::CsvReader reader(source);
  auto hasHeader = reader.Next();
  if (!hasHeader) {
    return {kExitUsage,
            formats::DescribeCsvError(input.name, hasHeader.error())};
  }
  if (!*hasHeader) return {kExitUsage, input.name + " has no header row"};
  if (const auto limit = reader.passedLimit()) {
    return {kExitUsage,
            input.name + " " +
                formats::DescribeRecordLimit(reader.recordLine(), *limit)};
  }
  auto mapped = formats::MapColumns(reader.fields());
  if (!mapped) return {kExitUsage, input.name + ": " + mapped.error()};
  const auto columns = std::make_shared<const formats::ColumnMap>(*mapped);

  auto output = running::Output::Open(arguments.outputPath);
  if (!output) return {kExitWriteFailed, output.error()};
  std::string header;
  formats::AppendHeader(header, arguments.format, columns->name.has_value(),
                        arguments.formulas, columns->passedNames);
  if (const std::string note = formats::PassedColumnsNote(*columns);
      !note.empty()) {
    WriteFully(STDERR_FILENO, "quorvel: " + note + "\n");
  }
  if (auto written = output->Write(header); !written) {
    return {kExitWriteFailed, written.error()};
  }

  running::Progress progress(STDERR_FILENO, std::nullopt);
  std::int64_t rows = 0;
  std::int64_t rejected = 0;
  running::OrderedPipeline pipeline(
      jobs,
      [&](const running::ChunkOutput& chunk)
          -> std::expected<void, std::string> {
        if (auto written = output->Write(chunk.text); !written) {
          return written;
        }
        rows += chunk.rows;
        rejected += chunk.rejected;
        progress.Update(rows);
        return {};
      });
  const formats::OutputFormat format = arguments.format;
  const bool formulas = arguments.formulas;
  const formats::NumberStyle numbers = arguments.numbers;
  auto block = std::make_shared<RowBlock>();
  const auto submit = [&]() -> std::expected<void, std::string> {
    std::shared_ptr<const RowBlock> full = std::move(block);
    block = std::make_shared<RowBlock>();
    return pipeline.Submit(
        [full, format, columns, formulas, numbers] {
          return ComputeChunk(*full, format, *columns, formulas, numbers);
        },
        full->bytes());
  };
  while (true) {
    auto next = reader.Next();
    if (!next)
      return {kExitUsage, formats::DescribeCsvError(input.name, next.error())};
    if (!*next) break;
    if (auto added = AddRecord(reader, *block); !added) {
      return {kExitUsage, formats::DescribeCsvError(input.name, added.error())};
    }
    if (block->full()) {
      if (auto submitted = submit(); !submitted) {
        return {kExitWriteFailed, submitted.error()};
      }
    }
  }
  if (block->rows() > 0) {
    if (auto submitted = submit(); !submitted) {
      return {kExitWriteFailed, submitted.error()};
    }
  }
  if (auto finished = pipeline.Finish(); !finished) {
    return {kExitWriteFailed, finished.error()};
  }
  if (auto committed = output->Commit(); !committed) {
    return {kExitWriteFailed, committed.error()};
  }
  if (rejected > 0) {
    return {kExitRejected, std::to_string(rejected) + " of " +
                               std::to_string(rows) + " rows rejected"};
  }
  return {};
}

}  // namespace

Outcome RunBatch(const Arguments& arguments, int jobs) {
  auto input = OpenInput(arguments);
  if (!input) return {kExitUsage, input.error()};
  Outcome outcome = Run(arguments, jobs, *input);
  if (input->fd != STDIN_FILENO) close(input->fd);
  return outcome;
}

}  // namespace quorvel::commands
