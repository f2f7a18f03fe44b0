// The command line taken apart: which subcommand, its options as texts and
// its operands. getopt_long does the parsing (GNU conventions: options and
// operands in any order, "--" ends the options, long options may be
// abbreviated, the last of an option given twice wins); the values are
// read later by the subcommands. A request of the API fills the same
// arguments from its members, found by their exact names without getopt;
// both ways share what each option does and how its value is read.

#ifndef QUORVEL_COMMANDS_COMMAND_LINE_H_
#define QUORVEL_COMMANDS_COMMAND_LINE_H_

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/topic_pages.h"
#include "formats/row_format.h"
#include "formats/trace_table.h"
#include "model/marks.h"
#include "model/parameters.h"
#include "model/units.h"
#include "values/law_text.h"
#include "values/option_table.h"

namespace quorvel::commands {

// What the program is asked to do, as the option table names it.
using values::Command;

// The name a subcommand is typed as ("estimate"); empty for kHelp and
// kVersion.
std::string_view CommandName(Command command);

// A time slip's two figures: match solves two parameters at most.
inline constexpr std::size_t kMostTargets = 2;

// The options that only match reads: --target FIGURE=VALUE (at most
// kMostTargets) and --solve PARAMETER[,PARAMETER], as typed.
struct MatchOptions {
  std::vector<std::string> targets;
  std::optional<std::string> solve;
};

// A car's spec sheet's values, as typed: the vehicles' readers turn them into
// vehicle options by the README's rules (sweep refuses them).
struct SpecSheetOptions {
  std::optional<std::string> width;       // --width
  std::optional<std::string> height;      // --height
  std::optional<std::string> curbWeight;  // --curb-weight
  std::optional<std::string> load;        // --load
  std::optional<std::string> gears;       // --gears

