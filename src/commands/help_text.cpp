/*
 * Builds every help page the command line prints, from fixed text blocks and from the option,
 * parameter, figure, gearbox and topic tables. HelpText dispatches. Help and version get the
 * overview, the topic list and all exit statuses; serve gets ServeHelp. Every other subcommand
 * goes through LaidOut, which takes usage, description and statuses from HelpOf, then adds
 * OwnOptions, VehicleOptions, the number rules and ExitStatusLines. Each option's entry comes from
 * OptionEntry, which wraps the paragraphs of OptionParagraphs (help text plus the ListOf list) so
 * its text starts at a fixed column.
 */
#include "commands/help_text.h"

#include "commands/sweep_plot.h"
#include "commands/text_wrap.h"
#include "commands/topic_pages.h"
#include "formats/row_format.h"
#include "model/command_line_parameters.h"
#include "model/figures.h"
#include "model/gearbox.h"
#include "values/mark_text.h"
#include "values/option_table.h"
#include "values/parameter_text.h"
#include "version.h"

namespace quorvel::commands {
namespace {

// The page HelpText returns for Command::kHelp and Command::kVersion, followed by the topic list
// and kExitStatuses; its usage lines repeat each subcommand's k...Usage block by hand, so the two
// must be changed together.
constexpr std::string_view kOverview =
    "Usage: quorvel                      the dialogue: nine questions, one "
    "report\n"
    "       quorvel estimate [VEHICLE OPTIONS] [--format report|csv|json]\n"
    "                        [--output FILE] [--formulas] [--exact]\n"
    "                        [--marks LIST] [--units imperial|metric]\n"
    "       quorvel batch [FILE|-] [--format csv|json] [--output FILE] "
    "[--jobs N]\n"
    "                     [--formulas] [--exact] [--marks LIST]\n"
    "                     [--units imperial|metric]\n"
    "       quorvel sweep [VEHICLE OPTIONS] [--format csv|json] "
    "[--output FILE]\n"
    "                     [--jobs N] [--yes] [--formulas] [--exact]\n"
    "                     [--marks LIST] [--plot FILE.svg [--y FIGURES]]\n"
    "                     [--shard K/N [--header]] [--count]\n"
    "                     [--units imperial|metric]\n"
    "       quorvel trace [VEHICLE OPTIONS] [--every SECONDS]\n"
    "                     [--format report|csv|json] [--output FILE] "
    "[--exact]\n"
    "                     [--marks LIST] [--units imperial|metric]\n"
    "       quorvel plot [VEHICLE OPTIONS | --batch FILE] --output FILE.svg\n"
    "                    [--marks LIST] [--units imperial|metric]\n"
    "       quorvel match --target FIGURE=VALUE [--target FIGURE=VALUE]\n"
    "                     [--solve PARAMETER[,PARAMETER]] [VEHICLE OPTIONS]\n"
    "                     [--format report|csv|json] [--output FILE] "
    "[--exact]\n"
    "                     [--units imperial|metric]\n"
    "       quorvel serve [--listen HOST:PORT] [--allow-host NAMES]\n"
    "                     [--request-timeout SECONDS] [--max-answer-memory "
    "MIB]\n"
    "                     [--open]\n"
    "       quorvel help [SUBCOMMAND]\n"
    "       quorvel --help | --version\n"
    "\n"
    "Estimates how a car accelerates: 0-60, 0-80, 0-100 and 60-80 mph times,\n"
    "the quarter mile and the top speed.\n"
    "\n"
    "  estimate  one vehicle from options\n"
    "  batch     one output row per row of a CSV file of vehicles\n"
    "  sweep     every combination of lists and ranges of vehicle options\n"
    "  match     the values of one parameter that give a measured figure\n"
    "  trace     one vehicle's run step by step up to the quarter mile\n"
    "  plot      an SVG chart of speed and distance against time\n"
    "  serve     a page in the browser, and the subcommands as a JSON API\n"
    "\n"
    "'quorvel help SUBCOMMAND' (or 'quorvel SUBCOMMAND --help') describes "
    "each.\n"
    "An option given twice takes its last value; long options may be\n"
    "shortened to any prefix that names one option.\n";

// Also returned by UsageText; kept in step with the estimate lines of kOverview by hand.
constexpr std::string_view kEstimateUsage =
    "Usage: quorvel estimate [VEHICLE OPTIONS] [--format report|csv|json]\n"
    "                        [--output FILE] [--formulas] [--exact]\n"
    "                        [--marks LIST] [--units imperial|metric]\n";

// HelpOf pairs it with kEstimateUsage; LaidOut adds "\nOptions:" after it, so it must end in a
// newline.
constexpr std::string_view kEstimate =
    "Estimates one vehicle; options not given take their defaults.\n";

constexpr std::string_view kBatchUsage =
    "Usage: quorvel batch [FILE|-] [--format csv|json] [--output FILE] "
    "[--jobs N]\n"
    "                     [--formulas] [--exact] [--marks LIST]\n"
    "                     [--units imperial|metric]\n";

// Ends mid-sentence on "name (copied to the output)," because HelpOf continues it with
// ColumnNames(), which lists the vehicle columns and closes the sentence with a period.
constexpr std::string_view kBatch =
    "Reads a CSV file of vehicles (standard input when FILE is - or absent)\n"
    "and writes one row per input row, in input order.\n"
    "\n"
    "Input: RFC 4180 with a header row; LF or CR LF; a UTF-8 byte-order mark\n"
    "and blank lines are skipped. A first line of semicolons and no comma\n"
    "makes a file of semicolons whose numbers may write decimal commas\n"
    "(3,5); the output keeps commas and points. Columns in any order, any\n"
    "subset (a missing column takes its default): name (copied to the\n"
    "output),\n";

// Around the frontal area's column, named from its table.
constexpr std::string_view kBatchRows =
    "A column gearbox (or trans, transmission) names a gearbox as\n"
    "--gearbox does (automatic, 8AT, 6-speed manual), and\n"
    "quarter_mile_shifts may be auto ('quorvel help gearboxes').\n"
    "Spec-sheet columns, as the options of those names: width_in and\n"
    "height_in (or mm: Width (mm)), curb_lb (Curb weight (kg)), load_lb,\n"
    "gears; hp_sae_net is the horsepower. Each is refused beside the value\n"
    "it gives (curb_lb with weight_lb): in the header for the whole file, in\n"
    "a row's cells for that row. data/road-tests.csv reads as it is.\n"
    "Names in any case, spaces, '_' and '-' alike (Drag Coefficient);\n"
    "a value's name may be its option's (weight, frontal area) or hp,\n"
    "bhp, power, cd, mass, with a unit in parentheses or after it\n"
    "(Weight (kg), Power kW), its cells then in that unit. Spaces\n"
    "around a field and a comma ending each line are ignored; an empty\n"
    "cell takes the default, a row of empty cells is skipped and\n"
    "counted on standard error. Other columns are copied after name;\n"
    "a slip of a known name (horsepowr, Wieght (kg)) or a repeated\n"
    "column is an error, and so is a header that names no vehicle\n"
    "value. A row with a bad value or a field count unlike the header's is\n"
    "written as given, status \"rejected: ...\". ";
// Starts with " replaces" because HelpOf places kFrontalAreaParameter.column between kBatchRows,
// which ends in a space, and this block, so the column's name is read from its table rather than
// written here.
constexpr std::string_view kBatchFrontalArea =
    " replaces\n"
    "grill, windshield and angle; beside any of them it must be the\n"
    "area they give (as batch writes it), so that output reads back.\n"
    "A value's column may be named for another of its units, its\n"
    "cells then in that unit: power_kw, power_ps, weight_kg,\n"
    "grill_area_m2, windshield_area_m2, air_density_kg_m3,\n"
    "frontal_area_m2; two columns of one value are an error.\n";

constexpr std::string_view kSweepUsage =
    "Usage: quorvel sweep [VEHICLE OPTIONS] [--format csv|json] "
    "[--output FILE]\n"
    "                     [--jobs N] [--yes] [--formulas] [--exact]\n"
    "                     [--marks LIST] [--plot FILE.svg [--y FIGURES]]\n"
    "                     [--shard K/N [--header]] [--count]\n"
    "                     [--units imperial|metric]\n";

// The 10000000-row limit is plain text here, read from no constant, so it must be changed by hand
// along with kSweepStatuses.
constexpr std::string_view kSweep =
    "Estimates every combination of the values given; the option given last\n"
    "varies fastest. Each vehicle option takes a value, a list a,b,c or a\n"
    "range start:stop:step (stop included when the grid lands on it; each\n"
    "value start + i*step is formed in decimal and rounded once).\n"
    "Combinations whose shift counts do not fit are left out and counted on\n"
    "standard error. More than 10000000 rows need --yes. A kind of gearbox\n"
    "is no value to vary: give its shift time with --shift-time (the kinds'\n"
    "shift times are on 'quorvel help gearboxes').\n";

constexpr std::string_view kMatchUsage =
    "Usage: quorvel match --target FIGURE=VALUE [--target FIGURE=VALUE]\n"
    "                     [--solve PARAMETER[,PARAMETER]] [VEHICLE OPTIONS]\n"
    "                     [--format report|csv|json] [--output FILE] "
    "[--exact]\n"
    "                     [--units imperial|metric]\n";

constexpr std::string_view kMatch =
    "Works backwards from a measured run: finds the values of PARAMETER at\n"
    "which the model prints FIGURE as VALUE, the other parameters taken from\n"
    "the vehicle options or their defaults. A time slip's two figures are two\n"
    "--target: the first PARAMETER is solved from the target that does not\n"
    "depend on the second (the trap speed does not depend on the shifts or\n"
    "the wheelspin), then the second from the other target at that value.\n";

// Begins with "\n" so that, appended straight after kMatch by HelpOf, it leaves a blank line
// before the range explanation.
constexpr std::string_view kMatchRange =
    "\n"
    "The answer is a range: the model runs in 1 ms steps, so a printed figure\n"
    "belongs to a band of values. low and high (both included) are the lowest\n"
    "and highest single-precision values of PARAMETER, inside its accepted\n"
    "range, whose FIGURE printed to three decimals equals VALUE printed to\n"
    "three decimals; value is the float nearest their middle, and the figures\n"
    "shown are those at value. status says how the range was found:\n"
    "  exact         every value from low to high prints VALUE (a trap speed\n"
    "                can print it on two neighbouring bands; the range then\n"
    "                spans both)\n"
    "  between       no value prints VALUE: low and high are the neighbouring\n"
    "                values whose figures lie on either side; the figures are\n"
    "                those of the nearer\n"
    "  out of reach  no value inside the accepted range comes that far (or\n"
    "                reaches the speed mark): the nearest value is given\n"
    "The report opens with one plain line (\"about 340 hp and 0.57 s a shift\n"
    "give 12.900 s at 108.000 mph\"). CSV and JSON fields: solve, low, high,\n"
    "value, status (for a second target also solve_2, low_2, high_2, value_2,\n"
    "status_2), then the output columns of the calibrated vehicle (in JSON\n"
    "under \"figures\"), and those of the marks among the targets.\n"
    "\n"
    "A target may be a mark, as --marks takes it, for its time (0-100kmh=5.9,\n"
    "eighth=8.1), or one of its columns (time_to_100_kmh_s=5.9,\n"
    "speed_at_660_ft_mph=85). A mark's time depends on what the report's\n"
    "times depend on, the speed at a distance on what the trap speed depends\n"
    "on: an eighth-mile speed and time solve the power, then the shift time.\n"
    "A time between two speeds (80-120kmh) is not a target.\n";

constexpr std::string_view kTraceUsage =
    "Usage: quorvel trace [VEHICLE OPTIONS] [--every SECONDS]\n"
    "                     [--format report|csv|json] [--output FILE] "
    "[--exact]\n"
    "                     [--marks LIST] [--units imperial|metric]\n";

// The event names and columns listed are text only, so a change to trace's output must be copied
// here.
constexpr std::string_view kTrace =
    "Writes one vehicle's run step by step up to the quarter mile: every\n"
    "multiple of --every, and the steps where the speed first passes 60, 80\n"
    "and 100 mph and the last step before the quarter mile, marked in the\n"
    "event column (60_mph, 80_mph, 100_mph, quarter_mile). Columns: time_s,\n"
    "speed_mph, distance_ft, wind_force_lb, event. time_s is the run's own\n"
    "clock, before the wheelspin and shift allowances that the report's\n"
    "times include.\n";

constexpr std::string_view kPlotUsage =
    "Usage: quorvel plot [VEHICLE OPTIONS | --batch FILE] --output FILE.svg\n"
    "                    [--marks LIST] [--units imperial|metric]\n";

// HelpOf falls through to this description for plot and for any command its switch does not name.
constexpr std::string_view kPlot =
    "Draws speed and distance against time up to the quarter mile, marked\n"
    "at 60, 80 and 100 mph and at the quarter mile, as an SVG file. The time\n"
    "axis is the run's own clock, as in trace; the marks' labels give the\n"
    "report's figures, which include the wheelspin and shift allowances.\n";

// Shared by every page LaidOut builds, placed after the vehicle options; ServeHelp leaves it out
// because serve reads no vehicle values from the command line.
constexpr std::string_view kNumbers =
    "Numbers are plain decimal text with an optional exponent (3400, 0.29,\n"
    "3.4e3); shift counts are whole numbers. 12,5, nan, inf, hexadecimal and\n"
    "empty values are rejected.\n"
    "A value may carry its unit after the number, in one argument or cell\n"
    "(1540kg, '1540 kg'): hp, PS, kW; lb, kg; sqft, ft2, m2; s; deg; %;\n"
    "slug/ft3, kg/m3; in any case but s. It is converted exactly and rounded\n"
    "once: 1542.2140580kg is 3400 lb. A list or range takes one unit, at its\n"
    "end (1000:2000:100kg). Drag coefficient and shift counts take none.\n";

// Shown whole, heading included, on the overview page; ExitStatusLines returns it without its
// first line for help and version, because callers write their own "Exit status:" heading.
constexpr std::string_view kExitStatuses =
    "Exit status:\n"
    "  0  every row computed (rows without a solution included)\n"
    "  1  some rows rejected (batch; every row is still written) or left out\n"
    "     of a chart (plot), a run without a solution (trace), or the target\n"
    "     out of reach (match; the answer is still written)\n"
    "  2  usage or input error: unknown option, bad value, value out of "
    "range,\n"
    "     misspelt column, unreadable or malformed input, nothing to draw "
    "(plot)\n"
    "  3  a write failed (full disk, unwritable --output)\n"
    "A reader of standard output that goes away (quorvel ... | head) ends\n"
    "quorvel silently, as SIGPIPE ends it.\n";

constexpr std::string_view kServeUsage =
    "Usage: quorvel serve [--listen HOST:PORT] [--allow-host NAMES]\n"
    "                     [--request-timeout SECONDS] [--max-answer-memory "
    "MIB]\n"
    "                     [--open]\n";

constexpr std::string_view kServe =
    "Serves a page for the browser (every vehicle value with a slider, the\n"
    "figures and the run chart, compare, calibrate, sweep and batch) and the\n"
    "subcommands estimate, batch, sweep, match, trace and plot as a JSON API\n"
    "under /api/. Prints the URL it serves on one line; SIGINT or SIGTERM\n"
    "stops it (computations not yet answering are cancelled, answers being\n"
    "written have 5 s to finish). Nothing is read from disk and no request\n"
    "touches a file.\n";

// ServeHelp puts it between serve's options and its exit statuses; the numbers are text only.
constexpr std::string_view kServeLimits =
    "Limits: request bodies 1 MiB, 1000 members (an array's values each)\n"
    "and 100 marks a request, sweeps 10000 combinations, batches 10000 rows,\n"
    "traces 100000 rows, answers 1000000 cells (rows x columns, the marks'\n"
    "included; more is answered with 413 before any work); the Quorvel-Notes\n"
    "header 4096 bytes (the first notes, then how many more); 10 s to read a\n"
    "request whole, however it trickles (then 408); --request-timeout for\n"
    "its computation and answer (then 503, or the answer cut short); a\n"
    "worker thread a core, at most 8, and as many computing threads, with 32\n"
    "requests waiting for one (more is answered with 503).\n";

// Returned alone by ExitStatusLines: serve gets neither kUsageStatus nor kWriteStatus appended.
constexpr std::string_view kServeStatuses =
    "  0  stopped by SIGINT or SIGTERM\n"
    "  2  usage error: unknown option, a bad --listen or --allow-host, the\n"
    "     port in use\n"
    "  3  the server could not start (no memory, no thread)\n";

// The exit statuses of each subcommand, the ones that apply to it alone.
constexpr std::string_view kUsageStatus =
    "  2  usage error: unknown option, bad value, value out of range, shift\n"
    "     counts that do not fit\n";

// ExitStatusLines appends it to every subcommand's statuses except serve, help and version.
constexpr std::string_view kWriteStatus =
    "  3  a write failed (full disk, unwritable --output); a reader of\n"
    "     standard output that goes away ends quorvel silently, as SIGPIPE\n"
    "     ends it\n";

// HelpOf appends kUsageStatus after it, so estimate's list reads 0 then 2, and ExitStatusLines
// adds 3.
constexpr std::string_view kEstimateStatuses =
    "  0  the estimate written (a run that does not pass the quarter mile\n"
    "     included: the report says so)\n";

// Carries its own status 2 line, naming input faults, so HelpOf does not append kUsageStatus.
constexpr std::string_view kBatchStatuses =
    "  0  every row computed (rows without a solution included)\n"
    "  1  some rows rejected (every row is still written)\n"
    "  2  usage or input error: unknown option, bad --format or --jobs,\n"
    "     misspelt or repeated column, no vehicle column, unreadable or\n"
    "     malformed input\n";

// Also has its own status 2 line, naming --yes and the chart, instead of kUsageStatus.
constexpr std::string_view kSweepStatuses =
    "  0  every combination computed (those whose shift counts do not fit\n"
    "     are left out and counted on standard error)\n"
    "  2  usage error: unknown option, bad value, value out of range, more\n"
    "     than 10000000 rows without --yes, a chart that cannot be drawn\n";

// Match's status 2 names its target and solve faults, so kUsageStatus is not appended.
constexpr std::string_view kMatchStatuses =
    "  0  exact or between\n"
    "  1  out of reach (the answer is still written)\n"
    "  2  usage error: unknown option or figure, bad value, a parameter that\n"
    "     cannot be solved for or that FIGURE does not depend on (the top\n"
    "     speed does not depend on the weight), --solve X with --X, the same\n"
    "     figure twice, two targets that do not settle the pair in turn\n";

// HelpOf appends kUsageStatus after the 1 line, keeping the statuses in order.
constexpr std::string_view kTraceStatuses =
    "  0  the run written\n"
    "  1  the run does not pass the quarter mile (nothing is written)\n";

// HelpOf's fallback statuses, the ones every command outside its named cases gets.
constexpr std::string_view kPlotStatuses =
    "  0  the chart written\n"
    "  1  rows of --batch left out of the chart (the chart is still "
    "written)\n"
    "  2  usage or input error: unknown option, bad value, value out of\n"
    "     range, unreadable or malformed --batch input, no row to draw\n";

// The list --help adds after an option's text, from the table it comes
// from; whether it starts a line of its own.
struct ListText {
  // Appended to the option's help, so a list on the same line starts with its own space.
  std::string text;
  // When true, OptionParagraphs makes the list a second paragraph, wrapped on its own under the
  // help.
  bool ownLine = false;
};

// Builds the list from its table at each call, so the help follows the tables. Only the gearbox
// list sets ownLine; the others return with ownLine false and a leading space, so they continue
// the help's last sentence.
ListText ListOf(values::HelpList list) {
  switch (list) {
    // kNone adds nothing; it leaves the switch and reaches the empty ListText below.
    case values::HelpList::kNone:
      break;
    case values::HelpList::kMatchFigures: {
      std::string figures = " ";
      // Only figures marked matchable, the ones match --target accepts.
      figures += formats::FigureColumnList(formats::FigureChoice::kMatchable);
      figures += ", or a mark not between two speeds: ";
      figures += values::kMarkForms;
      return {figures};
    }
    case values::HelpList::kDefaultSweepFigure: {
      std::string figure = " ";
      figure += FigureOf(kDefaultSweepFigure).column;
      return {figure};
    }
    case values::HelpList::kGearboxKinds: {
      std::string kinds;
      // Each kind is named with its shift time in seconds, except Gearbox::kSingleSpeed, which has
      // no shift; kinds are separated by ", ".
      for (const GearboxKind& kind : kGearboxes) {
        if (!kinds.empty()) kinds += ", ";
        kinds += std::string(kind.name);
        if (kind.id != Gearbox::kSingleSpeed) {
          // ValueText formats the float the same way the rest of the help writes values.
          kinds += " (" + values::ValueText(kind.shiftTime) + " s)";
        }
      }
      // The second member true puts this long text, including kGearSpread as written by ValueText,
      // in a paragraph of its own.
      return {kinds +
                  " (electric, continuously variable: no shift). "
                  "--quarter-mile-shifts auto counts the shifts before the "
                  "trap speed, the gears' top speeds growing geometrically "
                  "from the top speed / " +
                  values::ValueText(static_cast<float>(kGearSpread)) +
                  " in first gear to the top speed in the last (see README, "
                  "Your car)",
              true};
    }
  }
  // Reached only for kNone or a value outside the enumerators: empty text and ownLine false, so
  // OptionParagraphs returns the help unchanged.
  return {};
}

// An option as its help lists it: its names and argument, then its text
// from column `indent`, on the same line when the names leave room.
std::string OptionEntry(const values::Option& option, std::size_t indent) {
  // Two leading spaces indent every option under "Options:".
  std::string names = "  ";
  // A shortName of 0 means the option has no one-letter form.
  if (option.shortName != 0) {
    names += '-';
    names += option.shortName;
    names += ", ";
  }
  names += "--";
  names += option.name;
  // Only options that take an argument show its placeholder after the name.
  if (option.takesArgument()) {
    names += ' ';
    names += option.argument;
  }
  // OptionParagraphs returns one or two paragraphs on each path, so front() always has an element.
  const std::vector<std::string> paragraphs = OptionParagraphs(option);
  std::string entry = Wrapped(paragraphs.front(), indent);
  // The +2 keeps at least two spaces between the names and the text. With indent 23, "  --output
  // FILE" (15 characters) fits and overwrites the start of the first line's padding; names of 22
  // characters (24 > 23) are put on a line of their own, with the text starting on the next.
  if (names.size() + 2 <= indent) {
    entry.replace(0, names.size(), names);
  } else {
    entry.insert(0, names + "\n");
  }
  // Further paragraphs, the gearbox list, are each wrapped from the same column.
  for (std::size_t i = 1; i < paragraphs.size(); ++i) {
    entry += Wrapped(paragraphs[i], indent);
  }
  return entry;
}

// The options `command` lists among its own, --help last; the vehicle
// options, --gearbox among them, have a section of their own.
std::string OwnOptions(Command command) {
  // Entries follow the order OptionsOf gives.
  std::string text;
  for (const values::Option* option : values::OptionsOf(command)) {
    // An option with empty help is left off the page. --gearbox is skipped here because
    // VehicleOptions lists it with the vehicle options.
    if (option->help.empty() || option->id == values::OptionId::kGearbox) {
      continue;
    }
    // Column 23 lines the text up under the subcommand usage lines.
    text += OptionEntry(*option, 23);
  }
  return text;
}

// One line per vehicle option: name, unit, default and accepted range; and
// --gearbox where `command` takes it.
std::string VehicleOptions(Command command) {
  // Each line reads name, argument, unit, default, then range, which matches the heading's
  // "(default; accepted range)".
  std::string text = "Vehicle options (default; accepted range):\n";
  for (const Parameter& parameter : kCommandLineParameters) {
    // Takes the command so the shift-count range mentions auto only where --gearbox is offered.
    const VehicleOptionText option = VehicleOptionOf(parameter, command);
    std::string line = "  --" + std::string(values::OptionName(parameter.id)) +
                       " " + std::string(option.argument);
    // Pads to column 26, with at least one space. "  --weight X" (12 characters) becomes 26 wide;
    // a 30-character line becomes 31.
    line.resize(std::max<std::size_t>(line.size() + 1, 26), ' ');
    line += std::string(option.unit) + (option.unit.empty() ? "" : ", ") +
            option.byDefault + "; " + option.range + "\n";
    // A note goes on a second line starting at column 26, under the unit.
    if (!option.note.empty()) {
      line += std::string(26, ' ') + std::string(option.note) + "\n";
    }
    text += line;
  }
  // FindOption returns null where `command` has no --gearbox. There, and where its help is empty,
  // the vehicle section ends without it.
  const values::Option* gearbox =
      values::FindOption(values::OptionId::kGearbox, command);
  if (gearbox != nullptr && !gearbox->help.empty()) {
    // Indent 26, not 23, so --gearbox's text lines up with the vehicle options above it.
    text += OptionEntry(*gearbox, 26);
  }
  return text;
}

// The fixed values' columns, from their table, joined by ", ".
std::string FixedValueColumns() {
  // Columns are joined in kFixedValueParameters order, with no trailing separator.
  std::string columns;
  for (const Parameter& parameter : kFixedValueParameters) {
    if (!columns.empty()) columns += ", ";
    columns += parameter.column;
  }
  return columns;
}

// The output columns, the figures' from their table; `name` only where an
// input file can give one.
std::string OutputColumns(bool withName) {
  // The figure list is wrapped from column 0 with a trailing comma, so it runs on into "with
  // --formulas ...". `withName` is true only for batch, whose input file may give names.
  return std::string(withName
                         ? "Output columns: name (when the input has one), "
                           "the nine inputs,\n"
                         : "Output columns: the nine inputs,\n") +
         FixedValueColumns() +
         " (grill,\nwindshield and angle empty for a given frontal area),\n" +
         Wrapped(formats::FigureColumnList(formats::FigureChoice::kAll) + ",",
                 0) +
         "with --formulas huntington_quarter_mile_time_s,\n"
         "huntington_quarter_mile_speed_mph and the same for fox_ and hale_\n"
         "(the marks' columns, with --marks, come before them),\n"
         "within_model_ranges (false for a vehicle outside the ranges the\n"
         "model was built for: an extrapolation), status (ok, no solution, or\n"
         "rejected: and the reason). A speed not reached is an empty cell\n"
         "(null in JSON).\n";
}

// Lays the command-line parameters' columns out as " col," pieces, breaking a line before one
// would pass 76 characters. lineLength starts at 1 for the leading space, and each piece adds its
// size plus 2 for its space and comma.
std::string ColumnNames() {
  std::string text = " ";
  std::size_t lineLength = 1;
  for (const Parameter& parameter : kCommandLineParameters) {
    // After a break the line restarts as " ", and the next push_back gives it the same two-space
    // indent as the first line.
    if (lineLength + parameter.column.size() + 2 > 76) {
      text += "\n ";
      lineLength = 1;
    }
    text.push_back(' ');
    text.append(parameter.column);
    text.push_back(',');
    lineLength += parameter.column.size() + 2;
  }
  // Turns the last comma into the period that ends the sentence kBatch began. If the table were
  // empty, the lone " " would become ".".
  text.back() = '.';
  return text + "\n";
}

// What a subcommand's help says beyond its options: usage, what it does,
// and the exit statuses that apply to it (without the write failure, which
// all share).
struct SubcommandHelp {
  // A view, because usage blocks are used unchanged.
  std::string_view usage;
  // A string, because some descriptions are concatenated from several blocks and table text.
  std::string description;
  // Statuses before the shared write failure line, which ExitStatusLines appends.
  std::string exitStatuses;
};

// The switch has no default, so a new Command must be placed deliberately. Plot, serve, help and
// version all reach plot's help after the switch. HelpText, UsageText and ExitStatusLines handle
// serve, help and version before calling here, so only plot is meant to use the fallback.
SubcommandHelp HelpOf(Command command) {
  switch (command) {
    case Command::kEstimate:
      return {kEstimateUsage, std::string(kEstimate),
              std::string(kEstimateStatuses) + std::string(kUsageStatus)};
    case Command::kBatch:
      // The pieces read as one text: kBatch's open sentence, the column list closed by a period,
      // the rows' rules ending in a space, the frontal area's column name, " replaces ...", a
      // blank line, then the output columns with name.
      return {kBatchUsage,
              std::string(kBatch) + ColumnNames() + std::string(kBatchRows) +
                  std::string(kFrontalAreaParameter.column) +
                  std::string(kBatchFrontalArea) + "\n" + OutputColumns(true),
              std::string(kBatchStatuses)};
    case Command::kSweep:
      // Sweep has no input file, so its output columns have no name.
      return {kSweepUsage, std::string(kSweep) + "\n" + OutputColumns(false),
              std::string(kSweepStatuses)};
    case Command::kMatch:
      return {kMatchUsage, std::string(kMatch) + std::string(kMatchRange),
              std::string(kMatchStatuses)};
    case Command::kTrace:
      return {kTraceUsage, std::string(kTrace),
              std::string(kTraceStatuses) + std::string(kUsageStatus)};
    case Command::kPlot:
    case Command::kServe:
    case Command::kHelp:
    case Command::kVersion:
      break;
  }
  return {kPlotUsage, std::string(kPlot), std::string(kPlotStatuses)};
}

// A subcommand's help, laid out as every subcommand's is: usage, what it
// does, its own options, the vehicle options and how numbers are read, and
// the exit statuses that apply to it.
std::string LaidOut(Command command) {
  // Every LaidOut page has this order: usage, description, options, vehicle options where they
  // apply, numbers, statuses.
  const SubcommandHelp help = HelpOf(command);
  std::string text(help.usage);
  text += "\n";
  text += help.description;
  text += "\nOptions:\n";
  text += OwnOptions(command);
  // Only commands in kVehicleCommands read a vehicle, so only they get the vehicle section, with
  // --gearbox.
  if (values::kVehicleCommands.Has(command)) {
    text += "\n";
    text += VehicleOptions(command);
  }
  text += "\n";
  text += kNumbers;
  text += "\nExit status:\n";
  // ExitStatusLines adds kWriteStatus after the command's own statuses.
  text += ExitStatusLines(command);
  return text;
}

// The server reads no vehicle and writes no file of its own.
std::string ServeHelp() {
  // Leaves out the vehicle options and kNumbers, and puts kServeLimits where other pages describe
  // their inputs.
  return std::string(kServeUsage) + "\n" + std::string(kServe) +
         "\nOptions:\n" + OwnOptions(Command::kServe) + "\n" +
         std::string(kServeLimits) + "\nExit status:\n" +
         ExitStatusLines(Command::kServe);
}

// The topic pages, a line each.
std::string TopicList() {
  // Names are padded to column 17, with at least one space, so the summaries line up.
  std::string text = "Topics ('quorvel help TOPIC'):\n";
  for (const TopicPage& topic : kTopics) {
    std::string line = "  " + std::string(topic.name);
    line.resize(std::max<std::size_t>(line.size() + 1, 17), ' ');
    text += line + std::string(topic.summary) + "\n";
  }
  return text;
}

}  // namespace

// Help and version share the overview; serve has its own layout; every other command gets LaidOut.
std::string HelpText(Command command) {
  if (command == Command::kHelp || command == Command::kVersion) {
    return std::string(kOverview) + "\n" + TopicList() + "\n" +
           std::string(kExitStatuses);
  }
  if (command == Command::kServe) return ServeHelp();
  return LaidOut(command);
}

// Gives the status lines without an "Exit status:" heading, since HelpText's callers add their
// own.
std::string ExitStatusLines(Command command) {
  if (command == Command::kHelp || command == Command::kVersion) {
    const std::string_view all = kExitStatuses;
    // Drops kExitStatuses' first line, its heading, by starting after the first newline.
    return std::string(all.substr(all.find('\n') + 1));
  }
  if (command == Command::kServe) return std::string(kServeStatuses);
  // Every command other than serve, help and version gets its own lines from HelpOf, then the
  // shared write failure line.
  return HelpOf(command).exitStatuses + std::string(kWriteStatus);
}

std::vector<std::string> OptionParagraphs(const values::Option& option) {
  const ListText list = ListOf(option.list);
  // A list with ownLine becomes a second paragraph. Otherwise its text, starting with a space, is
  // appended to the help in one paragraph.
  if (list.ownLine) return {std::string(option.help), list.text};
  return {std::string(option.help) + list.text};
}

std::string_view UsageText(Command command) {
  // Serve is checked first because HelpOf has no serve case and would return plot's usage.
  return command == Command::kServe ? kServeUsage : HelpOf(command).usage;
}

VehicleOptionText VehicleOptionOf(const Parameter& parameter, Command command) {
  const values::Option* gearbox =
      values::FindOption(values::OptionId::kGearbox, command);
  // "auto" is offered for the quarter-mile shifts only where the command takes --gearbox with help
  // text, the same test VehicleOptions uses to list --gearbox.
  const bool counted = gearbox != nullptr && !gearbox->help.empty();
  VehicleOptionText option;
  // "N" for whole-number parameters such as shift counts, "X" for the rest.
  option.argument = parameter.isInteger() ? "N" : "X";
  // Empty for unitless quantities; VehicleOptions then leaves out the ", " separator.
  option.unit = UnitOf(parameter.quantity).symbol;
  option.range = parameter.id == ParameterId::kQuarterMileShifts
                     ? (counted ? "0 to available shifts, or auto"
                                : "0 to available shifts")
                     : values::RangeText(parameter);
  // Without it the area is computed: it has no default to show.
  if (parameter.id == ParameterId::kFrontalArea) {
    // The frontal area is computed when not given, so its default is described rather than shown
    // as a value.
    option.byDefault = "default computed";
    option.note = "(replaces grill, windshield and angle)";
  } else {
    // ValueText writes the default in the same form as the rest of the help.
    option.byDefault = "default " + values::ValueText(parameter.defaultValue);
  }
  // Its default, 1.0307577 kg/m3 in metric, reads as a slip to whoever
  // knows sea-level air (0.0023769 slug/ft3, 1.225 kg/m3).
  if (parameter.id == ParameterId::kAirDensity) {
    // Replaces any note set above. The frontal area and the air density are separate parameters,
    // so no note is lost.
    option.note = "(calibrated, thinner than sea-level air's 0.00238)";
  }
  return option;
}

// QUORVEL_VERSION must expand to a string literal for this adjacent-literal concatenation to
// compile.
std::string VersionText() { return "quorvel " QUORVEL_VERSION "\n"; }

}  // namespace quorvel::commands
