#include "commands/command_line.h"

#include <getopt.h>

#include <string_view>

#include "values/number_text.h"
#include "values/parameter_text.h"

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
  kFirstVehicleOption = 256,
};

struct CommandTraits {
  Command command;
  std::string_view name;
  bool vehicleOptions;
  bool outputOptions;  // --output and --jobs
  bool yes;
  std::size_t maxOperands;
  formats::OutputFormat defaultFormat;
  bool reportFormat;  // --format report is accepted
  bool formulas;      // --formulas
  bool match;         // --target and --solve
};

constexpr CommandTraits kCommands[] = {
    {Command::kEstimate, "estimate", true, false, false, 0,
     formats::OutputFormat::kReport, true, true, false},
    {Command::kBatch, "batch", false, true, false, 1,
     formats::OutputFormat::kCsv, false, true, false},
    {Command::kSweep, "sweep", true, true, true, 0, formats::OutputFormat::kCsv,
     false, true, false},
    {Command::kMatch, "match", true, false, false, 0,
     formats::OutputFormat::kReport, true, false, true},
    {Command::kTrace, "trace", true, false, false, 0,
     formats::OutputFormat::kCsv, false, false, false},
    {Command::kPlot, "plot", true, false, false, 0, formats::OutputFormat::kCsv,
     false, false, false},
};

// The options of a subcommand; `names` holds the vehicle options' names as
// NUL-ended strings and outlives the result.
std::vector<option> LongOptions(const CommandTraits& traits,
                                const std::vector<std::string>& names) {
  std::vector<option> options = {{"help", no_argument, nullptr, kHelpOption}};
  // A chart is SVG and nothing else, and writes no number as text.
  if (traits.command != Command::kPlot) {
    options.push_back({"format", required_argument, nullptr, kFormatOption});
    options.push_back({"exact", no_argument, nullptr, kExactOption});
  }
  if (traits.command == Command::kTrace) {
    options.push_back({"every", required_argument, nullptr, kEveryOption});
  }
  if (traits.command == Command::kPlot) {
    options.push_back({"batch", required_argument, nullptr, kBatchOption});
    options.push_back({"output", required_argument, nullptr, kOutputOption});
  }
  if (traits.command == Command::kSweep) {
    options.push_back({"plot", required_argument, nullptr, kPlotOption});
    options.push_back({"y", required_argument, nullptr, kFiguresOption});
    options.push_back({"shard", required_argument, nullptr, kShardOption});
    options.push_back({"header", no_argument, nullptr, kHeaderOption});
    options.push_back({"count", no_argument, nullptr, kCountOption});
  }
  if (traits.outputOptions) {
    options.push_back({"output", required_argument, nullptr, kOutputOption});
    options.push_back({"jobs", required_argument, nullptr, kJobsOption});
  }
  if (traits.yes) options.push_back({"yes", no_argument, nullptr, kYesOption});
  if (traits.formulas) {
    options.push_back({"formulas", no_argument, nullptr, kFormulasOption});
  }
  if (traits.match) {
    options.push_back({"target", required_argument, nullptr, kTargetOption});
    options.push_back({"solve", required_argument, nullptr, kSolveOption});
  }
  if (traits.vehicleOptions) {
    for (const Parameter& parameter : kParameters) {
      const auto index = static_cast<std::size_t>(parameter.id);
      options.push_back({names[index].c_str(), required_argument, nullptr,
                         kFirstVehicleOption + static_cast<int>(parameter.id)});
    }
  }
  options.push_back({nullptr, 0, nullptr, 0});
  return options;
}

std::expected<formats::OutputFormat, std::string> ReadFormat(
    std::string_view text, const CommandTraits& traits) {
  if (text == "csv") return formats::OutputFormat::kCsv;
  if (text == "json") return formats::OutputFormat::kJson;
  if (text == "report" && traits.reportFormat)
    return formats::OutputFormat::kReport;
  return std::unexpected(
      "--format " + values::Quoted(text) + " is not one of " +
      (traits.reportFormat ? "report, csv, json" : "csv, json"));
}

std::expected<formats::TraceFormat, std::string> ReadTraceFormat(
    std::string_view text) {
  if (auto format = formats::FindTraceFormat(text)) return *format;
  return std::unexpected("--format " + values::Quoted(text) +
                         " is not one of table, csv, json");
}

std::expected<int, std::string> ReadJobs(std::string_view text) {
  const auto jobs = values::ReadInteger(text);
  if (!jobs || *jobs < 1 || *jobs > 1024) {
    return std::unexpected("--jobs " + values::Quoted(text) +
                           " is not a whole number from 1 to 1024");
  }
  return *jobs;
}

