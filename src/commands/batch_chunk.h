// A chunk of a vehicle file's records for batch: the cells of up to
// running::kChunkRows records copied out of the reader into one text, and
// the rows they give, computed on a worker thread.

#ifndef QUORVEL_COMMANDS_BATCH_CHUNK_H_
#define QUORVEL_COMMANDS_BATCH_CHUNK_H_

#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/batch_rows.h"
#include "formats/csv_reader.h"
#include "formats/row_format.h"
#include "model/marks.h"
#include "running/ordered_pipeline.h"

namespace quorvel::commands {

class RecordBlock {
 public:
  RecordBlock();

  // Copies the record `reader` holds; a record past the reader's limits as
  // a rejected row. Errors: memory that runs out meanwhile, as the
  // record's error (as when the reader holds it).
  [[nodiscard]] std::expected<void, formats::CsvError> Add(
      const formats::CsvReader& reader);

  std::size_t rows() const { return rowEnds_.size(); }
  // Holds running::kChunkRows rows, or rows of long cells that fill
  // kChunkBytes sooner.
  bool full() const;
  // What the chunk weighs in memory: its cells, and its output rows, which
  // repeat the cells of rejected rows (quoted, so up to twice their size).
  std::size_t bytes() const;

  // The rows of the records, in order, with the columns of `marks`, in
  // `units`; with a `choice`, its columns alone.
  running::ChunkOutput Compute(formats::OutputFormat format,
                               const formats::ColumnMap& columns, bool formulas,
                               formats::NumberStyle numbers,
                               std::span<const Mark> marks, UnitSystem units,
                               const formats::ColumnChoice* choice) const;

 private:
  // Rows of long cells end a chunk sooner, at this many bytes of cells.
  static constexpr std::size_t kChunkBytes = std::size_t{256} << 10;
  // Room for a typical row's cells, so the text grows without copying
  // itself over.
  static constexpr std::size_t kInputRowBytes = 96;

  // `rejection`: the reason of a row rejected before its values are read;
  // empty for a row to compute.
  void AddRow(std::span<const std::string> cells, std::string rejection);

  std::string text_;
  std::vector<std::size_t> cellEnds_;
  std::vector<std::size_t> rowEnds_;
  std::vector<std::pair<std::size_t, std::string>> rejections_;  // by row
};

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_BATCH_CHUNK_H_
