// The command line's options in one table: each option's name, short form,
// argument, the subcommands that take it and what it says about itself. The
// parser takes its options from it, and --help, the manual, the shell
// completions and the API's catalog are all written from it, so that an
// option is described once. The vehicle options are the parameters'
// (vehicle_options.h): their names, units, defaults and ranges come from the
// parameter table.

#ifndef QUORVEL_VALUES_OPTION_TABLE_H_
#define QUORVEL_VALUES_OPTION_TABLE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace quorvel::values {

// What the program is asked to do: its usage, its version, or a
// subcommand.
enum class Command : std::uint8_t {
  // Values count from 0 here (kHelp) to 8 (kServe), and CommandSet gives each its own bit, 1 <<
  // value: kEstimate, valued 2, is bit 4 and kServe is 256. No row of kOptions names kHelp or
  // kVersion, so OptionsOf gives an empty list for either and FindOption gives null.
  kHelp,
  kVersion,
  kEstimate,
  // Batch takes neither --gearbox nor the spec sheet options: no row of those ids lists it, so
  // FindOption returns null for them with kBatch.
  kBatch,
  kSweep,
  // Match's rows include --solve and --target, which no other subcommand takes, and its own
  // --format and --columns rows, whose columns complete as kAnswerColumns.
  kMatch,
  // Trace alone takes --every.
  kTrace,
  kPlot,
  // Serve takes only the listen, allow-host, request-timeout, max-answer-memory and open rows and
  // --help. It is left out of kVehicleCommands, as is kBatch.
  kServe
};

// The subcommands, in the order the program's usage lists them.
inline constexpr std::array kSubcommands = {
    Command::kEstimate, Command::kBatch, Command::kSweep, Command::kMatch,
    Command::kTrace,    Command::kPlot,  Command::kServe};

// A set of subcommands.
class CommandSet {
 public:
  // The constructor isn't explicit, so each row's braced list such as {Command::kBatch,
  // Command::kSweep} becomes a set: bits 8 and 16 give 24. A repeated command sets its bit again
  // with no effect. An empty list leaves the set empty, and Has then answers false for every
  // command.
  constexpr CommandSet(std::initializer_list<Command> commands) {
    for (Command command : commands) bits_ |= Bit(command);
  }
  // A single bit test. OptionsOf and FindOption use it to pick a subcommand's rows, so a row
  // counts for a command exactly when its list named that command.
  constexpr bool Has(Command command) const {
    return (bits_ & Bit(command)) != 0;
  }
  // True when the two sets share a bit: {kEstimate, kSweep} (4 | 16 = 20) and {kBatch, kSweep} (8
  // | 16 = 24) share 16. RowsOfAnOptionAgree stops the build when two rows of one id overlap, so
  // FindOption's first match for a command is its only match.
  constexpr bool Overlaps(CommandSet other) const {
    return (bits_ & other.bits_) != 0;
  }

 private:
  // The shift is done on unsigned and narrowed to 16 bits, so every Command must keep a value
  // below 16. At 16 or above the narrowed bit would be 0, and no set could hold that command.
  static constexpr std::uint16_t Bit(Command command) {
    return static_cast<std::uint16_t>(1u << static_cast<unsigned>(command));
  }
  // Bit n is set when the command of value n belongs to the set; the default 0 is the empty set.
  std::uint16_t bits_ = 0;
};

// The subcommands that read one vehicle from the vehicle options.
inline constexpr CommandSet kVehicleCommands = {
    Command::kEstimate, Command::kSweep, Command::kMatch, Command::kTrace,
    Command::kPlot};

