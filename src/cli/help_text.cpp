/*
 * Builds the usage text for the program and for each subcommand from fixed passages and from the
 * parameter table. HelpText joins the passages a command needs, mostly with a blank line between
 * them, and every command's text ends with the exit statuses. The vehicle option list and the
 * batch column list are generated from kParameters, so they follow that table's order, units,
 * defaults and ranges. VersionText is a single line.
 */
#include "cli/help_text.h"

#include "cli/parameter_text.h"
#include "version.h"

namespace quorvel::cli {
namespace {

// HelpText shows this, followed by the exit statuses, for both kHelp and kVersion.
constexpr std::string_view kOverview =
    "Usage: quorvel                      the dialogue: nine questions, one "
    "report\n"
    "       quorvel estimate [VEHICLE OPTIONS] [--format report|csv|json]\n"
    "       quorvel batch [FILE|-] [--format csv|json] [--output FILE] "
    "[--jobs N]\n"
    "       quorvel sweep [VEHICLE OPTIONS] [--format csv|json] "
    "[--output FILE]\n"
    "                     [--jobs N] [--yes] [--plot FILE.svg [--y FIGURES]]\n"
    "       quorvel trace [VEHICLE OPTIONS] [--every SECONDS]\n"
    "                     [--format table|csv|json]\n"
    "       quorvel plot [VEHICLE OPTIONS | --batch FILE] --output FILE.svg\n"
    "       quorvel --help | --version\n"
    "\n"
    "Estimates how a car accelerates: 0-60, 0-80, 0-100 and 60-80 mph times,\n"
    "the quarter mile and the top speed.\n"
    "\n"
    "  estimate  one vehicle from options\n"
    "  batch     one output row per row of a CSV file of vehicles\n"
    "  sweep     every combination of lists and ranges of vehicle options\n"
    "  trace     one vehicle's run step by step up to the quarter mile\n"
    "  plot      an SVG chart of speed and distance against time\n"
    "\n"
    "'quorvel SUBCOMMAND --help' describes each.\n";

constexpr std::string_view kEstimate =
    "Usage: quorvel estimate [VEHICLE OPTIONS] [--format report|csv|json]\n"
    "\n"
    "Estimates one vehicle; options not given take their defaults.\n"
    "  -f, --format FORMAT  report (the default): the dialogue's report with\n"
    "                       LF line ends; csv: a header and one row; json: "
    "one\n"
    "                       object\n";

// Ends partway through the list of input columns. ColumnNames continues that list with the
// parameter columns, so HelpText must append the two with nothing between them.
constexpr std::string_view kBatch =
    "Usage: quorvel batch [FILE|-] [--format csv|json] [--output FILE] "
    "[--jobs N]\n"
    "\n"
    "Reads a CSV file of vehicles (standard input when FILE is - or absent)\n"
    "and writes one row per input row, in input order.\n"
    "\n"
    "Input: RFC 4180 with a header row; LF or CR LF; a UTF-8 byte-order mark\n"
    "and blank lines are skipped. Columns in any order, any subset (a missing\n"
    "column takes its default): name (copied to the output),\n";

constexpr std::string_view kSweep =
    "Usage: quorvel sweep [VEHICLE OPTIONS] [--format csv|json] "
    "[--output FILE]\n"
    "                     [--jobs N] [--yes] [--plot FILE.svg [--y FIGURES]]\n"
    "\n"
    "Estimates every combination of the values given; the option given last\n"
    "varies fastest. Each vehicle option takes a value, a list a,b,c or a\n"
    "range start:stop:step (stop included when the grid lands on it; each\n"
    "value start + i*step is formed in decimal and rounded once).\n"
    "Combinations whose shift counts do not fit are left out and counted on\n"
    "standard error. More than 10000000 rows need --yes.\n";

// Appended only to the sweep help, after the output options and the --yes line.
constexpr std::string_view kSweepPlot =
    "  --plot FILE.svg      also draw the chosen figures against the swept\n"
    "                       value (one or two options of several values; with\n"
    "                       two, one line per value of the first, at most 8)\n"
    "  --y FIGURE[,FIGURE]  the figures to draw, by output column\n"
    "                       (default quarter_mile_time_s); figures of\n"
    "                       different units go in separate panels\n";

constexpr std::string_view kTrace =
    "Usage: quorvel trace [VEHICLE OPTIONS] [--every SECONDS]\n"
    "                     [--format table|csv|json]\n"
    "\n"
    "Writes one vehicle's run step by step up to the quarter mile: every\n"
    "multiple of --every, and the steps where the speed first passes 60, 80\n"
    "and 100 mph and the last step before the quarter mile, marked in the\n"
    "event column (60_mph, 80_mph, 100_mph, quarter_mile). Columns: time_s,\n"
    "speed_mph, distance_ft, wind_force_lb, event. time_s is the run's own\n"
    "clock, before the wheelspin and shift allowances that the report's\n"
    "times include.\n"
    "  -f, --format FORMAT  table (the default): aligned columns, three\n"
    "                       decimals; csv; json (JSON Lines). CSV and JSON\n"
    "                       give each value as its shortest exact text\n"
    "  --every SECONDS      the interval between rows (default 0.1), a\n"
    "                       multiple of the run's 0.001 s step\n";

constexpr std::string_view kPlot =
    "Usage: quorvel plot [VEHICLE OPTIONS | --batch FILE] --output FILE.svg\n"
    "\n"
    "Draws speed and distance against time up to the quarter mile, marked\n"
    "at 60, 80 and 100 mph and at the quarter mile, as an SVG file. The time\n"
    "axis is the run's own clock, as in trace; the marks' labels give the\n"
    "report's figures, which include the wheelspin and shift allowances.\n"
    "  --batch FILE         one curve per row of a CSV file of vehicles (as\n"
    "                       batch reads, at most 8 rows), named by the name\n"
    "                       column or the row number; rows rejected or\n"
    "                       without a solution are named on standard error,\n"
    "                       left out, and the exit status is 1\n"
    "  -o, --output FILE    the SVG file to write (complete or not at all)\n";

// Shared by the batch and sweep help.
constexpr std::string_view kOutputOptions =
    "  -f, --format FORMAT  csv (the default) or json (JSON Lines)\n"
    "  -o, --output FILE    write FILE (complete or not at all) instead of\n"
    "                       standard output\n"
    "  -j, --jobs N         worker threads (default: every core)\n";

// Written by hand, so this list must be kept in step with the figure columns and the status column
// that the row writer produces.
constexpr std::string_view kColumns =
    "Output columns: name (when the input has one), the nine inputs,\n"
    "frontal_area_sqft, zero_to_sixty_s, zero_to_eighty_s, zero_to_hundred_s,\n"
    "sixty_to_eighty_s, quarter_mile_time_s, quarter_mile_speed_mph,\n"
    "quarter_mile_wind_force_lb, simulation_distance_ft, top_speed_mph,\n"
    "top_speed_time_s, top_speed_wind_force_lb, top_speed_distance_ft, "
    "status\n"
    "(ok, no solution, or rejected: and the reason). A speed not reached is\n"
    "an empty cell (null in JSON).\n";

constexpr std::string_view kNumbers =
    "Numbers are plain decimal text with an optional exponent (3400, 0.29,\n"
    "3.4e3); shift counts are whole numbers. 12,5, nan, inf, hexadecimal and\n"
    "empty values are rejected.\n";

constexpr std::string_view kExitStatuses =
    "Exit status:\n"
    "  0  every row computed (rows without a solution included)\n"
    "  1  some rows rejected (batch; every row is still written) or left out\n"
    "     of a chart (plot), or a run without a solution (trace)\n"
    "  2  usage or input error: unknown option, bad value, value out of "
    "range,\n"
    "     unknown column, unreadable or malformed input\n"
    "  3  a write failed (full disk, closed standard output, unwritable "
    "--output)\n";

// One line per vehicle option: name, unit, default and accepted range.
std::string VehicleOptions() {
  std::string text = "Vehicle options (default; accepted range):\n";
  for (const Parameter& parameter : kParameters) {
    // Each line starts as '  --option N' for an integer parameter or '  --option X' for any other.
    std::string line = "  --" + std::string(parameter.option) + " ";
    line += parameter.isInteger() ? "N" : "X";
    // Pads the start to 26 characters, or adds a single space when it is already 26 or longer. For
    // example, a 12-character start gains 14 spaces, and a 30-character one gains 1.
    line.resize(std::max<std::size_t>(line.size() + 1, 26), ' ');
    std::string range = RangeText(parameter);
    // The quarter-mile shift count's upper bound is given relative to the available shifts, so its
    // range is stated in words instead of by RangeText.
    if (parameter.id == ParameterId::kQuarterMileShifts) {
      range = "1 to available shifts - 1";
    }
    // A parameter without a unit drops both the unit and its comma, giving 'default V; range'.
    // With a unit, the text reads 'unit, default V; range'.
    line += std::string(parameter.unit.empty() ? "" : parameter.unit) +
            (parameter.unit.empty() ? "" : ", ") + "default " +
            ValueText(parameter.defaultValue) + "; " + range + "\n";
    text += line;
  }
  return text;
}

std::string ColumnNames() {
  // Lists the parameter columns and wraps them so that no line exceeds 76 characters.
  std::string text = " ";
  // Counts the current line's leading space.
  std::size_t lineLength = 1;
  for (const Parameter& parameter : kParameters) {
    // Each entry adds ' column,', which is its size plus 2. For example, at length 70 a
    // 6-character column would reach 78, so a new line starts first.
    if (lineLength + parameter.column.size() + 2 > 76) {
      text += "\n ";
      lineLength = 1;
    }
    text.push_back(' ');
    text.append(parameter.column);
    text.push_back(',');
    lineLength += parameter.column.size() + 2;
  }
  // The last entry's trailing comma becomes the sentence's full stop.
  text.back() = '.';
  return text + "\n";
}

}  // namespace

std::string HelpText(Command command) {
  std::string text;
  switch (command) {
    case Command::kHelp:
    // kVersion gets the same overview and exit statuses as kHelp.
    case Command::kVersion:
      text = kOverview;
      text += "\n";
      text += kExitStatuses;
      break;
    case Command::kEstimate:
      // Estimate, trace and plot share one layout: their own usage, then the vehicle options, the
      // number rules and the exit statuses, each separated by a blank line.
      text = kEstimate;
      text += "\n";
      text += VehicleOptions();
      text += "\n";
      text += kNumbers;
      text += "\n";
      text += kExitStatuses;
      break;
    case Command::kBatch:
      // No blank line follows kBatch, because ColumnNames finishes its last sentence.
      text = kBatch;
      text += ColumnNames();
      text +=
          "An unknown or repeated column is an error. A row with a bad\n"
          "value or a field count unlike the header's is written as\n"
          "given with status \"rejected: ...\".\n\n";
      text += kOutputOptions;
      text += "\n";
      text += kColumns;
      text += "\n";
      text += kNumbers;
      text += "\n";
      text += kExitStatuses;
      break;
    case Command::kSweep:
      text = kSweep;
      text += "\n";
      text += VehicleOptions();
      // The output options, the --yes line and the plot options follow the vehicle options without
      // blank lines, so together they read as one option list.
      text += kOutputOptions;
      text += "  --yes                run a sweep of more than 10000000 rows\n";
      text += kSweepPlot;
      text += "\n";
      text += kColumns;
      text += "\n";
      text += kExitStatuses;
      break;
    case Command::kTrace:
      text = kTrace;
      text += "\n";
      text += VehicleOptions();
      text += "\n";
      text += kNumbers;
      text += "\n";
      text += kExitStatuses;
      break;
    case Command::kPlot:
      text = kPlot;
      text += "\n";
      text += VehicleOptions();
      text += "\n";
      text += kNumbers;
      text += "\n";
      text += kExitStatuses;
      break;
  }
  return text;
}

// QUORVEL_VERSION must expand to a string literal, because it is joined to the other literals at
// compile time.
std::string VersionText() { return "quorvel " QUORVEL_VERSION "\n"; }

}  // namespace quorvel::cli