std::expected<Arguments, UsageError> ParseCommand(const CommandTraits& traits,
                                                  int argc, char** argv) {
  const auto fail = [&](std::string message) {
    return std::unexpected(UsageError{traits.command, std::move(message)});
  };
  // The option names as NUL-ended strings for getopt_long.
  std::vector<std::string> names;
  names.reserve(kParameterCount);
  for (const Parameter& parameter : kParameters) {
    names.emplace_back(parameter.option);
  }
  const std::vector<option> options = LongOptions(traits, names);
  const std::string shortOptions = traits.outputOptions ? ":hf:o:j:"
                                   : traits.command == Command::kPlot ? ":ho:"
                                                                      : ":hf:";

  Arguments arguments;
  arguments.command = traits.command;
  arguments.format = traits.defaultFormat;
  optind = 0;  // glibc: start afresh
  opterr = 0;  // the messages are ours
  while (true) {
    const int value =
        getopt_long(argc, argv, shortOptions.c_str(), options.data(), nullptr);
    if (value == -1) break;
    // After an error, the argument in question is the one just passed.
    const std::string_view given =
        optind > 0 && optind <= argc ? argv[optind - 1] : "";
    switch (value) {
      case kHelpOption:
        arguments.help = true;
        break;
      case kFormatOption: {
        if (traits.command == Command::kTrace) {
          auto format = ReadTraceFormat(optarg);
          if (!format) return fail(format.error());
          arguments.traceFormat = *format;
          break;
        }
        auto format = ReadFormat(optarg, traits);
        if (!format) return fail(format.error());
        arguments.format = *format;
        break;
      }
      case kOutputOption:
        arguments.outputPath = optarg;
        break;
      case kJobsOption: {
        auto jobs = ReadJobs(optarg);
        if (!jobs) return fail(jobs.error());
        arguments.jobs = *jobs;
        break;
      }
      case kYesOption:
        arguments.yes = true;
        break;
      case kFormulasOption:
        arguments.formulas = true;
        break;
      case kExactOption:
        arguments.numbers = formats::NumberStyle::kExact;
        break;
      case kTargetOption:
        if (arguments.target) return fail("option --target is given twice");
        arguments.target = optarg;
        break;
      case kSolveOption:
        if (arguments.solve) return fail("option --solve is given twice");
        arguments.solve = optarg;
        break;
      case kEveryOption:
        arguments.every = optarg;
        break;
      case kBatchOption:
        arguments.batchPath = optarg;
        break;
      case kPlotOption:
        arguments.plotPath = optarg;
        break;
      case kFiguresOption:
        arguments.plotFigures = optarg;
        break;
      case kShardOption:
        arguments.shard = optarg;
        break;
      case kHeaderOption:
        arguments.header = true;
        break;
      case kCountOption:
        arguments.count = true;
        break;
      case ':':
        return fail("option " + values::Quoted(given) + " needs a value");
      case '?':
        if (optopt != 0) {
          return fail(
              "unknown option " +
              values::Quoted(std::string("-") + static_cast<char>(optopt)));
        }
        return fail("unknown or ambiguous option " + values::Quoted(given));
      default: {
        const auto id = static_cast<ParameterId>(value - kFirstVehicleOption);
        for (const auto& [earlier, text] : arguments.vehicleOptions) {
          if (earlier == id) {
            return fail("option --" + std::string(ParameterOf(id).option) +
                        " is given twice");
          }
        }
        arguments.vehicleOptions.emplace_back(id, optarg);
      }
    }
  }
  for (int i = optind; i < argc; ++i) arguments.operands.emplace_back(argv[i]);
  if (arguments.operands.size() > traits.maxOperands && !arguments.help) {
    return fail("unexpected argument " +
                values::Quoted(arguments.operands[traits.maxOperands]));
  }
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
  for (const CommandTraits& traits : kCommands) {
    if (first == traits.name) return ParseCommand(traits, argc - 1, argv + 1);
  }
  Arguments arguments;
  if (argc == 2 && (first == "--help" || first == "-h")) {
    arguments.command = Command::kHelp;
    return arguments;
  }
  if (argc == 2 && (first == "--version" || first == "-V")) {
    arguments.command = Command::kVersion;
    return arguments;
  }
  const bool alone = first == "--help" || first == "-h" ||
                     first == "--version" || first == "-V";
  if (alone) {
    return std::unexpected(UsageError{
        Command::kHelp, "unexpected argument " + values::Quoted(argv[2]) +
                            " after " + values::Quoted(first)});
  }
  if (first.starts_with("-")) {
    return std::unexpected(UsageError{
        Command::kHelp,
        "unknown option " + values::Quoted(first) + " before the subcommand"});
  }
  return std::unexpected(UsageError{
      Command::kHelp, "unknown subcommand " + values::Quoted(first)});
}

}  // namespace quorvel::commands
