/*
 * Tests the command-line parser ParseArguments and its counterpart for a request's named options,
 * ArgumentsOfOptions. Parse turns a word list into a real argv with a program name in front.
 * OptionCase tables are checked either by ExpectParsedAsCases or by loops that check only the
 * message and command. Described flattens an Arguments into one string, and WordsOf turns
 * NamedOption lists into command-line words. Together they show that both paths fill the same
 * fields. The refusal tests pin the message, the command, the option and the fault each error
 * carries.
 */
#include "commands/command_line.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace quorvel::commands {
namespace {

// ParseArguments over "quorvel" and `arguments`.
[[nodiscard]] std::expected<Arguments, UsageError> Parse(
    std::vector<std::string> arguments) {
  // The program name takes argv[0], so a case's first word, its subcommand, reaches the parser at
  // index 1.
  arguments.insert(arguments.begin(), "quorvel");
  // Built only after the insert: growing `arguments` later could move its strings, and short
  // strings keep their characters inside the string object, so these pointers would dangle.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  // argv[argc] is null, as in a real main; the count passed below leaves this entry out.
  argv.push_back(nullptr);
  // argc counts the program name, so {"estimate", "--formulas"} gives 3.
  return ParseArguments(static_cast<int>(arguments.size()), argv.data());
}

// A case's first word is the subcommand the error must name when the case is refused.
struct OptionCase {
  std::vector<std::string> arguments;
  std::string error;  // empty: accepted
};

// Parses each case's arguments: accepted, or refused with its message.
void ExpectParsedAsCases(std::span<const OptionCase> cases) {
  for (const OptionCase& c : cases) {
    // Reads the second word unchecked, so every case passed here needs at least two words.
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    const auto parsed = Parse(c.arguments);
    if (c.error.empty()) {
      // The streamed message is evaluated only when the expectation fails, so error() is read only
      // when there is one.
      EXPECT_TRUE(parsed.has_value()) << parsed.error().message;
    } else {
      // An ASSERT in a helper returns from the helper, so a case accepted by mistake ends the loop
      // and leaves the later cases unchecked.
      ASSERT_FALSE(parsed.has_value());
      EXPECT_EQ(parsed.error().message, c.error);
      // The error names the subcommand it is about; CommandName maps it back to the typed word, so
      // "match --formulas" must report match.
      EXPECT_EQ(CommandName(parsed.error().command), c.arguments[0]);
    }
  }
}

// --formulas belongs to the subcommands that write estimates; --target and
// --solve to match, which takes the vehicle options too.
TEST(CommandLineTest, FormulasTargetAndSolveBelongToTheirSubcommands) {
  // A second --target is accepted on match, and a third is refused. A flag that another subcommand
  // knows is still "unknown" here.
  const OptionCase cases[] = {
      {{"estimate", "--formulas"}, ""},
      {{"batch", "--formulas", "cars.csv"}, ""},
      {{"sweep", "--formulas", "--horsepower", "100:200:50"}, ""},
      {{"match", "--target", "top_speed_mph=150", "--solve", "horsepower",
        "--weight", "3000", "--format", "json"},
       ""},
      {{"match", "--target=quarter_mile_time_s=13", "--format", "report"}, ""},
      {{"match", "--formulas"}, "unknown option '--formulas'"},
      {{"estimate", "--target", "top_speed_mph=150"},
       "unknown option '--target'"},
      {{"sweep", "--solve", "weight_lb"}, "unknown option '--solve'"},
      {{"match", "--target", "a=1", "--target", "b=2", "--target", "c=3"},
       "option --target is given more than twice (a time slip has two "
       "figures to match)"},
      {{"match", "--target"}, "option '--target' needs a value"},
      {{"match", "extra"}, "unexpected argument 'extra'"},
  };
  ExpectParsedAsCases(cases);
}

// --solve given as "--solve=VALUE" and --target given twice keep their text and order. --gearbox
// goes to its own member, not to the vehicle options.
TEST(CommandLineTest, MatchKeepsItsOptionsAsTyped) {
  const auto parsed =
      Parse({"match", "--weight", "3000", "--solve=drag_coefficient",
             "--target", "top_speed_mph=150.5", "--gearbox", "manual",
             "--target", "quarter_mile_time_s=12.9"});
  ASSERT_TRUE(parsed.has_value()) << parsed.error().message;
  EXPECT_EQ(parsed->command, Command::kMatch);
  // No --format was given, so match falls back to the report format.
  EXPECT_EQ(parsed->format, formats::OutputFormat::kReport);
  EXPECT_EQ(parsed->match.targets,
            (std::vector<std::string>{"top_speed_mph=150.5",
                                      "quarter_mile_time_s=12.9"}));
  EXPECT_EQ(parsed->gearbox, "manual");
  EXPECT_EQ(parsed->match.solve, "drag_coefficient");
  // Only --weight counts as a vehicle option; gearbox, solve and target are held elsewhere.
  ASSERT_EQ(parsed->vehicleOptions.size(), 1u);
  EXPECT_EQ(parsed->vehicleOptions[0].first, ParameterId::kWeight);
  EXPECT_FALSE(parsed->formulas);

  // A flag on another subcommand sets formulas and leaves match's targets empty.
  const auto estimate = Parse({"estimate", "--formulas"});
  ASSERT_TRUE(estimate.has_value());
  EXPECT_TRUE(estimate->formulas);
  EXPECT_TRUE(estimate->match.targets.empty());
}

// A shard's value is read against the sweep's size, so it is kept as typed;
// the other subcommands know none of the three options.
TEST(CommandLineTest, ShardHeaderAndCountBelongToSweep) {
  // The three sweep-only settings, plus --yes, in one command line.
  const auto parsed =
      Parse({"sweep", "--shard", "3/8", "--header", "--count", "--yes"});
  ASSERT_TRUE(parsed.has_value()) << parsed.error().message;
  EXPECT_EQ(parsed->sweep.shard, "3/8");
  EXPECT_TRUE(parsed->sweep.header);
  EXPECT_TRUE(parsed->sweep.count);
  // With none of them given, shard stays unset and both flags stay false.
  const auto plain = Parse({"sweep"});
  ASSERT_TRUE(plain.has_value());
  EXPECT_FALSE(plain->sweep.shard.has_value());
  EXPECT_FALSE(plain->sweep.header);
  EXPECT_FALSE(plain->sweep.count);

  const OptionCase cases[] = {
      {{"sweep", "--shard"}, "option '--shard' needs a value"},
      {{"batch", "--shard", "1/2"}, "unknown option '--shard'"},
      {{"batch", "--header"}, "unknown option '--header'"},
      {{"estimate", "--count"}, "unknown option '--count'"},
      {{"plot", "--shard=1/2"}, "unknown option '--shard=1/2'"},
  };
  // Unlike ExpectParsedAsCases, this loop does not check which command the error names.
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    const auto refused = Parse(c.arguments);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message, c.error);
  }
}

