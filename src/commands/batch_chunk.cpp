/*
 * RecordBlock packs each record's cells end to end in one string. cellEnds_ keeps each cell's end
 * offset, and rowEnds_ keeps the count of cells up to each row's end, so a chunk makes few
 * allocations. Add copies the reader's current record. Compute, run later on a worker, walks those
 * offsets to rebuild each row's cells as views and formats them.
 */
#include "commands/batch_chunk.h"

#include <new>

#include "running/streamed_run.h"

namespace quorvel::commands {

RecordBlock::RecordBlock() {
  text_.reserve(running::kChunkRows * kInputRowBytes);
}

std::expected<void, formats::CsvError> RecordBlock::Add(
    const formats::CsvReader& reader) {
  try {
    std::string rejection;
    if (const auto limit = reader.passedLimit()) {
      rejection = formats::DescribeRecordLimit(reader.recordLine(), *limit);
    }
    AddRow(reader.fields(), std::move(rejection));
    return {};
  } catch (const std::bad_alloc&) {
    return std::unexpected(formats::CsvError{
        formats::CsvError::Kind::kOutOfMemory, 0, reader.recordLine()});
  }
}

void RecordBlock::AddRow(std::span<const std::string> cells,
                         std::string rejection) {
  for (const std::string& cell : cells) {
    text_ += cell;
    cellEnds_.push_back(text_.size());
  }
  // Rows are added in order, so rejections_ stays sorted by row index, which lets Compute advance
  // a single iterator through it.
  if (!rejection.empty()) {
    rejections_.emplace_back(rowEnds_.size(), std::move(rejection));
  }
  rowEnds_.push_back(cellEnds_.size());
}

bool RecordBlock::full() const {
  return rows() == running::kChunkRows || text_.size() >= kChunkBytes;
}

std::size_t RecordBlock::bytes() const {
  // Counts the text's capacity, twice its size for rejected rows' quoted copies in the output,
  // both offset vectors' capacities, and one typical output row per row.
  return text_.capacity() + 2 * text_.size() +
         sizeof(std::size_t) * (cellEnds_.capacity() + rowEnds_.capacity()) +
         rows() * running::kOutputRowBytes;
}

running::ChunkOutput RecordBlock::Compute(
    formats::OutputFormat format, const formats::ColumnMap& columns,
    bool formulas, formats::NumberStyle numbers, std::span<const Mark> marks,
    UnitSystem units, const formats::ColumnChoice* choice) const {
  running::ChunkOutput output;
  output.text.reserve(rows() * running::kOutputRowBytes);
  std::vector<std::string_view> cells;
  std::size_t cell = 0;
  std::size_t start = 0;
  auto rejection = rejections_.begin();
  for (std::size_t row = 0; row < rowEnds_.size(); ++row) {
    cells.clear();
    // cell and start carry over from the previous row: a row's cells run from the previous row's
    // cell count up to rowEnds_[row].
    for (; cell < rowEnds_[row]; ++cell) {
      cells.emplace_back(text_.data() + start, cellEnds_[cell] - start);
      start = cellEnds_[cell];
    }
    if (rejection != rejections_.end() && rejection->first == row) {
      formats::AppendRejectedBatchRow(output.text, format, columns, cells,
                                      (rejection++)->second, formulas, marks,
                                      units, choice);
      ++output.rejected;
    } else if (formats::AppendBatchRow(output.text, format, columns, cells,
                                       formulas, numbers, marks, units,
                                       choice)) {
      ++output.rejected;
    }
    ++output.rows;
  }
  return output;
}

}  // namespace quorvel::commands