// Each option other than the vehicle options. An option may have several
// rows, one per group of subcommands that reads it alike; the parser reads
// it by its id.
enum class OptionId : std::uint8_t {
  // Ids count from 0 in this order, which is not kOptions' order: kColumns sits late here but
  // follows --formulas in the table. An id only ties an option's rows together, and --help lists
  // rows in kOptions' order.
  kFormat,
  kSolve,
  kTarget,
  kEvery,
  // Not Command::kBatch: this is the --batch option, whose only row is for the plot subcommand.
  kBatch,
  kOutput,
  kJobs,
  kFormulas,
  kExact,
  kMarks,
  kUnits,
  kYes,
  // The --plot option, which only sweep takes; it is distinct from the subcommand Command::kPlot.
  kPlot,
  // Its row names it "y", so it is written --y; the option's name comes from the row, not from the
  // id.
  kFigures,
  // Like --header and --count, its only row is for sweep.
  kShard,
  kHeader,
  kCount,
  // kListen through kOpen are serve's only options besides --help.
  kListen,
  kAllowHost,
  kRequestTimeout,
  kMaxAnswerMemory,
  kOpen,
  // Has two rows: one with help for estimate, match, trace and plot, and one for sweep with empty
  // help, which sweep's --help leaves out.
  kGearbox,
  // kWidth through kGears each have a row for estimate, match, trace and plot and an empty-help
  // row for sweep. None is taken by batch or serve.
  kWidth,
  kHeight,
  kCurbWeight,
  kLoad,
  kGears,
  kColumns,
  // EveryOptionHasARow walks the ids from 0 up to this one's value and stops the build when any of
  // them has no row in kOptions. Its row is the table's last.
  kHelp,
  // kLaw through kHumidity each have a single row shared by all six subcommands other than serve.
  kLaw,
  kRollingResistance,
  kAltitude,
  kTemperature,
  kPressure,
  kHumidity,
  // Its single row is for estimate, batch and sweep, the same three subcommands as --formulas.
  kIntervals,
};

// The values an option's argument takes, as a shell completes them.
enum class Completion : std::uint8_t {
  // The default of Option::completion, so a row that stops after its help, such as --every or
  // --jobs, completes nothing.
  kNone,        // a flag, or free text
  // Every row with this completion supplies words: the --format rows, --marks, --units and --law,
  // whose strings a shell offers.
  kWords,       // Option::words
  kFile,        // a path
  kFigures,     // figure columns and marks, comma-separated
  kParameters,  // the solvable parameters' columns, comma-separated
  // Only --target's row uses it.
  kTargets,     // FIGURE= of a figure column or mark
  kGearboxes,   // the gearbox kinds
  // Used by the --columns rows of estimate, sweep and batch; match's row uses kAnswerColumns
  // instead.
  kColumns,     // the rows' columns, comma-separated
  // match's answer's columns, comma-separated
  kAnswerColumns,
};

// Where --help adds a list made from another table after the option's
// text.
enum class HelpList : std::uint8_t {
  // The default of Option::list. Only --target's row, the first --gearbox row and --y's row set
  // another value.
  kNone,
  kMatchFigures,        // the figures and marks a target may name
  // The --gearbox row's help ends with a colon ("unless --shift-time is given:"), so this list
  // finishes its sentence.
  kGearboxKinds,        // the gearbox kinds and their shift times
  // The --y row's help ends with "by default", which this list completes.
  kDefaultSweepFigure,  // the column sweep draws when --y is not given
};

// An aggregate filled by position: each row gives id through help and may stop there, leaving
// completion kNone, words empty and list kNone. A row that needs list must also write completion
// and words, as --target's passes {} for words.
struct Option {
  // Several rows may share an id. RowsOfAnOptionAgree requires them to agree on name, shortName
  // and argument and to have commands that do not overlap.
  OptionId id;
  std::string_view name;      // without its "--"
  // Only format ('f'), output ('o'), jobs ('j') and help ('h') have one.
  char shortName;             // 0: none
  // The empty-help sweep rows keep the same argument ("KIND", "LENGTH") as the other rows of their
  // id, as RowsOfAnOptionAgree demands.
  std::string_view argument;  // "FORMAT"; empty for a flag
  CommandSet commands;        // the subcommands this row describes it for
  // What it does, as one paragraph of plain text that --help wraps and the
  // manual sets; empty for an option a subcommand takes only to refuse it
  // with a reason, which its help does not list.
  std::string_view help;
  // Chosen apart from argument: --batch and --output take "FILE" with kFile, while --every takes
  // an argument with kNone.
  Completion completion = Completion::kNone;
  // Points at one of option_table_internal's inline constexpr arrays, which have static storage,
  // so the span stays valid for the whole run.
  std::span<const std::string_view> words = {};  // Completion::kWords
  HelpList list = HelpList::kNone;