// Each option kept as typed lands in the part of the subcommand that reads
// it, and each flag sets its own member alone.
TEST(CommandLineTest, EachOptionLandsInItsSubcommandsPart) {
  // serve's address and allowed host are kept as the typed text.
  const auto serve = Parse({"serve", "--listen", "0.0.0.0:8080", "--allow-host",
                            "car.example", "--open"});
  ASSERT_TRUE(serve.has_value()) << serve.error().message;
  EXPECT_EQ(serve->serve.listen, "0.0.0.0:8080");
  EXPECT_EQ(serve->serve.allowHosts, "car.example");
  EXPECT_TRUE(serve->serve.open);

  // The short -o fills the same outputPath as --output.
  const auto plot = Parse({"plot", "--batch", "cars.csv", "-o", "chart.svg"});
  ASSERT_TRUE(plot.has_value()) << plot.error().message;
  EXPECT_EQ(plot->plot.batchPath, "cars.csv");
  EXPECT_EQ(plot->outputPath, "chart.svg");

  const auto sweep =
      Parse({"sweep", "--plot", "chart.svg", "--yes", "--gearbox", "manual"});
  ASSERT_TRUE(sweep.has_value()) << sweep.error().message;
  EXPECT_EQ(sweep->sweep.plotPath, "chart.svg");
  // No --y was given, so figures stays unset, and every flag not given stays false. This shows
  // each flag sets only its own member.
  EXPECT_FALSE(sweep->sweep.figures.has_value());
  EXPECT_EQ(sweep->gearbox, "manual");
  EXPECT_TRUE(sweep->sweep.yes);
  EXPECT_FALSE(sweep->sweep.header);
  EXPECT_FALSE(sweep->sweep.count);
  EXPECT_FALSE(sweep->formulas);
  EXPECT_FALSE(sweep->outputPath.has_value());
}

