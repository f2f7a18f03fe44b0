/*
 * Runs batch: it opens the input (a given ByteSource, standard input or a file), reads the header
 * into a column map, checks the law options once and chooses the columns. It then writes the
 * header and notes, and streams the records into RecordBlocks that a StreamedRun computes on
 * `jobs` worker threads. Blank records are skipped and counted. Rejected rows decide the exit
 * status, and skipped rows are then named in the same message; with no rejection, skipped rows are
 * only a note.
 */
#include "commands/batch_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <utility>

#include "commands/batch_chunk.h"
#include "commands/column_option.h"
#include "formats/batch_rows.h"
#include "formats/csv_reader.h"
#include "io/line_input.h"
#include "running/output_file.h"
#include "running/streamed_run.h"
#include "values/parameter_text.h"

namespace quorvel::commands {
namespace {

// "1 of 1 row rejected", "2 of 5 rows rejected".
std::string RejectedRows(std::int64_t rejected, std::int64_t rows) {
  // The plural follows the row total alone: RejectedRows(0, 1) gives "0 of 1 row rejected".
  return std::to_string(rejected) + " of " + std::to_string(rows) +
         (rows == 1 ? " row" : " rows") + " rejected";
}

// The outcome of a CSV error: a failed read is not the command line's
// mistake, a malformed input is the input's.
Outcome CsvFailure(const std::string& inputName,
                   const formats::CsvError& error) {
  Outcome outcome{kExitUsage, formats::DescribeCsvError(inputName, error)};
  // Only a failed read drops the pointer to --help; a malformed input keeps it.
  outcome.pointsToHelp = error.kind != formats::CsvError::Kind::kRead;
  return outcome;
}

// The file descriptor of the input; closed by the caller when not 0.
struct Input {
  int fd;
  std::string name;  // as messages name it
};

[[nodiscard]] std::expected<Input, std::string> OpenInput(
    const Arguments& arguments) {
  // An absent operand and "-" both mean standard input, which is not opened here, so fd 0 must
  // never be closed by the caller.
  if (arguments.operands.empty() || arguments.operands[0] == "-") {
    return Input{STDIN_FILENO, "standard input"};
  }
  const std::string& path = arguments.operands[0];
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // errno is read right after open fails, before any other call can change it.
    return std::unexpected("cannot read " + values::Quoted(path) + ": " +
                           std::strerror(errno));
  }
  return Input{fd, values::Quoted(path)};
}

// The columns the header row names. Errors: a missing or unreadable
// header, or names that do not map, worded with the input's name.
[[nodiscard]] std::expected<formats::ColumnMap, Outcome> ReadHeader(
    formats::CsvReader& reader, const std::string& inputName) {
  // An error here is a failed read or a malformed record; false means the input holds no record at
  // all.
  auto hasHeader = reader.Next();
  if (!hasHeader) {
    return std::unexpected(CsvFailure(inputName, hasHeader.error()));
  }
  if (!*hasHeader) {
    return std::unexpected(
        Outcome{kExitUsage, inputName + " has no header row"});
  }
  // A header past the reader's limits is refused outright, while a data row past them becomes a
  // rejected row instead.
  if (const auto limit = reader.passedLimit()) {
    return std::unexpected(
        Outcome{kExitUsage,
                inputName + " " +
                    formats::DescribeRecordLimit(reader.recordLine(), *limit)});
  }
  auto mapped = formats::MapColumns(reader.fields(), reader.separator() == ';');
  if (!mapped) {
    return std::unexpected(
        Outcome{kExitUsage, inputName + ": " + mapped.error()});
  }
  return *mapped;
}

// "1 blank row skipped", "3 blank rows skipped".
std::string SkippedRows(std::int64_t skipped) {
  return std::to_string(skipped) +
         (skipped == 1 ? " blank row" : " blank rows") + " skipped";
}

// Reads the records after the header into chunks, computed as they fill; a
// record of empty cells holds no vehicle and is skipped, counted in
// `skipped`.
Outcome StreamRecords(formats::CsvReader& reader, const std::string& inputName,
                      const Arguments& arguments,
                      std::shared_ptr<const formats::ColumnMap> columns,
                      std::shared_ptr<const std::vector<Mark>> marks,
                      std::shared_ptr<const formats::ColumnChoice> choice,
                      running::StreamedRun& run, std::int64_t& skipped) {
  const formats::OutputFormat format = arguments.format;
  const bool formulas = arguments.formulas;
  const formats::NumberStyle numbers = arguments.numbers;
  const UnitSystem units = arguments.units;
  // The block being filled is shared: submit moves it into a const pointer that the task captures,
  // so a worker reads it while reading goes on into a fresh block.
  auto block = std::make_shared<RecordBlock>();
  const auto submit = [&]() {
    std::shared_ptr<const RecordBlock> full = std::move(block);
    block = std::make_shared<RecordBlock>();
    return run.Submit(
        [full, format, columns, formulas, numbers, marks, units, choice] {
          return full->Compute(format, *columns, formulas, numbers, *marks,
                               units, choice.get());
        },
        full->bytes());
  };
  while (true) {
    auto next = reader.Next();
    if (!next) return CsvFailure(inputName, next.error());
    if (!*next) break;
    // A record past the reader's limits is never skipped as blank, so it still reaches Add and
    // becomes a rejected row.
    if (!reader.passedLimit() && formats::AllCellsEmpty(reader.fields())) {
      ++skipped;
      continue;
    }
    if (auto added = block->Add(reader); !added) {
      return CsvFailure(inputName, added.error());
    }
    // A full block is handed on at once; the last, partly filled block is submitted after the
    // loop, and an empty one is not submitted at all.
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
  return {};
}

Outcome Run(const Arguments& arguments, int jobs, ByteSource& source,
            const std::string& inputName, const CommandIo& io) {
  auto marks = std::make_shared<const std::vector<Mark>>(arguments.marks);
  formats::CsvReader reader(source);
  auto columns = ReadHeader(reader, inputName);
  if (!columns) return columns.error();
  // The options' values are refused here, once, rather than in each row:
  // a rolling resistance may be for the rows whose column law says road.
  values::LawTexts options = arguments.law;
  // With no --law, the law options are checked as for the road law.
  if (!options.law) options.law = values::kRoadLawName;
  const auto law =
      values::ApplyLaw(FixedValues{}, options, false, values::Naming::kOption);
  if (!law) return {kExitUsage, law.error()};
  // The options' texts as typed, not the applied law, become the defaults each row reads.
  columns->lawDefaults = arguments.law;
  // A file's column law names each row's law itself.
  if (arguments.law.law && law->law != Law::kClassic && !columns->law) {
    columns->optionsLaw = values::LawName(law->law);
  }
  columns->intervals = arguments.intervals;
  const std::vector<std::string> passedNames =
      formats::WrittenPassedNames(*columns);
  auto chosen = ChosenColumns(
      arguments,
      formats::RowColumns(columns->name.has_value(), arguments.formulas,
                          passedNames, *marks, arguments.units));
  if (!chosen) return {kExitUsage, chosen.error()};
  std::shared_ptr<const formats::ColumnChoice> choice;
  if (*chosen) {
    choice = std::make_shared<const formats::ColumnChoice>(std::move(**chosen));
  }

  // The output is opened only after the header, the law options and --columns have passed, so
  // those errors leave no --output file behind.
  auto output = io.open(arguments.outputPath);
  if (!output) return {kExitWriteFailed, output.error()};
  std::string header;
  formats::AppendHeader(header, arguments.format, columns->name.has_value(),
                        arguments.formulas, passedNames, *marks,
                        arguments.units, choice.get());
  // Each note is written only when it is not empty.
  for (const std::string& note : {formats::PassedColumnsNote(*columns),
                                  formats::FrontalAreaNote(*columns)}) {
    if (!note.empty()) Note(io, note);
  }
  if (auto written = output->Write(header); !written) {
    return {kExitWriteFailed, written.error()};
  }

  running::StreamedRun run(jobs, *output, std::nullopt);
  std::int64_t skipped = 0;
  Outcome streamed = StreamRecords(
      reader, inputName, arguments,
      std::make_shared<const formats::ColumnMap>(std::move(*columns)),
      std::move(marks), std::move(choice), run, skipped);
  if (streamed.status != kExitOk) return streamed;
  // Finish is reached only when streaming succeeded, and the counts are read only after it.
  if (auto finished = run.Finish(); !finished) {
    return {kExitWriteFailed, finished.error()};
  }
  const running::RunCounts& counts = run.counts();
  // Rejections decide the status, and skipped rows then only lengthen its message, for example "1
  // of 3 rows rejected, 2 blank rows skipped".
  if (counts.rejected > 0) {
    std::string summary = RejectedRows(counts.rejected, counts.rows);
    if (skipped > 0) summary += ", " + SkippedRows(skipped);
    return {kExitRejected, std::move(summary)};
  }
  if (skipped > 0) Note(io, SkippedRows(skipped));
  return {};
}

}  // namespace

Outcome RunBatch(const Arguments& arguments, int jobs, const CommandIo& io) {
  // An input from CommandIo replaces the file the arguments name, and is neither opened nor closed
  // here.
  if (io.input != nullptr) {
    return Run(arguments, jobs, *io.input, io.inputName, io);
  }
  auto input = OpenInput(arguments);
  if (!input) return ReadFailure(input.error());
  FdByteSource source(input->fd);
  Outcome outcome = Run(arguments, jobs, source, input->name, io);
  // Standard input is left open; a descriptor that OpenInput opened is closed after Run returns,
  // whatever outcome it returns.
  if (input->fd != STDIN_FILENO) close(input->fd);
  return outcome;
}

}  // namespace quorvel::commands