  bool any() const { return width || height || curbWeight || load || gears; }
};

// The options that only trace reads: --every as typed, and --format
// (report, csv or json; table is report's first name), which trace reads
// into a format of its own.
struct TraceOptions {
  std::optional<std::string> every;
  formats::TraceFormat format = formats::TraceFormat::kTable;
};

// The options that only sweep reads.
struct SweepOptions {
  std::optional<std::string> plotPath;  // --plot
  std::optional<std::string> figures;   // --y, as typed
  std::optional<std::string> shard;     // --shard K/N, as typed
  bool header = false;                  // --header
  bool count = false;                   // --count
  bool yes = false;                     // --yes
};

// The option that only plot reads: --batch FILE.
struct PlotOptions {
  std::optional<std::string> batchPath;
};

// The options that only serve reads: --listen HOST:PORT, --allow-host
// NAMES, --request-timeout SECONDS and --max-answer-memory MIB as typed,
// --open.
struct ServeOptions {
  std::optional<std::string> listen;
  std::optional<std::string> allowHosts;
  std::optional<std::string> requestTimeout;
  std::optional<std::string> maxAnswerMemory;
  bool open = false;
};

// The option that batch and sweep read: both compute many rows on worker
// threads.
struct RunOptions {
  std::optional<int> jobs;  // --jobs; empty: every core
};

// The command line taken apart: at the top what every subcommand, or more
// than one, reads; each subcommand's own options in the part named after it
// (run: batch's and sweep's).
struct Arguments {
  Command command = Command::kHelp;
  bool help = false;           // SUBCOMMAND --help
  std::optional<Topic> topic;  // quorvel help TOPIC
  // Vehicle options in the order given, each with its value as typed.
  std::vector<std::pair<ParameterId, std::string>> vehicleOptions;
  formats::OutputFormat format =
      formats::OutputFormat::kReport;  // the subcommand's default
  std::optional<std::string> outputPath;
  // --formulas (estimate, batch and sweep): the classic rules' columns.
  bool formulas = false;
  // --marks: the marks whose columns follow the figures; none when not given.
  std::vector<Mark> marks;
  // --exact: figures as their floats' shortest text, not the report's digits.
  formats::NumberStyle numbers = formats::NumberStyle::kReport;
  // --columns (estimate, batch and sweep), as typed: the columns to write,
  // read against the row's own (formats::ChooseColumns) where they are
  // known.
  std::optional<std::string> columns;
  // --units: the system every figure and input is written in.
  UnitSystem units = UnitSystem::kImperial;
  // --gearbox KIND, as typed (not taken by sweep).
  std::optional<std::string> gearbox;
  SpecSheetOptions specSheet;
  // --law, --rolling-resistance and the weather, as typed.
  values::LawTexts law;
  // --intervals: the road law's bands as columns.
  bool intervals = false;
  std::vector<std::string> operands;  // batch's CSV file; the others take none
  MatchOptions match;
  TraceOptions trace;
  SweepOptions sweep;
  PlotOptions plot;
  ServeOptions serve;
  RunOptions run;
};

// What a usage error is about, for a caller that places it beside the
// option it names without reading its message: a name that is no option,
// an option given twice (or a third target), a value that does not read,
// a value outside what is accepted; kOther for the rest.
enum class UsageFault {
  kOther,
  kUnknownName,
  kGivenTwice,
  kBadValue,
  kOutOfRange
};

// The usage error: one line naming the problem; the caller adds where to
// find help.
struct UsageError {
  Command command;  // the subcommand whose help to point to (kHelp: none)
  std::string message;
  // The option the message is about, by its long name ("horsepower"), as
  // ArgumentsOfOptions and the vehicle's reader know it; empty where it is
  // about no one option.
  std::string option = {};
  UsageFault fault = UsageFault::kOther;
};

// Parses argv (argc >= 2). A subcommand accepts only its own options: the
// vehicle options for every subcommand but batch, --output for all of them,
// --format with the formats it writes (all but plot), --jobs for batch and
// sweep, --yes for sweep, --formulas and --columns for estimate, batch and
// sweep,
// --exact for all but plot, --target and --solve for match, --marks for all
// but match, --units for all but serve, one operand for batch; trace also takes
// --every, plot --batch, sweep --plot, --y, --shard, --header and --count;
// serve takes --listen, --allow-host, --request-timeout,
// --max-answer-memory and --open and no other.
// "help [SUBCOMMAND]" is "--help" or "SUBCOMMAND --help"; "help TOPIC" asks
// for a topic page (topic_pages.h). An option given
// twice takes its last value (the earlier one is not read), except
// --target, whose second one is an error. An unknown option or subcommand
// is an error that names the known ones it most likely meant; an ambiguous
// prefix of long options lists them. A missing or bad value of --format,
// --jobs, --units or --marks (values::ReadMarks) is an error, and so is
// --columns with the report, which has no columns. --units
// metric without --marks gives the mark 0-100kmh, and names the marks'
// speed columns in km/h (speed_at_660_ft_kmh); with --exact, which writes
// the model's floats in the program's units, it is an error. Vehicle values are
// not read here. Uses getopt_long's global state, so it is not reentrant.
[[nodiscard]] std::expected<Arguments, UsageError> ParseArguments(int argc,
                                                                  char** argv);

// An option as a request names it: its exact long name ("horsepower",
// "format"), and a value as text, true for a flag, or nothing (a request's
// false or null, which leave the option out).
struct NamedOption {
  enum class Kind { kText, kTrue, kLeftOut };
  std::string_view name;
  Kind kind = Kind::kText;
  std::string_view text;  // kText: the value, read as on the command line
};

// The arguments of `command` (a subcommand, not kHelp or kVersion) with
// `options`, as ParseArguments gives them for "--NAME=TEXT" and "--NAME"
// words in the same order, but without getopt and so safe to call from
// several threads at once. Only exact names are options: no abbreviation,
// no short form, no operand. An option given twice is refused (the last
// would win silently), except target, whose third is refused as on the
// command line. Errors, the first found: a name given twice, "member
// 'horsepower' is a list; only target takes more than one value"; a name
// that is no option of `command`, whatever its value, "unknown member
// 'horse'; did you mean 'horsepower'?" (the options it begins, else the
// nearest names, none when none is near); true for an option that takes
// a value, "option '--horsepower' needs a value"; a text for a flag,
// "'formulas' takes no value: give it true or false"; then the command
// line's own messages for --target and the values read here. Each error
// carries the option it is about and its fault (a name given twice and a
// third target kGivenTwice, an unknown name kUnknownName, the others
// kBadValue), the option empty for --exact with --units metric, which is
// about both.
[[nodiscard]] std::expected<Arguments, UsageError> ArgumentsOfOptions(
    Command command, std::span<const NamedOption> options);

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_COMMAND_LINE_H_