// The last of an option given twice wins, as GNU tools have it, and the
// earlier value is not read; a vehicle option given again takes the place
// of the last one, which decides how a sweep varies.
TEST(CommandLineTest, TheLastOfAnOptionGivenTwiceWins) {
  // Traced: the options go [hp=400], then [hp=400, w=3000], then [w=3000, hp=500]. The repeated
  // option leaves its place and is appended last. "xml" is never read, so it raises no error.
  const auto estimate =
      Parse({"estimate", "--horsepower", "400", "--weight", "3000",
             "--horsepower", "500", "--format", "xml", "--format=csv", "-o",
             "a.csv", "--output", "b.csv"});
  ASSERT_TRUE(estimate.has_value()) << estimate.error().message;
  ASSERT_EQ(estimate->vehicleOptions.size(), 2u);
  EXPECT_EQ(estimate->vehicleOptions[0].first, ParameterId::kWeight);
  EXPECT_EQ(estimate->vehicleOptions[1].first, ParameterId::kHorsepower);
  EXPECT_EQ(estimate->vehicleOptions[1].second, "500");
  EXPECT_EQ(estimate->format, formats::OutputFormat::kCsv);
  EXPECT_EQ(estimate->outputPath, "b.csv");

  // "0" alone would be refused as a job count, but the later -j 2 replaces it before any value is
  // read.
  const auto sweep = Parse({"sweep", "--jobs", "0", "-j", "2", "--y",
                            "top_speed_mph", "--y", "quarter_mile_time_s"});
  ASSERT_TRUE(sweep.has_value()) << sweep.error().message;
  EXPECT_EQ(sweep->run.jobs, 2);
  // figures holds one text, so the second --y replaces the first.
  EXPECT_EQ(sweep->sweep.figures, "quarter_mile_time_s");

  const auto match = Parse({"match", "--solve", "weight_lb", "--solve",
                            "horsepower", "--target", "top_speed_mph=150"});
  ASSERT_TRUE(match.has_value()) << match.error().message;
  EXPECT_EQ(match->match.solve, "horsepower");

  // trace's interval is kept as text, the last one given.
  const auto trace = Parse({"trace", "--every", "0.5", "--every", "0.2"});
  ASSERT_TRUE(trace.has_value()) << trace.error().message;
  EXPECT_EQ(trace->trace.every, "0.2");

  // The last value is still read.
  const auto refused = Parse({"batch", "--format", "csv", "--format", "xml"});
  // batch's format list has no report, so its message names only csv and json.
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().message, "--format 'xml' is not one of csv, json");
}

// "help" as a subcommand asks for the same help as --help.
TEST(CommandLineTest, HelpAsASubcommand) {
  // A bare "help", "help help" and "help --help" all yield the help command.
  for (const std::vector<std::string>& overview :
       {std::vector<std::string>{"help"},
        {"help", "help"},
        {"help", "--help"}}) {
    const auto parsed = Parse(overview);
    ASSERT_TRUE(parsed.has_value()) << parsed.error().message;
    EXPECT_EQ(parsed->command, Command::kHelp);
  }
  // Every listed topic page parses as a help topic by its own name.
  for (const TopicPage& page : kTopics) {
    const auto topic = Parse({"help", std::string(page.name)});
    ASSERT_TRUE(topic.has_value()) << topic.error().message;
    EXPECT_EQ(topic->topic, page.topic);
  }
  // "help SUBCOMMAND" becomes that subcommand with its help flag set.
  const auto sweep = Parse({"help", "sweep"});
  ASSERT_TRUE(sweep.has_value()) << sweep.error().message;
  EXPECT_EQ(sweep->command, Command::kSweep);
  EXPECT_TRUE(sweep->help);

  const OptionCase cases[] = {
      {{"help", "swep"},
       "unknown subcommand or topic 'swep'; did you mean 'sweep'?"},
      {{"help", "unit"},
       "unknown subcommand or topic 'unit'; did you mean 'units'?"},
      {{"help", "units", "marks"}, "unexpected argument 'marks'"},
      {{"help", "sweep", "batch"}, "unexpected argument 'batch'"},
      {{"estimte"}, "unknown subcommand 'estimte'; did you mean 'estimate'?"},
      {{"hlep"}, "unknown subcommand 'hlep'; did you mean 'help'?"},
      {{"frob"}, "unknown subcommand 'frob'"},
  };
  for (const OptionCase& c : cases) {
    // Some cases have a single word, so back() is used in place of the second word.
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
    const auto refused = Parse(c.arguments);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message, c.error);
    // Every refusal here names the help command, even a mistyped subcommand given without "help".
    EXPECT_EQ(refused.error().command, Command::kHelp);
  }
}