  // Decided by argument alone. The eight flags, --formulas, --exact, --yes, --header, --count,
  // --open, --intervals and --help, answer false, and a row with an argument such as "FORMAT"
  // answers true.
  constexpr bool takesArgument() const { return !argument.empty(); }
};

namespace option_table_internal {
// Shared by the estimate, match and trace rows of --format; the batch and sweep row offers
// kRowFormats, which has no report.
inline constexpr std::string_view kReportFormats[] = {"report", "csv", "json"};
inline constexpr std::string_view kRowFormats[] = {"csv", "json"};
// The words for --units.
inline constexpr std::string_view kUnitSystems[] = {"imperial", "metric"};
// The words for --law.
inline constexpr std::string_view kLaws[] = {"classic", "road"};
// The words a shell offers for --marks. The option takes a comma-separated LIST, and each of these
// is one entry in it.
inline constexpr std::string_view kMarkExamples[] = {
    "0-100kmh", "0-60mph", "80-120kmh", "50-70mph", "60ft",
    "330ft",    "eighth",  "1000ft",    "400m"};
}  // namespace option_table_internal

// In the order --help lists them.
inline constexpr auto kOptions = std::to_array<Option>({
    {OptionId::kFormat,
     "format",
     'f',
     "FORMAT",
     {Command::kEstimate},
     "report (the default): the dialogue's report with LF line ends, up to its "
     "last figure (without the closing rule and the questions after it); csv: "
     "a header and one row; json: one object",
     Completion::kWords,
     option_table_internal::kReportFormats},
    {OptionId::kFormat,
     "format",
     'f',
     "FORMAT",
     {Command::kBatch, Command::kSweep},
     "csv (the default) or json (JSON Lines)",
     Completion::kWords,
     option_table_internal::kRowFormats},
    {OptionId::kFormat,
     "format",
     'f',
     "FORMAT",
     {Command::kMatch},
     "report (the default), csv (a header and one row) or json (one object)",
     Completion::kWords,
     option_table_internal::kReportFormats},
    {OptionId::kFormat,
     "format",
     'f',
     "FORMAT",
     {Command::kTrace},
     "report (the default; table is another name for it): aligned columns, "
     "three decimals; csv; json (JSON Lines). CSV and JSON give each value "
     "with three decimals too",
     Completion::kWords,
     option_table_internal::kReportFormats},
    {OptionId::kSolve,
     "solve",
     0,
     "PARAMETER[,PARAMETER]",
     {Command::kMatch},
     "one: horsepower (the default), weight_lb, drag_coefficient, "
     "wheelspin_time_s, shift_time_s or drivetrain_efficiency_pct; two (for "
     "two targets): one of horsepower, weight_lb, drag_coefficient and "
     "drivetrain_efficiency_pct with shift_time_s or wheelspin_time_s "
     "(horsepower,shift_time_s by default); not also given as an option",
     Completion::kParameters},
    {OptionId::kTarget,
     "target",
     0,
     "FIGURE=VALUE",
     {Command::kMatch},
     "FIGURE is one of the output columns",
     Completion::kTargets,
     {},
     HelpList::kMatchFigures},
    {OptionId::kEvery,
     "every",
     0,
     "SECONDS",
     {Command::kTrace},
     "the interval between rows (default 0.1), a multiple of the run's 0.001 "
     "s step"},
    {OptionId::kBatch,
     "batch",
     0,
     "FILE",
     {Command::kPlot},
     "one curve per row of a CSV file of vehicles (as batch reads, at most 8 "
     "rows), named by the name column or the row number; rows rejected or "
     "without a solution are named on standard error, left out, and the exit "
     "status is 1; with none left, nothing is written and the status is 2",
     Completion::kFile},
    {OptionId::kOutput,
     "output",
     'o',
     "FILE",
     {Command::kPlot},
     "the SVG file to write, checked before any work and written whole or "
     "not at all; FILE ending in another image type's extension (.png, "
     ".pdf) is a usage error",
     Completion::kFile},
    {OptionId::kOutput,
     "output",
     'o',
     "FILE",
     {Command::kEstimate, Command::kBatch, Command::kSweep, Command::kMatch,
      Command::kTrace},
     "write FILE (complete or not at all) instead of standard output",
     Completion::kFile},
    {OptionId::kJobs,
     "jobs",
     'j',
     "N",
     {Command::kBatch, Command::kSweep},
     "worker threads (default: one a core; at most 4 a core), counting the "
     "cores this process may use"},
    {OptionId::kFormulas,
     "formulas",
     0,
     "",
     {Command::kEstimate, Command::kBatch, Command::kSweep},
     "add the quarter mile by the classic rules of Huntington, Fox and Hale, "
     "from the power and the weight alone"},
    {OptionId::kColumns,
     "columns",
     0,
     "LIST",
     {Command::kEstimate, Command::kSweep},
     "CSV and JSON: only these columns, comma-separated, in this order, of "
     "those the row has: the inputs, the figures, the marks' and the classic "
     "rules' columns, within_model_ranges and status, each as the header "
     "calls it or as the other system of units does (weight_kg or "
     "weight_lb); a column the row does not have is a usage error. Not with "
     "--format report",
     Completion::kColumns},
    {OptionId::kColumns,
     "columns",
     0,
     "LIST",
     {Command::kBatch},
     "only these columns, comma-separated, in this order, of those the row "
     "has: name and the columns copied from the file, the inputs, the "
     "figures, the marks' and the classic rules' columns, within_model_ranges "
     "and status, each as the header calls it or as the other system of "
     "units does (weight_kg or weight_lb); a column the row does not have is "
     "a usage error",
     Completion::kColumns},
    {OptionId::kColumns,
     "columns",
     0,
     "LIST",
     {Command::kMatch},
     "CSV and JSON: only these columns, comma-separated, in this order, of "
     "those the answer has: solve, low, high, value and status (solve_2 and "
     "so on for a second target), the calibrated car's inputs and figures, "
     "within_model_ranges and the targets' marks' columns, each as the header "
     "calls it or as the other system of units does (weight_kg or "
     "weight_lb); a column the answer does not have is a usage error. JSON's "
     "chosen members are one object, the figures no longer nested. Not with "
     "--format report",
     Completion::kAnswerColumns},
    {OptionId::kExact,
     "exact",
     0,
     "",
     {Command::kEstimate, Command::kBatch, Command::kSweep, Command::kMatch,
      Command::kTrace},
     "CSV and JSON: each figure as the shortest text that reads back as its "
     "float, not with the report's three decimals"},
    {OptionId::kMarks,
     "marks",
     0,
     "LIST",
     {Command::kEstimate, Command::kBatch, Command::kSweep, Command::kTrace,
      Command::kPlot},
     "more marks, comma-separated: 0-100kmh, 0-30mph (time to a speed), "
     "80-120kmh, 50-70mph (between two speeds), 60ft, 330ft, eighth, 1000ft, "
     "400m (time at a distance up to the quarter mile, and the speed there), "
     "whole numbers. Columns after the figures: time_to_100_kmh_s, "
     "time_80_to_120_kmh_s, time_to_660_ft_s, speed_at_660_ft_mph; the report "
     "adds a block, trace's event column and plot show the marks' steps. "
     "Measured within the quarter mile: a speed reached only later is empty. "
     "Times carry the wheelspin and a share of the quarter-mile shift time: "
     "v/120 of it to a speed of v mph up to 60, 0.5+(v-60)/40 up to 80, "
     "all of it above; d/1320 at d ft",
     Completion::kWords,
     option_table_internal::kMarkExamples},
    {OptionId::kUnits,
     "units",
     0,
     "SYSTEM",
     {Command::kEstimate, Command::kBatch, Command::kSweep, Command::kMatch,
      Command::kTrace, Command::kPlot},
     "imperial (the default) or metric: every figure, input, column, label "
     "and chart axis in kW, kg, m2, kg/m3, km/h, m and N (power_kw, "
     "weight_kg, quarter_mile_speed_kmh), each figure its float times the "
     "unit's size, rounded to the same decimals, each input the shortest text "
     "of its unit that reads back as its float. Times, counts, percentages, "
     "angles and the drag coefficient are the same; the times to 60, 80 and "
     "100 mph keep their speeds and say so (zero_to_sixty_s is 0-60 mph). The "
     "default air density reads 1.031 kg/m3: the model's calibrated value "
     "(0.002 slug/ft3 = 1.0307577 kg/m3), thinner than sea-level air (about "
     "1.225 kg/m3). Metric does not go with --exact, "
     "whose floats are in the program's units; it adds the mark 0-100kmh "
     "where --marks is taken and not given",
     Completion::kWords,
     option_table_internal::kUnitSystems},
    {OptionId::kYes,
     "yes",
     0,
     "",
     {Command::kSweep},
     "run a sweep of more than 10000000 rows"},
    {OptionId::kPlot,
     "plot",
     0,
     "FILE.svg",
     {Command::kSweep},
     "also draw the chosen figures against the swept value (one or two "
     "options of several values; with two, against the last given, one line "
     "per value of the first given, at most 8: swap them for fewer lines); "
     "FILE.svg is checked before any work and written whole or not at all; "
     "ending in another image type's extension (.png, .pdf), it is a usage "
     "error",
     Completion::kFile},
    {OptionId::kFigures,
     "y",
     0,
     "FIGURE[,FIGURE]",
     {Command::kSweep},
     "the figures to draw, by output column, or a mark of --marks as written "
     "(0-100kmh) or by its column (speed_at_660_ft_mph); with two swept "
     "options each figure has its own panel (at most 4), else figures of "
     "different units do; by default",
     Completion::kFigures,
     {},
     HelpList::kDefaultSweepFigure},
    {OptionId::kShard,
     "shard",
     0,
     "K/N",
     {Command::kSweep},
     "only the K-th of N contiguous, nearly equal slices of the C "
     "combinations (C/N rounded down, the first C mod N one more; 1 <= K <= "
     "N; N may exceed C: the extra shards are empty). Shards 1 to N "
     "concatenated in K order are the whole sweep: only shard 1 writes the CSV "
     "header. The left-out count and --yes are the shard's own. Not with "
     "--plot"},
    {OptionId::kHeader,
     "header",
     0,
     "",
     {Command::kSweep},
     "with --shard, every shard writes the CSV header"},
    {OptionId::kCount,
     "count",
     0,
     "",
     {Command::kSweep},
     "print the number of combinations and of those whose shift counts fit (a "
     "shard's own with --shard), CSV combinations,fitting or a JSON object, "
     "computing no estimate; not with --output or --plot"},
    {OptionId::kListen,
     "listen",
     0,
     "HOST:PORT",
     {Command::kServe},
     "the address to listen on (default 127.0.0.1:8040): a numeric IPv4 or "
     "IPv6 address ([::1]:8040) or localhost, as the static program has no "
     "name service to look a name up; port 0 picks a free one, which the "
     "printed URL shows, and a port in use is exit status 2. Any address but "
     "loopback is warned about: the page has no authentication"},
    {OptionId::kAllowHost,
     "allow-host",
     0,
     "NAMES",
     {Command::kServe},
     "host names, comma-separated, that requests may name in their Host "
     "header besides the listening address and localhost (on 0.0.0.0 or ::, "
     "any numeric address too), each NAME or NAME:PORT: a port in the "
     "header must be the listening one or one given here with that name "
     "(port forwarding, proxies); any other is refused with 421"},
    {OptionId::kRequestTimeout,
     "request-timeout",
     0,
     "SECONDS",
     {Command::kServe},
     "the time one request may take, from its first byte read to its answer's "
     "last byte written, a whole number from 1 to 3600 (default 10): a "
     "computation past it stops, answered with 503 when no byte of the answer "
     "was sent, else the answer is cut short"},
    {OptionId::kMaxAnswerMemory,
     "max-answer-memory",
     0,
     "MIB",
     {Command::kServe},
     "the most memory, in MiB, the answers not yet taken by their clients may "
     "hold together, a whole number from 1 to 65536 (default 256): a "
     "computation whose answer would pass it waits for clients to read"},
    {OptionId::kOpen,
     "open",
     0,
     "",
     {Command::kServe},
     "start the desktop's browser on the page (xdg-open), when there is one"},
    {OptionId::kGearbox,
     "gearbox",
     0,
     "KIND",
     {Command::kEstimate, Command::kMatch, Command::kTrace, Command::kPlot},
     "a kind, or gears and kind as spec sheets write them (8AT, 6MT, 7DCT, "
     "8-speed automatic; 1 for single-speed), which set the gears as --gears "
     "does; the shift time unless --shift-time is given:",
     Completion::kGearboxes,
     {},
     HelpList::kGearboxKinds},
    // A kind of gearbox is no value to vary: sweep says what to give instead.
    {OptionId::kGearbox, "gearbox", 0, "KIND", {Command::kSweep}, ""},
    // A car's spec sheet's values, which the README's "Your car" rules turn
    // into the vehicle options (model/spec_sheet.h).
    {OptionId::kWidth,
     "width",
     0,
     "LENGTH",
     {Command::kEstimate, Command::kMatch, Command::kTrace, Command::kPlot},
     "the car's width, in inches or with its unit (1890mm, 74.4in); with "
     "--height it gives the frontal area, 0.84 x width x height in square "
     "feet rounded to three decimals, noted on standard error; not with "
     "--frontal-area or grill, windshield and angle"},
    {OptionId::kHeight,
     "height",
     0,
     "LENGTH",
     {Command::kEstimate, Command::kMatch, Command::kTrace, Command::kPlot},
     "the car's height, in inches or with its unit (1450mm); with --width it "
     "gives the frontal area, and without --drag-coefficient the drag "
     "coefficient: 0.30 up to 60 in tall, 0.35 above"},
    {OptionId::kCurbWeight,
     "curb-weight",
     0,
     "WEIGHT",
     {Command::kEstimate, Command::kMatch, Command::kTrace, Command::kPlot},
     "the curb weight, in lb or with its unit (1650kg); the weight is the "
     "curb weight and --load; not with --weight"},
    {OptionId::kLoad,
     "load",
     0,
     "WEIGHT",
     {Command::kEstimate, Command::kMatch, Command::kTrace, Command::kPlot},
     "what the car carries beyond its curb weight (default 180, the driver), "
     "in lb or with its unit; only with --curb-weight"},
    {OptionId::kGears,
     "gears",
     0,
     "N",
     {Command::kEstimate, Command::kMatch, Command::kTrace, Command::kPlot},
     "the number of gears: the available shifts are N - 1, and the "
     "quarter-mile shifts are counted (auto) unless given; not with "
     "--available-shifts"},
    // A sweep varies the vehicle options themselves: it says so.
    {OptionId::kWidth, "width", 0, "LENGTH", {Command::kSweep}, ""},
    {OptionId::kHeight, "height", 0, "LENGTH", {Command::kSweep}, ""},
    {OptionId::kCurbWeight, "curb-weight", 0, "WEIGHT", {Command::kSweep}, ""},
    {OptionId::kLoad, "load", 0, "WEIGHT", {Command::kSweep}, ""},
    {OptionId::kGears, "gears", 0, "N", {Command::kSweep}, ""},
    {OptionId::kLaw,
     "law",
     0,
     "LAW",
     {Command::kEstimate, Command::kBatch, Command::kSweep, Command::kMatch,
      Command::kTrace, Command::kPlot},
     "the law of motion: classic (the default; today's figures, every bit) "
     "or road, m dv/dt = f eta P / v - 1/2 rho Cd A v^2 - Crr m g integrated "
     "exactly from rest, f the power a car delivers through its gears "
     "(0.855 of its rating, fitted on road tests' trap speeds), rolling "
     "resistance, standard air (1.225 kg/m3, 0.00238 slug/ft3) unless "
     "--air-density is given, the launch and shift allowances as the classic "
     "law counts them, the gearbox presets fitted for it (manual 0.13 s, "
     "automatic 0.06 s, dual-clutch 0 s a shift). The road law gives no "
     "time or distance to the top "
     "speed, which it only approaches. In batch, a column law sets it for "
     "its row",
     Completion::kWords,
     option_table_internal::kLaws},
    {OptionId::kRollingResistance,
     "rolling-resistance",
     0,
     "CRR",
     {Command::kEstimate, Command::kBatch, Command::kSweep, Command::kMatch,
      Command::kTrace, Command::kPlot},
     "the road law's rolling resistance coefficient, 0 to 0.1 (default "
     "0.015): the rolling force is CRR times the weight; only with --law "
     "road"},
    {OptionId::kAltitude,
     "altitude",
     0,
     "HEIGHT",
     {Command::kEstimate, Command::kBatch, Command::kSweep, Command::kMatch,
      Command::kTrace, Command::kPlot},
     "the weather: the altitude, in ft or with its unit (1500m), -500 to "
     "6000 m. With --temperature, --pressure and --humidity it gives the air "
     "density, moist air as an ideal gas, rho = (p - pv)/(Rd T) + pv/(Rv T), "
     "Rd 287.058, Rv 461.495 J/(kg K), pv the humidity times Tetens' "
     "saturation pressure 610.78 exp(17.27 t/(t + 237.3)) Pa; a pressure or "
     "temperature not given is the standard atmosphere's at the altitude "
     "(101325 (1 - 2.25577e-5 h)^5.25588 Pa, 288.15 - 0.0065 h K). Under "
     "the road law the weather also corrects the rated power by SAE J1349 "
     "(reference 25 C, 99 kPa of dry air): the power is the rating over "
     "1.18 (99/pd) sqrt(T/298) - 0.18, pd the dry air's pressure in kPa, "
     "for every engine alike (turbocharged engines lose less than that "
     "says). Under the classic law it sets the air density alone. Not with "
     "--air-density"},
    {OptionId::kTemperature,
     "temperature",
     0,
     "TEMPERATURE",
     {Command::kEstimate, Command::kBatch, Command::kSweep, Command::kMatch,
      Command::kTrace, Command::kPlot},
     "the weather: the air's temperature, in F or with its unit (25C, 77F), "
     "-40 to 60 C; see --altitude"},
    {OptionId::kPressure,
     "pressure",
     0,
     "PRESSURE",
     {Command::kEstimate, Command::kBatch, Command::kSweep, Command::kMatch,
      Command::kTrace, Command::kPlot},
     "the weather: the station pressure (not reduced to sea level), in inHg "
     "or with its unit (99kPa, 990hPa, 990mbar), 50 to 110 kPa; see "
     "--altitude"},
    {OptionId::kHumidity,
     "humidity",
     0,
     "PERCENT",
     {Command::kEstimate, Command::kBatch, Command::kSweep, Command::kMatch,
      Command::kTrace, Command::kPlot},
     "the weather: the relative humidity, 0 to 100 percent (default 0); see "
     "--altitude"},
    {OptionId::kIntervals,
     "intervals",
     0,
     "",
     {Command::kEstimate, Command::kBatch, Command::kSweep},
     "under the road law, with csv or json: each main figure's 80 % band "
     "(0-60, quarter-mile time and speed) as columns after law, "
     "zero_to_sixty_s_low, zero_to_sixty_s_high and so on, where the "
     "measured figure of 80 % of the road tests' cars lay, each predicted "
     "without it; the band scales with the figure. Imperial units only"},
    {OptionId::kHelp,
     "help",
     'h',
     "",
     {Command::kEstimate, Command::kBatch, Command::kSweep, Command::kMatch,
      Command::kTrace, Command::kPlot, Command::kServe},
     "print the subcommand's usage and options, as 'quorvel help "
     "SUBCOMMAND' does"},
});

// The rows that describe options for `command`, in kOptions' order.
std::vector<const Option*> OptionsOf(Command command);

// The row of option `id` for `command`; null when `command` does not take
// it.
const Option* FindOption(OptionId id, Command command);

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_OPTION_TABLE_H_
