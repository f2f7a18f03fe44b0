#include "commands/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string_view>

#include "model/command_line_parameters.h"
#include "values/mark_text.h"
#include "values/nearest_name.h"
#include "values/number_text.h"
#include "values/parameter_text.h"
#include "values/unit_text.h"

namespace quorvel::commands {
namespace {

// getopt_long values of the options without a short form; the vehicle
// options take kFirstVehicleOption + their ParameterId.
enum OptionValue : int {
  kHelpOption = 'h',
  kFormatOption = 'f',
  kOutputOption = 'o',
  kJobsOption = 'j',
  kYesOption = 'y',
  kVersionOption = 'V',
  kFormulasOption = 'F',
  kTargetOption = 't',
  kSolveOption = 's',
  kEveryOption = 'e',
  kBatchOption = 'b',
  kPlotOption = 'p',
  kFiguresOption = 'Y',
  kShardOption = 'S',
  kHeaderOption = 'H',
  kCountOption = 'c',
  kExactOption = 'x',
  kGearboxOption = 'g',
  kListenOption = 'l',
  kAllowHostOption = 'A',
  kOpenOption = 'O',
  kMarksOption = 'M',
  kUnitsOption = 'u',
  kFirstVehicleOption = 256,
};

// What a subcommand takes beyond the options all of them take; a row of
// kCommands names only what differs from these defaults.
struct CommandTraits {
  Command command;
  std::string_view name;
  bool vehicleOptions = false;
  bool jobs = false;  // --jobs
  bool yes = false;
  std::size_t maxOperands = 0;
  formats::OutputFormat defaultFormat = formats::OutputFormat::kCsv;
  bool reportFormat = false;  // --format report is accepted
  bool formulas = false;      // --formulas
  bool match = false;         // --target and --solve
};

constexpr CommandTraits kCommands[] = {
    {.command = Command::kEstimate,
     .name = "estimate",
     .vehicleOptions = true,
     .defaultFormat = formats::OutputFormat::kReport,
     .reportFormat = true,
     .formulas = true},
    {.command = Command::kBatch,
     .name = "batch",
     .jobs = true,
     .maxOperands = 1,
     .formulas = true},
    {.command = Command::kSweep,
     .name = "sweep",
     .vehicleOptions = true,
     .jobs = true,
     .yes = true,
     .formulas = true},
    {.command = Command::kMatch,
     .name = "match",
     .vehicleOptions = true,
     .defaultFormat = formats::OutputFormat::kReport,
     .reportFormat = true,
     .match = true},
    {.command = Command::kTrace, .name = "trace", .vehicleOptions = true},
    {.command = Command::kPlot, .name = "plot", .vehicleOptions = true},
    {.command = Command::kServe, .name = "serve"},
};

// The word that asks for help, as a subcommand: "quorvel help [SUBCOMMAND]".
constexpr std::string_view kHelpWord = "help";

// Short forms people write for a vehicle option, which no count of slips
// turns into its name.
constexpr values::Abbreviation kOptionAbbreviations[] = {
    {"hp", "horsepower"},       {"cd", "drag-coefficient"},
    {"cx", "drag-coefficient"}, {"lb", "weight"},
    {"lbs", "weight"},          {"mass", "weight"},
};

// Where an option's value goes in Arguments: a function, since a member
// pointer does not reach into a subcommand's part.
template <typename T>
using Place = T& (*)(Arguments&);
using Typed = std::optional<std::string>;  // a value kept as typed

// The options that keep their value as typed, and the flags; the last one
// given wins.
struct TextOption {
  int value;
  Place<Typed> place;
};
constexpr TextOption kTextOptions[] = {
    {kOutputOption, [](Arguments& to) -> Typed& { return to.outputPath; }},
    {kSolveOption, [](Arguments& to) -> Typed& { return to.match.solve; }},
    {kEveryOption, [](Arguments& to) -> Typed& { return to.trace.every; }},
    {kBatchOption, [](Arguments& to) -> Typed& { return to.plot.batchPath; }},
    {kPlotOption, [](Arguments& to) -> Typed& { return to.sweep.plotPath; }},
    {kFiguresOption, [](Arguments& to) -> Typed& { return to.sweep.figures; }},
    {kShardOption, [](Arguments& to) -> Typed& { return to.sweep.shard; }},
    {kGearboxOption, [](Arguments& to) -> Typed& { return to.gearbox; }},
    {kListenOption, [](Arguments& to) -> Typed& { return to.serve.listen; }},
    {kAllowHostOption,
     [](Arguments& to) -> Typed& { return to.serve.allowHosts; }},
};
struct FlagOption {
  int value;
  Place<bool> place;
};
constexpr FlagOption kFlagOptions[] = {
    {kHelpOption, [](Arguments& to) -> bool& { return to.help; }},
    {kYesOption, [](Arguments& to) -> bool& { return to.sweep.yes; }},
    {kFormulasOption, [](Arguments& to) -> bool& { return to.formulas; }},
    {kHeaderOption, [](Arguments& to) -> bool& { return to.sweep.header; }},
    {kCountOption, [](Arguments& to) -> bool& { return to.sweep.count; }},
    {kOpenOption, [](Arguments& to) -> bool& { return to.serve.open; }},
};

// The vehicle options' names as NUL-ended strings for getopt_long.
std::vector<std::string> VehicleOptionNames() {
  std::vector<std::string> names;
  names.reserve(kCommandLineParameterCount);
  for (const Parameter& parameter : kCommandLineParameters) {
    names.emplace_back(values::OptionName(parameter.id));
  }
  return names;
}

// The options of a subcommand other than the vehicle options.
std::vector<option> OwnOptions(const CommandTraits& traits) {
  std::vector<option> options = {{"help", no_argument, nullptr, kHelpOption}};
  // The server writes no result of its own: it answers requests.
  if (traits.command == Command::kServe) {
    options.push_back({"listen", required_argument, nullptr, kListenOption});
    options.push_back(
        {"allow-host", required_argument, nullptr, kAllowHostOption});
    options.push_back({"open", no_argument, nullptr, kOpenOption});
    return options;
  }
  // A chart is SVG and nothing else, and writes no number as text.
  if (traits.command != Command::kPlot) {
    options.push_back({"format", required_argument, nullptr, kFormatOption});
    options.push_back({"exact", no_argument, nullptr, kExactOption});
  }
  // Every subcommand writes a result, and its figures in either system.
  options.push_back({"output", required_argument, nullptr, kOutputOption});
  options.push_back({"units", required_argument, nullptr, kUnitsOption});
  if (traits.command == Command::kTrace) {
    options.push_back({"every", required_argument, nullptr, kEveryOption});
  }
  if (traits.command == Command::kPlot) {
    options.push_back({"batch", required_argument, nullptr, kBatchOption});
  }
  if (traits.command == Command::kSweep) {
    options.push_back({"plot", required_argument, nullptr, kPlotOption});
    options.push_back({"y", required_argument, nullptr, kFiguresOption});
    options.push_back({"shard", required_argument, nullptr, kShardOption});
    options.push_back({"header", no_argument, nullptr, kHeaderOption});
    options.push_back({"count", no_argument, nullptr, kCountOption});
  }
  if (traits.jobs) {
    options.push_back({"jobs", required_argument, nullptr, kJobsOption});
  }
  if (traits.yes) options.push_back({"yes", no_argument, nullptr, kYesOption});
  if (traits.formulas) {
    options.push_back({"formulas", no_argument, nullptr, kFormulasOption});
  }
  // match aims at the standard figures alone.
  if (!traits.match) {
    options.push_back({"marks", required_argument, nullptr, kMarksOption});
  }
  if (traits.match) {
    options.push_back({"target", required_argument, nullptr, kTargetOption});
    options.push_back({"solve", required_argument, nullptr, kSolveOption});
  }
  return options;
}

// The options of a subcommand, ended by getopt_long's empty entry; `names`
// holds the vehicle options' names (VehicleOptionNames) and outlives the
// result.
std::vector<option> LongOptions(const CommandTraits& traits,
                                const std::vector<std::string>& names) {
  std::vector<option> options = OwnOptions(traits);
  if (traits.vehicleOptions) {
    // Sweep takes it too, to refuse it with a reason.
    options.push_back({"gearbox", required_argument, nullptr, kGearboxOption});
    for (const Parameter& parameter : kCommandLineParameters) {
      const auto index = static_cast<std::size_t>(parameter.id);
      options.push_back({names[index].c_str(), required_argument, nullptr,
                         kFirstVehicleOption + static_cast<int>(parameter.id)});
    }
  }
  options.push_back({nullptr, 0, nullptr, 0});
  return options;
}

std::string ShortOptions(const CommandTraits& traits) {
  if (traits.command == Command::kPlot) return ":ho:";
  if (traits.command == Command::kServe) return ":h";
  return traits.jobs ? ":hf:o:j:" : ":hf:o:";
}

[[nodiscard]] std::expected<formats::OutputFormat, std::string> ReadFormat(
    std::string_view text, const CommandTraits& traits) {
  if (text == "csv") return formats::OutputFormat::kCsv;
  if (text == "json") return formats::OutputFormat::kJson;
  if (text == "report" && traits.reportFormat)
    return formats::OutputFormat::kReport;
  return std::unexpected(
      "--format " + values::Quoted(text) + " is not one of " +
      (traits.reportFormat ? "report, csv, json" : "csv, json"));
}

// trace's readable table is its report, as estimate's and match's are;
// "table", its first name, is still read.
[[nodiscard]] std::expected<formats::TraceFormat, std::string> ReadTraceFormat(
    std::string_view text) {
  if (text == "report") return formats::TraceFormat::kTable;
  if (auto format = formats::FindTraceFormat(text)) return *format;
  return std::unexpected("--format " + values::Quoted(text) +
                         " is not one of report, csv, json");
}

[[nodiscard]] std::expected<int, std::string> ReadJobs(std::string_view text) {
  const auto jobs = values::ReadInteger(text);
  if (!jobs || *jobs < 1 || *jobs > 1024) {
    return std::unexpected("--jobs " + values::Quoted(text) +
                           " is not a whole number from 1 to 1024");
  }
  return *jobs;
}

// The values that are read rather than kept as typed: the last one given of
// each, read once the options are all taken.
struct ReadLater {
  std::optional<std::string> format;
  std::optional<std::string> jobs;
  std::optional<std::string> marks;
  std::optional<std::string> units;
};

[[nodiscard]] std::expected<UnitSystem, std::string> ReadUnits(
    std::string_view text) {
  if (text == "imperial") return UnitSystem::kImperial;
  if (text == "metric") return UnitSystem::kMetric;
  return std::unexpected("--units " + values::Quoted(text) +
                         " is not one of imperial, metric");
}

// The mark most of the world judges a car by, which metric output adds
// when no --marks is given.
constexpr std::string_view kMetricMarks = "0-100kmh";

// The marks' speed columns renamed for `units`: speed_at_660_ft_kmh.
void NameMarksIn(std::vector<Mark>& marks, UnitSystem units) {
  const Unit& speed = UnitOf(Quantity::kSpeed, units);
  for (Mark& mark : marks) {
    if (!mark.speedColumn.empty()) {
      mark.speedColumn = ColumnInUnit(mark.speedColumn, speed);
    }
  }
}

[[nodiscard]] std::expected<void, std::string> ReadValues(
    const CommandTraits& traits, const ReadLater& texts, Arguments& arguments) {
  if (texts.format && traits.command == Command::kTrace) {
    auto format = ReadTraceFormat(*texts.format);
    if (!format) return std::unexpected(format.error());
    arguments.trace.format = *format;
  } else if (texts.format) {
    auto format = ReadFormat(*texts.format, traits);
    if (!format) return std::unexpected(format.error());
    arguments.format = *format;
  }
  if (texts.jobs) {
    auto jobs = ReadJobs(*texts.jobs);
    if (!jobs) return std::unexpected(jobs.error());
    arguments.run.jobs = *jobs;
  }
  if (texts.units) {
    auto units = ReadUnits(*texts.units);
    if (!units) return std::unexpected(units.error());
    arguments.units = *units;
  }
  const bool metric = arguments.units == UnitSystem::kMetric;
  if (metric && arguments.numbers == formats::NumberStyle::kExact) {
    return std::unexpected(
        "--exact writes the model's floats, which are in the program's "
        "units: it does not go with --units metric");
  }
  // match aims at the standard figures alone, and takes no marks.
  if (texts.marks || (metric && !traits.match)) {
    auto marks = values::ReadMarks(texts.marks ? std::string_view(*texts.marks)
                                               : kMetricMarks);
    if (!marks) return std::unexpected(marks.error());
    arguments.marks = std::move(*marks);
    NameMarksIn(arguments.marks, arguments.units);
  }
  return {};
}

// Takes one option that getopt_long returned, other than an error: the last
// one given wins, except --target, which a time slip gives twice and whose
// third one is refused.
[[nodiscard]] std::expected<void, std::string> TakeOption(int value,
                                                          const char* text,
                                                          Arguments& arguments,
                                                          ReadLater& later) {
  for (const FlagOption& flag : kFlagOptions) {
    if (flag.value == value) flag.place(arguments) = true;
  }
  for (const TextOption& option : kTextOptions) {
    if (option.value == value) option.place(arguments) = text;
  }
  if (value == kExactOption) arguments.numbers = formats::NumberStyle::kExact;
  if (value == kFormatOption) later.format = text;
  if (value == kJobsOption) later.jobs = text;
  if (value == kMarksOption) later.marks = text;
  if (value == kUnitsOption) later.units = text;
  if (value == kTargetOption) {
    if (arguments.match.targets.size() == kMostTargets) {
      return std::unexpected(
          "option --target is given more than twice (a time slip has two "
          "figures to match)");
    }
    arguments.match.targets.emplace_back(text);
  }
  if (value >= kFirstVehicleOption) {
    const auto id = static_cast<ParameterId>(value - kFirstVehicleOption);
    // As if only the last had been given: it takes the earlier one's place
    // in the order, which decides how a sweep varies.
    std::erase_if(arguments.vehicleOptions,
                  [id](const auto& given) { return given.first == id; });
    arguments.vehicleOptions.emplace_back(id, text);
  }
  return {};
}

// The long option `given` ("--wind", "--hp=300") that getopt_long refused:
// a prefix of several options lists them, anything else is unknown and gets
// the names it most likely meant.
std::string RefusedOption(std::string_view given,
                          const std::vector<option>& options) {
  std::string_view name = given.substr(0, given.find('='));
  name.remove_prefix(std::min<std::size_t>(2, name.size()));
  std::vector<std::string_view> known, prefixed;
  for (const option& entry : options) {
    if (entry.name == nullptr) continue;
    known.emplace_back(entry.name);
    if (!name.empty() && known.back().starts_with(name)) {
      prefixed.push_back(known.back());
    }
  }
  if (prefixed.size() > 1) {
    return "ambiguous option " + values::Quoted(given) + "; " +
           values::DidYouMean(prefixed, "--");
  }
  const std::string suggestion = values::DidYouMean(
      values::SuggestedNames(name, known, kOptionAbbreviations), "--");
  return "unknown option " + values::Quoted(given) +
         (suggestion.empty() ? "" : "; " + suggestion);
}

// The message of getopt_long's error `value` (':' or '?') about the
// argument just passed.
std::string OptionError(int value, std::string_view given,
                        const std::vector<option>& options) {
  if (value == ':') return "option " + values::Quoted(given) + " needs a value";
  if (optopt != 0) {
    return "unknown option " +
           values::Quoted(std::string("-") + static_cast<char>(optopt));
  }
  return RefusedOption(given, options);
}

// A vehicle option's value where getopt_long found it: inside the argument
// "--weight=1500" or the argument after "--weight".
struct VehicleValue {
  ParameterId id;
  const char* text;
};

// An error for `operand` when it is a unit given as an argument of its own
// right after a vehicle option's value ("--weight 1500 kg"), which the shell
// split where the user meant one value; nothing for any other operand.
// `given` is argv as it was before getopt_long reordered it.
[[nodiscard]] std::expected<void, std::string> CheckNoStrayUnit(
    const char* operand, std::span<char* const> given,
    std::span<const VehicleValue> values) {
  if (!values::KnownUnit(operand)) return {};
  const auto at = std::ranges::find(given, operand);
  if (at == given.begin() || at == given.end()) return {};
  const std::string_view before = *(at - 1);
  for (const VehicleValue& value : values) {
    // std::less_equal orders pointers into different arguments too.
    const std::less_equal<const char*> notAfter;
    if (!notAfter(before.data(), value.text) ||
        !notAfter(value.text, before.data() + before.size())) {
      continue;
    }
    const std::string option = "--" + std::string(values::OptionName(value.id));
    const std::string number(value.text);
    return std::unexpected("unexpected argument " + values::Quoted(operand) +
                           " after " + option + " " + number +
                           ": write the number and its unit as one argument: " +
                           option + " " + number + operand + " or " + option +
                           " '" + number + " " + operand + "'");
  }
  return {};
}

[[nodiscard]] std::expected<Arguments, UsageError> ParseCommand(
    const CommandTraits& traits, int argc, char** argv) {
  const auto fail = [&](std::string message) {
    return std::unexpected(UsageError{traits.command, std::move(message)});
  };
  const std::vector<std::string> names = VehicleOptionNames();
  const std::vector<option> options = LongOptions(traits, names);
  const std::string shortOptions = ShortOptions(traits);
  Arguments arguments;
  arguments.command = traits.command;
  arguments.format = traits.defaultFormat;
  ReadLater later;
  const std::vector<char*> given(argv, argv + argc);
  std::vector<VehicleValue> vehicleValues;
  optind = 0;  // glibc: start afresh
  opterr = 0;  // the messages are ours
  int value = 0;
  while ((value = getopt_long(argc, argv, shortOptions.c_str(), options.data(),
                              nullptr)) != -1) {
    if (value == ':' || value == '?') {
      // After an error, the argument in question is the one just passed.
      const std::string_view given =
          optind > 0 && optind <= argc ? argv[optind - 1] : "";
      return fail(OptionError(value, given, options));
    }
    if (auto taken = TakeOption(value, optarg, arguments, later); !taken) {
      return fail(taken.error());
    }
    if (value >= kFirstVehicleOption) {
      vehicleValues.push_back(
          {static_cast<ParameterId>(value - kFirstVehicleOption), optarg});
    }
  }
  if (auto read = ReadValues(traits, later, arguments); !read) {
    return fail(read.error());
  }
  for (int i = optind; i < argc; ++i) arguments.operands.emplace_back(argv[i]);
  if (arguments.operands.size() > traits.maxOperands && !arguments.help) {
    for (int i = optind; i < argc; ++i) {
      if (auto checked = CheckNoStrayUnit(argv[i], given, vehicleValues);
          !checked) {
        return fail(checked.error());
      }
    }
    return fail("unexpected argument " +
                values::Quoted(arguments.operands[traits.maxOperands]));
  }
  return arguments;
}

// The subcommand typed as `name`: a name of kCommands, or a misspelt one
// with the names it most likely meant.
[[nodiscard]] std::expected<const CommandTraits*, std::string> FindCommand(
    std::string_view name) {
  std::vector<std::string_view> known;
  for (const CommandTraits& traits : kCommands) {
    if (name == traits.name) return &traits;
    known.push_back(traits.name);
  }
  known.push_back(kHelpWord);
  const std::string suggestion =
      values::DidYouMean(values::NearestNames(name, known));
  return std::unexpected("unknown subcommand " + values::Quoted(name) +
                         (suggestion.empty() ? "" : "; " + suggestion));
}

// "quorvel help [SUBCOMMAND]": the same as "quorvel --help" and
// "quorvel SUBCOMMAND --help". `argv` starts with "help".
[[nodiscard]] std::expected<Arguments, UsageError> ParseHelp(int argc,
                                                             char** argv) {
  Arguments arguments;
  const std::string_view asked = argc > 1 ? argv[1] : kHelpWord;
  if (asked == kHelpWord || asked == "--help" || asked == "-h") {
    return arguments;
  }
  auto traits = FindCommand(asked);
  if (!traits)
    return std::unexpected(UsageError{Command::kHelp, traits.error()});
  if (argc > 2) {
    return std::unexpected(UsageError{
        Command::kHelp, "unexpected argument " + values::Quoted(argv[2])});
  }
  arguments.command = (*traits)->command;
  arguments.help = true;
  return arguments;
}

}  // namespace

std::string_view CommandName(Command command) {
  for (const CommandTraits& traits : kCommands) {
    if (traits.command == command) return traits.name;
  }
  return {};
}

std::expected<Arguments, UsageError> ParseArguments(int argc, char** argv) {
  const std::string_view first = argv[1];
  if (first == kHelpWord) return ParseHelp(argc - 1, argv + 1);
  const bool help = first == "--help" || first == "-h";
  const bool version = first == "--version" || first == "-V";
  if ((help || version) && argc == 2) {
    Arguments arguments;
    arguments.command = help ? Command::kHelp : Command::kVersion;
    return arguments;
  }
  if (help || version) {
    return std::unexpected(UsageError{
        Command::kHelp, "unexpected argument " + values::Quoted(argv[2]) +
                            " after " + values::Quoted(first)});
  }
  if (first.starts_with("-")) {
    return std::unexpected(UsageError{
        Command::kHelp,
        "unknown option " + values::Quoted(first) + " before the subcommand"});
  }
  const auto traits = FindCommand(first);
  if (!traits)
    return std::unexpected(UsageError{Command::kHelp, traits.error()});
  return ParseCommand(**traits, argc - 1, argv + 1);
}

}  // namespace quorvel::commands