// A misspelt option names the subcommand's options it most likely meant;
// a prefix of one option is that option, a prefix of several lists them.
TEST(CommandLineTest, MisspeltAndAmbiguousOptionsNameTheirCandidates) {
  // An unknown option gets a "did you mean" with the nearest names. A unique prefix (--horse,
  // --windshield-an) is accepted, while a shared prefix (--wind) is refused as ambiguous with
  // every match listed. Case is not folded: --Weight is refused with a suggestion. batch and short
  // options get no suggestion.
  const OptionCase cases[] = {
      {{"estimate", "--hp", "400"},
       "unknown option '--hp'; did you mean '--horsepower'?"},
      {{"sweep", "--LBS=3000"},
       "unknown option '--LBS=3000'; did you mean '--weight'?"},
      {{"estimate", "--wieght", "3000"},
       "unknown option '--wieght'; did you mean '--weight'?"},
      {{"match", "--taget", "top_speed_mph=150"},
       "unknown option '--taget'; did you mean '--target'?"},
      {{"estimate", "--wind", "30"},
       "ambiguous option '--wind'; did you mean '--windshield-area' or "
       "'--windshield-angle'?"},
      {{"sweep", "--w=1"},
       "ambiguous option '--w=1'; did you mean '--width', '--weight', "
       "'--windshield-area', '--windshield-angle' or '--wheelspin-time'?"},
      {{"estimate", "--Weight", "3000"},
       "unknown option '--Weight'; did you mean '--weight'?"},
      // batch has no vehicle options to suggest.
      {{"batch", "--hp", "400"}, "unknown option '--hp'"},
      {{"estimate", "--jobs", "2"}, "unknown option '--jobs'"},
      {{"estimate", "-x"}, "unknown option '-x'"},
      {{"estimate", "--horse", "400"}, ""},
      {{"estimate", "--windshield-an", "30"}, ""},
  };
  ExpectParsedAsCases(cases);
}

// Every subcommand writes, so every one takes --output; trace's readable
// format is called report as estimate's is, and table is still read.
TEST(CommandLineTest, OutputOnEverySubcommandAndOneNameForTheReport) {
  // Each of the six subcommands accepts --output into the shared outputPath.
  for (const char* command :
       {"estimate", "batch", "sweep", "match", "trace", "plot"}) {
    SCOPED_TRACE(command);
    const auto parsed = Parse({command, "--output", "out"});
    ASSERT_TRUE(parsed.has_value()) << parsed.error().message;
    EXPECT_EQ(parsed->outputPath, "out");
  }
  // Both "report" and "table" map to the table format; the later --format replaces "csv".
  for (const char* name : {"report", "table"}) {
    const auto trace = Parse({"trace", "--format", "csv", "--format", name});
    ASSERT_TRUE(trace.has_value()) << trace.error().message;
    EXPECT_EQ(trace->trace.format, formats::TraceFormat::kTable);
  }
  const auto refused = Parse({"trace", "--format", "xml"});
  ASSERT_FALSE(refused.has_value());
  // The refusal lists "report", not "table", as trace's readable format.
  EXPECT_EQ(refused.error().message,
            "--format 'xml' is not one of report, csv, json");
}

