#include "commands/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string_view>
#include <unordered_set>
#include <variant>

#include "model/command_line_parameters.h"
#include "values/mark_text.h"
#include "values/nearest_name.h"
#include "values/number_text.h"
#include "values/parameter_text.h"
#include "values/unit_text.h"

namespace quorvel::commands {
namespace {

// getopt_long's value for an option of the table is kFirstOption + its
// OptionId, for a vehicle option kFirstVehicleOption + its ParameterId; a
// short form comes back as its letter, which the table turns into its id.
constexpr int kFirstOption = 256;
constexpr int kFirstVehicleOption = 512;

constexpr int ValueOf(values::OptionId id) {
  return kFirstOption + static_cast<int>(id);
}

// What a subcommand takes beyond what the option table says of it; a row of
// kCommands names only what differs from these defaults.
struct CommandTraits {
  Command command;
  std::string_view name;
  std::size_t maxOperands = 0;
  formats::OutputFormat defaultFormat = formats::OutputFormat::kCsv;
};

constexpr CommandTraits kCommands[] = {
    {.command = Command::kEstimate,
     .name = "estimate",
     .defaultFormat = formats::OutputFormat::kReport},
    {.command = Command::kBatch, .name = "batch", .maxOperands = 1},
    {.command = Command::kSweep, .name = "sweep"},
    {.command = Command::kMatch,
     .name = "match",
     .defaultFormat = formats::OutputFormat::kReport},
    {.command = Command::kTrace, .name = "trace"},
    {.command = Command::kPlot, .name = "plot"},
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
  values::OptionId id;
  Place<Typed> place;
};
constexpr TextOption kTextOptions[] = {
    {values::OptionId::kOutput,
     [](Arguments& to) -> Typed& { return to.outputPath; }},
    {values::OptionId::kSolve,
     [](Arguments& to) -> Typed& { return to.match.solve; }},
    {values::OptionId::kEvery,
     [](Arguments& to) -> Typed& { return to.trace.every; }},
    {values::OptionId::kBatch,
     [](Arguments& to) -> Typed& { return to.plot.batchPath; }},
    {values::OptionId::kPlot,
     [](Arguments& to) -> Typed& { return to.sweep.plotPath; }},
    {values::OptionId::kFigures,
     [](Arguments& to) -> Typed& { return to.sweep.figures; }},
    {values::OptionId::kShard,
     [](Arguments& to) -> Typed& { return to.sweep.shard; }},
    {values::OptionId::kGearbox,
     [](Arguments& to) -> Typed& { return to.gearbox; }},
    {values::OptionId::kWidth,
     [](Arguments& to) -> Typed& { return to.specSheet.width; }},
    {values::OptionId::kHeight,
     [](Arguments& to) -> Typed& { return to.specSheet.height; }},
    {values::OptionId::kCurbWeight,
     [](Arguments& to) -> Typed& { return to.specSheet.curbWeight; }},
    {values::OptionId::kLoad,
     [](Arguments& to) -> Typed& { return to.specSheet.load; }},
    {values::OptionId::kGears,
     [](Arguments& to) -> Typed& { return to.specSheet.gears; }},
    {values::OptionId::kColumns,
     [](Arguments& to) -> Typed& { return to.columns; }},
    {values::OptionId::kLaw,
     [](Arguments& to) -> Typed& { return to.law.law; }},
    {values::OptionId::kRollingResistance,
     [](Arguments& to) -> Typed& { return to.law.rollingResistance; }},
    {values::OptionId::kAltitude,
     [](Arguments& to) -> Typed& { return to.law.altitude; }},
    {values::OptionId::kTemperature,
     [](Arguments& to) -> Typed& { return to.law.temperature; }},
    {values::OptionId::kPressure,
     [](Arguments& to) -> Typed& { return to.law.pressure; }},
    {values::OptionId::kHumidity,
     [](Arguments& to) -> Typed& { return to.law.humidity; }},
    {values::OptionId::kListen,
     [](Arguments& to) -> Typed& { return to.serve.listen; }},
    {values::OptionId::kAllowHost,
     [](Arguments& to) -> Typed& { return to.serve.allowHosts; }},
    {values::OptionId::kRequestTimeout,
     [](Arguments& to) -> Typed& { return to.serve.requestTimeout; }},
    {values::OptionId::kMaxAnswerMemory,
     [](Arguments& to) -> Typed& { return to.serve.maxAnswerMemory; }},
};
struct FlagOption {
  values::OptionId id;
  Place<bool> place;
};
constexpr FlagOption kFlagOptions[] = {
    {values::OptionId::kHelp, [](Arguments& to) -> bool& { return to.help; }},
    {values::OptionId::kYes,
     [](Arguments& to) -> bool& { return to.sweep.yes; }},
    {values::OptionId::kFormulas,
     [](Arguments& to) -> bool& { return to.formulas; }},
    {values::OptionId::kHeader,
     [](Arguments& to) -> bool& { return to.sweep.header; }},
    {values::OptionId::kCount,
     [](Arguments& to) -> bool& { return to.sweep.count; }},
    {values::OptionId::kOpen,
     [](Arguments& to) -> bool& { return to.serve.open; }},
    {values::OptionId::kIntervals,
     [](Arguments& to) -> bool& { return to.intervals; }},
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

// The options of a subcommand, its own from the option table and the
// vehicle options where it reads a vehicle, ended by getopt_long's empty
// entry; `names` holds the vehicle options' names (VehicleOptionNames) and
// outlives the result.
std::vector<option> LongOptions(Command command,
                                const std::vector<std::string>& names) {
  std::vector<option> options;
  for (const values::Option* own : values::OptionsOf(command)) {
    options.push_back({own->name.data(),
                       own->takesArgument() ? required_argument : no_argument,
                       nullptr, ValueOf(own->id)});
  }
  if (values::kVehicleCommands.Has(command)) {
    for (const Parameter& parameter : kCommandLineParameters) {
      const auto index = static_cast<std::size_t>(parameter.id);
      options.push_back({names[index].c_str(), required_argument, nullptr,
                         kFirstVehicleOption + static_cast<int>(parameter.id)});
    }
  }
  options.push_back({nullptr, 0, nullptr, 0});
  return options;
}

// getopt_long's short options of a subcommand: ":hf:o:", the leading colon
// asking for ':' on a missing value.
std::string ShortOptions(Command command) {
  std::string letters = ":";
  for (const values::Option* own : values::OptionsOf(command)) {
    if (own->shortName == 0) continue;
    letters.push_back(own->shortName);
    if (own->takesArgument()) letters.push_back(':');
  }
  return letters;
}

// The option `value` that getopt_long returned names, by its long form's
// value or its short form's letter.
values::OptionId OptionIdOf(int value, Command command) {
  if (value >= kFirstOption) {
    return static_cast<values::OptionId>(value - kFirstOption);
  }
  for (const values::Option* own : values::OptionsOf(command)) {
    if (own->shortName == value) return own->id;
  }
  return values::OptionId::kHelp;  // getopt_long returns only what it is given
}

// `text` if it is one of the words `option` takes, as "--NAME 'x' is not
// one of a, b, c" otherwise.
[[nodiscard]] std::expected<std::string_view, std::string> OneOfWords(
    std::string_view text, const values::Option& option) {
  if (std::ranges::find(option.words, text) != option.words.end()) return text;
  std::string words;
  for (std::string_view word : option.words) {
    if (!words.empty()) words += ", ";
    words += word;
  }
  return std::unexpected("--" + std::string(option.name) + " " +
                         values::Quoted(text) + " is not one of " + words);
}

[[nodiscard]] std::expected<formats::OutputFormat, std::string> ReadFormat(
    std::string_view text, Command command) {
  const auto word =
      OneOfWords(text, *values::FindOption(values::OptionId::kFormat, command));
  if (!word) return std::unexpected(word.error());
  if (*word == "csv") return formats::OutputFormat::kCsv;
  if (*word == "json") return formats::OutputFormat::kJson;
  return formats::OutputFormat::kReport;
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
    std::string_view text, Command command) {
  const auto word =
      OneOfWords(text, *values::FindOption(values::OptionId::kUnits, command));
  if (!word) return std::unexpected(word.error());
  return *word == "metric" ? UnitSystem::kMetric : UnitSystem::kImperial;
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

// A value that does not read, with the option it belongs to.
struct ValueError {
  std::string_view option;  // empty when about more than one
  std::string message;
};

[[nodiscard]] std::expected<void, ValueError> ReadValues(Command command,
                                                         const ReadLater& texts,
                                                         Arguments& arguments) {
  const auto fail = [](std::string_view option, std::string message) {
    return std::unexpected(ValueError{option, std::move(message)});
  };
  if (texts.format && command == Command::kTrace) {
    auto format = ReadTraceFormat(*texts.format);
    if (!format) return fail("format", format.error());
    arguments.trace.format = *format;
  } else if (texts.format) {
    auto format = ReadFormat(*texts.format, command);
    if (!format) return fail("format", format.error());
    arguments.format = *format;
  }
  if (texts.jobs) {
    auto jobs = ReadJobs(*texts.jobs);
    if (!jobs) return fail("jobs", jobs.error());
    arguments.run.jobs = *jobs;
  }
  if (texts.units) {
    auto units = ReadUnits(*texts.units, command);
    if (!units) return fail("units", units.error());
    arguments.units = *units;
  }
  // The report is the dialogue's lines, not columns to choose from.
  if (arguments.columns && arguments.format == formats::OutputFormat::kReport) {
    return fail("columns",
                "--columns chooses the columns of CSV and JSON rows: add "
                "--format csv or --format json");
  }
  const bool metric = arguments.units == UnitSystem::kMetric;
  if (arguments.intervals && metric) {
    return fail("intervals",
                "--intervals writes its columns in imperial units: it does "
                "not go with --units metric");
  }
  if (metric && arguments.numbers == formats::NumberStyle::kExact) {
    return fail({},
                "--exact writes the model's floats, which are in the "
                "program's units: it does not go with --units metric");
  }
  // match aims at the standard figures alone, and takes no marks.
  const bool takesMarks =
      values::FindOption(values::OptionId::kMarks, command) != nullptr;
  if (texts.marks || (metric && takesMarks)) {
    auto marks = values::ReadMarks(texts.marks ? std::string_view(*texts.marks)
                                               : kMetricMarks);
    if (!marks) return fail("marks", marks.error());
    arguments.marks = std::move(*marks);
    NameMarksIn(arguments.marks, arguments.units);
  }
  return {};
}

// The arguments before any option is taken: `traits`' subcommand and its
// default format.
Arguments StartArguments(const CommandTraits& traits) {
  Arguments arguments;
  arguments.command = traits.command;
  arguments.format = traits.defaultFormat;
  return arguments;
}

// Takes one of the table's options, `text` its value (empty for a flag):
// the last one given wins, except --target, which a time slip gives twice
// and whose third one is refused.
[[nodiscard]] std::expected<void, std::string> TakeOwnOption(
    values::OptionId id, std::string_view text, Arguments& arguments,
    ReadLater& later) {
  for (const FlagOption& flag : kFlagOptions) {
    if (flag.id == id) flag.place(arguments) = true;
  }
  for (const TextOption& option : kTextOptions) {
    if (option.id == id) option.place(arguments) = std::string(text);
  }
  using values::OptionId;
  if (id == OptionId::kExact) arguments.numbers = formats::NumberStyle::kExact;
  if (id == OptionId::kFormat) later.format = std::string(text);
  if (id == OptionId::kJobs) later.jobs = std::string(text);
  if (id == OptionId::kMarks) later.marks = std::string(text);
  if (id == OptionId::kUnits) later.units = std::string(text);
  if (id == OptionId::kTarget) {
    if (arguments.match.targets.size() == kMostTargets) {
      return std::unexpected(
          "option --target is given more than twice (a time slip has two "
          "figures to match)");
    }
    arguments.match.targets.emplace_back(text);
  }
  return {};
}

// Takes a vehicle option with its value as typed, as if only the last
// given had been: it takes the earlier one's place in the order, which
// decides how a sweep varies.
void TakeVehicleOption(ParameterId id, std::string_view text,
                       Arguments& arguments) {
  std::erase_if(arguments.vehicleOptions,
                [id](const auto& given) { return given.first == id; });
  arguments.vehicleOptions.emplace_back(id, text);
}

// An option as either entry finds it: one of the table's, or a vehicle
// option.
using FoundOption = std::variant<values::OptionId, ParameterId>;

// Takes the option `found` with its value (empty for a flag).
[[nodiscard]] std::expected<void, std::string> TakeOption(FoundOption found,
                                                          std::string_view text,
                                                          Arguments& arguments,
                                                          ReadLater& later) {
  if (const auto* id = std::get_if<ParameterId>(&found)) {
    TakeVehicleOption(*id, text, arguments);
    return {};
  }
  return TakeOwnOption(std::get<values::OptionId>(found), text, arguments,
                       later);
}

// The option getopt_long's `value` names for `command`.
FoundOption FoundOf(int value, Command command) {
  if (value >= kFirstVehicleOption) {
    return static_cast<ParameterId>(value - kFirstVehicleOption);
  }
  return OptionIdOf(value, command);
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
  const std::vector<option> options = LongOptions(traits.command, names);
  const std::string shortOptions = ShortOptions(traits.command);
  Arguments arguments = StartArguments(traits);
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
    // A flag's optarg is null.
    const std::string_view text = optarg != nullptr ? optarg : "";
    if (auto taken =
            TakeOption(FoundOf(value, traits.command), text, arguments, later);
        !taken) {
      return fail(taken.error());
    }
    if (value >= kFirstVehicleOption) {
      vehicleValues.push_back(
          {static_cast<ParameterId>(value - kFirstVehicleOption), optarg});
    }
  }
  if (auto read = ReadValues(traits.command, later, arguments); !read) {
    return fail(std::move(read.error().message));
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

// An option a request may name for a subcommand: its exact name and what
// it is.
struct NamedEntry {
  std::string_view name;
  FoundOption found;
  bool takesArgument;
};

// The options a request may name for `command`: its own from the option
// table and, where it reads a vehicle, the vehicle options, in the order
// --help lists them.
std::vector<NamedEntry> MakeNamedEntries(Command command) {
  std::vector<NamedEntry> entries;
  for (const values::Option* own : values::OptionsOf(command)) {
    entries.push_back({own->name, own->id, own->takesArgument()});
  }
  if (values::kVehicleCommands.Has(command)) {
    for (const Parameter& parameter : kCommandLineParameters) {
      entries.push_back({values::OptionName(parameter.id), parameter.id, true});
    }
  }
  return entries;
}

// MakeNamedEntries, made once for every subcommand: the server reads them
// for every request, and they never change.
std::span<const NamedEntry> NamedEntries(Command command) {
  static const auto all = [] {
    std::vector<std::pair<Command, std::vector<NamedEntry>>> made;
    for (const CommandTraits& traits : kCommands) {
      made.emplace_back(traits.command, MakeNamedEntries(traits.command));
    }
    return made;
  }();
  const auto found = std::ranges::find(
      all, command, &std::pair<Command, std::vector<NamedEntry>>::first);
  return found->second;
}

// The message for `name`, which names none of `entries`: the options it
// begins, which an abbreviation on the command line would have meant, else
// the names it most likely meant.
std::string UnknownMember(std::string_view name,
                          std::span<const NamedEntry> entries) {
  std::vector<std::string_view> known, begun;
  for (const NamedEntry& entry : entries) {
    known.push_back(entry.name);
    if (!name.empty() && entry.name.starts_with(name)) {
      begun.push_back(entry.name);
    }
  }
  const std::string suggestion = values::DidYouMean(
      !begun.empty()
          ? begun
          : values::SuggestedNames(name, known, kOptionAbbreviations));
  return "unknown member " + values::Quoted(name) +
         (suggestion.empty() ? "" : "; " + suggestion);
}

// The first name of `options` given twice, other than target's, whose
// count TakeOwnOption checks; empty when each is given once.
std::string_view NamedTwice(std::span<const NamedOption> options) {
  // A hash set: a request of many members costs time linear in its size.
  std::unordered_set<std::string_view> seen;
  seen.reserve(options.size());
  for (const NamedOption& option : options) {
    if (option.name == "target") continue;
    if (!seen.insert(option.name).second) return option.name;
  }
  return {};
}

// Takes one option a request names, found among `entries` by its exact
// name; an error names its fault.
[[nodiscard]] std::expected<void, std::pair<UsageFault, std::string>>
TakeNamedOption(const NamedOption& given, std::span<const NamedEntry> entries,
                Arguments& arguments, ReadLater& later) {
  const auto fail = [](UsageFault fault, std::string message) {
    return std::unexpected(std::pair(fault, std::move(message)));
  };
  const auto entry = std::ranges::find(entries, given.name, &NamedEntry::name);
  if (entry == entries.end()) {
    return fail(UsageFault::kUnknownName, UnknownMember(given.name, entries));
  }
  std::expected<void, std::string> taken;
  switch (given.kind) {
    case NamedOption::Kind::kLeftOut:
      return {};
    case NamedOption::Kind::kTrue:
      if (entry->takesArgument) {
        return fail(UsageFault::kBadValue,
                    "option " + values::Quoted("--" + std::string(given.name)) +
                        " needs a value");
      }
      taken = TakeOption(entry->found, "", arguments, later);
      break;
    case NamedOption::Kind::kText:
      if (!entry->takesArgument) {
        return fail(UsageFault::kBadValue,
                    values::Quoted(given.name) +
                        " takes no value: give it true or false");
      }
      taken = TakeOption(entry->found, given.text, arguments, later);
      break;
  }
  // Only a third target is refused as it is taken.
  if (!taken) return fail(UsageFault::kGivenTwice, std::move(taken.error()));
  return {};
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

// The message for "quorvel help NAME" naming neither a subcommand nor a
// topic, with the names it most likely meant.
std::string UnknownHelp(std::string_view name) {
  std::vector<std::string_view> known;
  for (const CommandTraits& traits : kCommands) known.push_back(traits.name);
  for (const TopicPage& topic : kTopics) known.push_back(topic.name);
  const std::string suggestion =
      values::DidYouMean(values::NearestNames(name, known));
  return "unknown subcommand or topic " + values::Quoted(name) +
         (suggestion.empty() ? "" : "; " + suggestion);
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
  if (const TopicPage* topic = FindTopic(asked)) {
    if (argc > 2) {
      return std::unexpected(UsageError{
          Command::kHelp, "unexpected argument " + values::Quoted(argv[2])});
    }
    arguments.topic = topic->topic;
    return arguments;
  }
  auto traits = FindCommand(asked);
  if (!traits) {
    return std::unexpected(UsageError{Command::kHelp, UnknownHelp(asked)});
  }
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
  if (const TopicPage* topic = FindTopic(first)) {
    return std::unexpected(UsageError{
        Command::kHelp, "unknown subcommand " + values::Quoted(first) +
                            "; its topic page is 'quorvel help " +
                            std::string(topic->name) + "'"});
  }
  const auto traits = FindCommand(first);
  if (!traits)
    return std::unexpected(UsageError{Command::kHelp, traits.error()});
  return ParseCommand(**traits, argc - 1, argv + 1);
}

std::expected<Arguments, UsageError> ArgumentsOfOptions(
    Command command, std::span<const NamedOption> options) {
  const auto fail = [command](std::string message, std::string_view option,
                              UsageFault fault) {
    return std::unexpected(
        UsageError{command, std::move(message), std::string(option), fault});
  };
  const auto traits =
      std::ranges::find(kCommands, command, &CommandTraits::command);
  if (traits == std::end(kCommands)) {
    return fail("no subcommand", {}, UsageFault::kOther);
  }
  if (const std::string_view twice = NamedTwice(options); !twice.empty()) {
    return fail("member " + values::Quoted(twice) +
                    " is a list; only target takes more than one value",
                twice, UsageFault::kGivenTwice);
  }
  const std::span<const NamedEntry> entries = NamedEntries(command);
  Arguments arguments = StartArguments(*traits);
  ReadLater later;
  for (const NamedOption& given : options) {
    if (auto taken = TakeNamedOption(given, entries, arguments, later);
        !taken) {
      return fail(std::move(taken.error().second), given.name,
                  taken.error().first);
    }
  }
  if (auto read = ReadValues(command, later, arguments); !read) {
    return fail(std::move(read.error().message), read.error().option,
                UsageFault::kBadValue);
  }
  return arguments;
}

}  // namespace quorvel::commands