// Everything the arguments hold, as one text: two ways of filling them
// agree when their texts do.
std::string Described(const Arguments& a) {
  // Only the fields written here are compared: two Arguments that differ in any other member
  // describe alike.
  std::string text = std::string(CommandName(a.command)) + "|";
  // Quoting keeps a set empty text ("''|") apart from an unset one ("-|").
  const auto add = [&text](const std::optional<std::string>& value) {
    text += value ? "'" + *value + "'|" : "-|";
  };
  // Vehicle options are written in their order, so a reordering shows as a difference.
  for (const auto& [id, value] : a.vehicleOptions) {
    text += std::to_string(static_cast<int>(id)) + "=" + value + ",";
  }
  text += '|';
  // Booleans and enumerators become digits written side by side, such as "1" for a true flag.
  text += std::to_string(static_cast<int>(a.format)) + std::to_string(a.help) +
          std::to_string(a.formulas) +
          std::to_string(static_cast<int>(a.numbers)) +
          std::to_string(static_cast<int>(a.units)) +
          std::to_string(static_cast<int>(a.trace.format)) +
          std::to_string(a.sweep.header) + std::to_string(a.sweep.count) +
          std::to_string(a.sweep.yes) + std::to_string(a.serve.open) + "|";
  for (const Mark& mark : a.marks) {
    text += mark.timeColumn + "/" + mark.speedColumn + ",";
  }
  for (const std::string& target : a.match.targets) text += target + ",";
  text += '|';
  // An unset job count writes "-"; --jobs 3 writes "3".
  text += a.run.jobs ? std::to_string(*a.run.jobs) : "-";
  text += '|';
  // Pointers to the optional text members, so they fit one list of a single type.
  for (const auto* value : {&a.outputPath, &a.gearbox, &a.match.solve,
                            &a.trace.every, &a.sweep.plotPath, &a.sweep.figures,
                            &a.sweep.shard, &a.plot.batchPath}) {
    add(*value);
  }
  // Operands are counted, not written out.
  text += std::to_string(a.operands.size());
  return text;
}

using Kind = NamedOption::Kind;

// The command line's words for `options`: "--NAME=TEXT", "--NAME" for
// true, nothing for an option left out.
std::vector<std::string> WordsOf(std::string_view command,
                                 std::span<const NamedOption> options) {
  // The subcommand goes first, as Parse expects.
  std::vector<std::string> words = {std::string(command)};
  for (const NamedOption& option : options) {
    const std::string word = "--" + std::string(option.name);
    // The "=" form keeps a value such as "1632.9 kg" as a single word. A value that starts with
    // "-" can't be taken for an option.
    if (option.kind == Kind::kText)
      words.push_back(word + "=" + std::string(option.text));
    // kLeftOut adds no word, so leaving an option out must read as if it were never named.
    if (option.kind == Kind::kTrue) words.push_back(word);
  }
  return words;
}

// A request's options fill the arguments exactly as the command line's
// words for them do: the same places, the same values read, the same
// defaults, the order of the vehicle options kept.
TEST(ArgumentsOfOptionsTest, FillWhatTheCommandLinesWordsFill) {
  struct Case {
    Command command;
    std::vector<NamedOption> options;
  };
  // The third case leaves out formulas and weight, which must match their absence. The match case
  // puts weight between the two targets, which must keep their order.
  const Case cases[] = {
      {Command::kEstimate, {}},
      {Command::kEstimate,
       {{"horsepower", Kind::kText, "250kW"},
        {"weight", Kind::kText, "1632.9 kg"},
        {"format", Kind::kText, "csv"},
        {"formulas", Kind::kTrue, {}},
        {"marks", Kind::kText, "eighth,0-100kmh"},
        {"units", Kind::kText, "metric"},
        {"gearbox", Kind::kText, "manual"}}},
      {Command::kEstimate,
       {{"exact", Kind::kTrue, {}},
        {"formulas", Kind::kLeftOut, {}},
        {"weight", Kind::kLeftOut, {}},
        {"drag-coefficient", Kind::kText, "0.31"}}},
      {Command::kMatch,
       {{"target", Kind::kText, "quarter_mile_time_s=12.9"},
        {"weight", Kind::kText, "3300"},
        {"target", Kind::kText, "quarter_mile_speed_mph=108"},
        {"solve", Kind::kText, "weight_lb,horsepower"},
        {"format", Kind::kText, "json"},
        {"units", Kind::kText, "metric"}}},
      {Command::kSweep,
       {{"weight", Kind::kText, "2500,3500"},
        {"horsepower", Kind::kText, "200:400:50"},
        {"y", Kind::kText, "top_speed_mph"},
        {"header", Kind::kTrue, {}},
        {"count", Kind::kTrue, {}},
        {"yes", Kind::kTrue, {}},
        {"shard", Kind::kText, "1/2"},
        {"format", Kind::kText, "json"},
        {"jobs", Kind::kText, "3"}}},
      {Command::kTrace,
       {{"every", Kind::kText, "0.5"},
        {"format", Kind::kText, "report"},
        {"units", Kind::kText, "metric"}}},
      {Command::kBatch,
       {{"format", Kind::kText, "json"},
        {"formulas", Kind::kTrue, {}},
        {"marks", Kind::kText, "eighth"},
        {"output", Kind::kText, "out.csv"}}},
      {Command::kPlot,
       {{"horsepower", Kind::kText, "420"},
        {"batch", Kind::kText, "cars.csv"},
        {"help", Kind::kTrue, {}}}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> words =
        WordsOf(CommandName(c.command), c.options);
    std::string trace;
    for (const std::string& word : words) trace += word + " ";
    SCOPED_TRACE(trace);
    const auto named = ArgumentsOfOptions(c.command, c.options);
    ASSERT_TRUE(named.has_value()) << named.error().message;
    const auto parsed = Parse(words);
    ASSERT_TRUE(parsed.has_value()) << parsed.error().message;
    // Compared as text, so a failure shows the first member where the two paths differ.
    EXPECT_EQ(Described(*named), Described(*parsed));
  }
}

// Only an option's exact name is a name: no abbreviation, no short form,
// whatever the value; the message names what was meant. A name is given
// once (target twice at most), a flag takes no text and an option with a
// value no true; the values read here are refused as on the command line.
TEST(ArgumentsOfOptionsTest, RefuseWhatIsNoExactOptionOnceWithItsKindOfValue) {
  struct Case {
    Command command;
    std::vector<NamedOption> options;
    std::string error;
  };
  // Unlike the command line, a request takes neither a prefix ("horse") nor a short form ("o"). An
  // unknown name is refused even when left out ("frob"). A name holding "=" or an empty name is
  // refused too. Messages say "member", while value errors reuse the command-line wording.
  const Case cases[] = {
      {Command::kEstimate,
       {{"horse", Kind::kText, "300"}},
       "unknown member 'horse'; did you mean 'horsepower'?"},
      {Command::kEstimate,
       {{"w", Kind::kText, "3000"}},
       "unknown member 'w'; did you mean 'width', 'weight', 'windshield-area', "
       "'windshield-angle' or 'wheelspin-time'?"},
      {Command::kEstimate,
       {{"hp", Kind::kText, "300"}},
       "unknown member 'hp'; did you mean 'horsepower'?"},
      {Command::kEstimate,
       {{"wieght", Kind::kText, "3000"}},
       "unknown member 'wieght'; did you mean 'weight'?"},
      {Command::kEstimate,
       {{"Weight", Kind::kText, "3000"}},
       "unknown member 'Weight'; did you mean 'weight'?"},
      {Command::kEstimate,
       {{"o", Kind::kText, "x.csv"}},
       "unknown member 'o'; did you mean 'output'?"},
      {Command::kEstimate,
       {{"weight", Kind::kText, "3000"}, {"frob", Kind::kLeftOut, {}}},
       "unknown member 'frob'"},
      {Command::kEstimate,
       {{"horsepower=300", Kind::kTrue, {}}},
       "unknown member 'horsepower=300'"},
      {Command::kEstimate, {{"", Kind::kTrue, {}}}, "unknown member ''"},
      {Command::kEstimate,
       {{"target", Kind::kText, "top_speed_mph=150"}},
       "unknown member 'target'"},
      {Command::kBatch,
       {{"horsepower", Kind::kText, "300"}},
       "unknown member 'horsepower'"},
      {Command::kEstimate,
       {{"horse", Kind::kText, "1"},
        {"weight", Kind::kText, "1"},
        {"weight", Kind::kLeftOut, {}}},
       "member 'weight' is a list; only target takes more than one value"},
      {Command::kMatch,
       {{"target", Kind::kText, "a=1"},
        {"target", Kind::kText, "b=2"},
        {"target", Kind::kText, "c=3"}},
       "option --target is given more than twice (a time slip has two "
       "figures to match)"},
      {Command::kEstimate,
       {{"horsepower", Kind::kTrue, {}}, {"weight", Kind::kText, "1"}},
       "option '--horsepower' needs a value"},
      {Command::kEstimate,
       {{"formulas", Kind::kText, "yes"}},
       "'formulas' takes no value: give it true or false"},
      {Command::kEstimate,
       {{"format", Kind::kText, "xml"}},
       "--format 'xml' is not one of report, csv, json"},
      {Command::kTrace,
       {{"format", Kind::kText, "xml"}},
       "--format 'xml' is not one of report, csv, json"},
      {Command::kSweep,
       {{"jobs", Kind::kText, "0"}},
       "--jobs '0' is not a whole number from 1 to 1024"},
      {Command::kEstimate,
       {{"units", Kind::kText, "metric"}, {"exact", Kind::kTrue, {}}},
       "--exact writes the model's floats, which are in the program's "
       "units: it does not go with --units metric"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const auto refused = ArgumentsOfOptions(c.command, c.options);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message, c.error);
    // Each refusal names the request's own command.
    EXPECT_EQ(refused.error().command, c.command);
  }
}

// A refusal names the option it is about and what is wrong with it, as
// data, so that a request's error can be placed beside its member.
TEST(ArgumentsOfOptionsTest, RefusalsCarryTheirOptionAndFault) {
  struct Case {
    Command command;
    std::vector<NamedOption> options;
    std::string option;
    UsageFault fault;
  };
  // The option is the member's name without "--". A conflict between units and exact concerns two
  // members, so it names none.
  const Case cases[] = {
      {Command::kEstimate,
       {{"weight", Kind::kText, "1"}, {"horse", Kind::kText, "300"}},
       "horse",
       UsageFault::kUnknownName},
      {Command::kEstimate,
       {{"weight", Kind::kText, "1"}, {"weight", Kind::kLeftOut, {}}},
       "weight",
       UsageFault::kGivenTwice},
      {Command::kMatch,
       {{"target", Kind::kText, "a=1"},
        {"target", Kind::kText, "b=2"},
        {"target", Kind::kText, "c=3"}},
       "target",
       UsageFault::kGivenTwice},
      {Command::kEstimate,
       {{"horsepower", Kind::kTrue, {}}},
       "horsepower",
       UsageFault::kBadValue},
      {Command::kEstimate,
       {{"formulas", Kind::kText, "yes"}},
       "formulas",
       UsageFault::kBadValue},
      {Command::kTrace,
       {{"format", Kind::kText, "xml"}},
       "format",
       UsageFault::kBadValue},
      {Command::kSweep,
       {{"jobs", Kind::kText, "0"}},
       "jobs",
       UsageFault::kBadValue},
      {Command::kEstimate,
       {{"units", Kind::kText, "imperal"}},
       "units",
       UsageFault::kBadValue},
      {Command::kEstimate,
       {{"marks", Kind::kText, "0-60 parsecs"}},
       "marks",
       UsageFault::kBadValue},
      {Command::kEstimate,
       {{"columns", Kind::kText, "top_speed_mph"}},
       "columns",
       UsageFault::kBadValue},
      // About two options at once: no one member.
      {Command::kEstimate,
       {{"units", Kind::kText, "metric"}, {"exact", Kind::kTrue, {}}},
       "",
       UsageFault::kBadValue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    const auto refused = ArgumentsOfOptions(c.command, c.options);
    ASSERT_FALSE(refused.has_value());
    // The option and fault are checked apart from the message text.
    EXPECT_EQ(refused.error().option, c.option);
    EXPECT_EQ(refused.error().fault, c.fault);
  }
}

}  // namespace
}  // namespace quorvel::commands
