#include "commands/help_text.h"

#include "commands/sweep_plot.h"
#include "formats/row_format.h"
#include "model/command_line_parameters.h"
#include "model/figures.h"
#include "model/gearbox.h"
#include "values/mark_text.h"
#include "values/parameter_text.h"
#include "version.h"

namespace quorvel::commands {
namespace {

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
    "       quorvel serve [--listen HOST:PORT] [--allow-host NAMES] [--open]\n"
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

constexpr std::string_view kEstimateUsage =
    "Usage: quorvel estimate [VEHICLE OPTIONS] [--format report|csv|json]\n"
    "                        [--output FILE] [--formulas] [--exact]\n"
    "                        [--marks LIST] [--units imperial|metric]\n";

constexpr std::string_view kEstimate =
    "Estimates one vehicle; options not given take their defaults.\n";

constexpr std::string_view kEstimateFormat =
    "  -f, --format FORMAT  report (the default): the dialogue's report with\n"
    "                       LF line ends, up to its last figure (without the\n"
    "                       closing rule and the questions after it); csv: a\n"
    "                       header and one row; json: one object\n";

constexpr std::string_view kBatchUsage =
    "Usage: quorvel batch [FILE|-] [--format csv|json] [--output FILE] "
    "[--jobs N]\n"
    "                     [--formulas] [--exact] [--marks LIST]\n"
    "                     [--units imperial|metric]\n";

constexpr std::string_view kBatch =
    "Reads a CSV file of vehicles (standard input when FILE is - or absent)\n"
    "and writes one row per input row, in input order.\n"
    "\n"
    "Input: RFC 4180 with a header row; LF or CR LF; a UTF-8 byte-order mark\n"
    "and blank lines are skipped. Columns in any order, any subset (a missing\n"
    "column takes its default): name (copied to the output),\n";

// Around the frontal area's column, named from its table.
constexpr std::string_view kBatchRows =
    "Names in any case; spaces around a field and a comma ending\n"
    "each line are ignored; an empty cell takes the default. Other\n"
    "columns are copied after name; a slip of a known name\n"
    "(horsepowr) or a repeated column is an error. A row with a bad\n"
    "value or a field count unlike the header's is written as\n"
    "given with status \"rejected: ...\". ";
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

constexpr std::string_view kSweep =
    "Estimates every combination of the values given; the option given last\n"
    "varies fastest. Each vehicle option takes a value, a list a,b,c or a\n"
    "range start:stop:step (stop included when the grid lands on it; each\n"
    "value start + i*step is formed in decimal and rounded once).\n"
    "Combinations whose shift counts do not fit are left out and counted on\n"
    "standard error. More than 10000000 rows need --yes.\n";

constexpr std::string_view kFormulasOption =
    "  --formulas           add the quarter mile by the classic rules of\n"
    "                       Huntington, Fox and Hale, from the power and the\n"
    "                       weight alone\n";

constexpr std::string_view kMarksOption =
    "  --marks LIST         more marks, comma-separated: 0-100kmh, 0-30mph\n"
    "                       (time to a speed), 80-120kmh, 50-70mph (between\n"
    "                       two speeds), 60ft, 330ft, eighth, 1000ft, 400m\n"
    "                       (time at a distance up to the quarter mile, and\n"
    "                       the speed there), whole numbers. Columns after\n"
    "                       the figures: time_to_100_kmh_s,\n"
    "                       time_80_to_120_kmh_s, time_to_660_ft_s,\n"
    "                       speed_at_660_ft_mph; the report adds a block,\n"
    "                       trace's event column and plot show the marks'\n"
    "                       steps. Measured within the quarter mile: a\n"
    "                       speed reached only later is empty. Times carry\n"
    "                       the wheelspin and a share of the quarter-mile\n"
    "                       shift time: v/120 of it to a speed of v mph up\n"
    "                       to 60, 0.5 + (v - 60)/40 up to 80, all of it\n"
    "                       above; d/1320 at d ft\n";

constexpr std::string_view kUnitsOption =
    "  --units SYSTEM       imperial (the default) or metric: every figure,\n"
    "                       input, column, label and chart axis in kW, kg,\n"
    "                       m2, kg/m3, km/h, m and N (power_kw, weight_kg,\n"
    "                       quarter_mile_speed_kmh), each figure its float\n"
    "                       times the unit's size, rounded to the same\n"
    "                       decimals, each input the shortest text of its\n"
    "                       unit that reads back as its float. Times,\n"
    "                       counts, percentages, angles and the drag\n"
    "                       coefficient are the same, and 0-60 mph and the\n"
    "                       report's other marks stay as they are. Metric\n"
    "                       does not go with --exact, whose floats are in\n"
    "                       the program's units\n";

// What metric does to the marks, where --marks is taken.
constexpr std::string_view kUnitsMarks =
    "                       (metric adds the mark 0-100kmh unless --marks\n"
    "                       is given)\n";

constexpr std::string_view kExactOption =
    "  --exact              CSV and JSON: each figure as the shortest text\n"
    "                       that reads back as its float, not with the\n"
    "                       report's three decimals\n";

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

constexpr std::string_view kMatchOptions =
    "  -f, --format FORMAT  report (the default), csv (a header and one row)\n"
    "                       or json (one object)\n"
    "  --solve PARAMETER[,PARAMETER]\n"
    "                       one: horsepower (the default), weight_lb,\n"
    "                       drag_coefficient, wheelspin_time_s,\n"
    "                       shift_time_s or drivetrain_efficiency_pct; two\n"
    "                       (for two targets): one of horsepower, weight_lb,\n"
    "                       drag_coefficient and drivetrain_efficiency_pct\n"
    "                       with shift_time_s or wheelspin_time_s\n"
    "                       (horsepower,shift_time_s by default); not also\n"
    "                       given as an option\n"
    "  --target FIGURE=VALUE\n";

// Around the default figure's column, named from its table.
constexpr std::string_view kSweepPlot =
    "  --plot FILE.svg      also draw the chosen figures against the swept\n"
    "                       value (one or two options of several values; with\n"
    "                       two, against the last given, one line per value\n"
    "                       of the first given, at most 8: swap them for\n"
    "                       fewer lines)\n"
    "  --y FIGURE[,FIGURE]  the figures to draw, by output column\n"
    "                       (default ";
constexpr std::string_view kSweepPlotY =
    "), or a mark of\n"
    "                       --marks as written (0-100kmh); with two swept\n"
    "                       options each figure has its own panel (at most\n"
    "                       4), else figures of different units do\n";

constexpr std::string_view kSweepShard =
    "  --shard K/N          only the K-th of N contiguous, nearly equal "
    "slices\n"
    "                       of the combinations (1 <= K <= N; N may exceed\n"
    "                       them: the extra shards are empty). Shards 1 to N\n"
    "                       concatenated are the whole sweep: only shard 1\n"
    "                       writes the CSV header. The left-out count and\n"
    "                       --yes are the shard's own. Not with --plot\n"
    "  --header             with --shard, every shard writes the CSV header\n"
    "  --count              print the number of combinations and of those\n"
    "                       whose shift counts fit (a shard's own with\n"
    "                       --shard), CSV combinations,fitting or a JSON\n"
    "                       object, computing no estimate; not with --output\n"
    "                       or --plot\n";

constexpr std::string_view kTraceUsage =
    "Usage: quorvel trace [VEHICLE OPTIONS] [--every SECONDS]\n"
    "                     [--format report|csv|json] [--output FILE] "
    "[--exact]\n"
    "                     [--marks LIST] [--units imperial|metric]\n";

constexpr std::string_view kTrace =
    "Writes one vehicle's run step by step up to the quarter mile: every\n"
    "multiple of --every, and the steps where the speed first passes 60, 80\n"
    "and 100 mph and the last step before the quarter mile, marked in the\n"
    "event column (60_mph, 80_mph, 100_mph, quarter_mile). Columns: time_s,\n"
    "speed_mph, distance_ft, wind_force_lb, event. time_s is the run's own\n"
    "clock, before the wheelspin and shift allowances that the report's\n"
    "times include.\n";

constexpr std::string_view kTraceOptions =
    "  -f, --format FORMAT  report (the default; table is another name for\n"
    "                       it): aligned columns, three decimals; csv; json\n"
    "                       (JSON Lines). CSV and JSON give each value with\n"
    "                       three decimals too\n"
    "  --every SECONDS      the interval between rows (default 0.1), a\n"
    "                       multiple of the run's 0.001 s step\n";

constexpr std::string_view kPlotUsage =
    "Usage: quorvel plot [VEHICLE OPTIONS | --batch FILE] --output FILE.svg\n"
    "                    [--marks LIST] [--units imperial|metric]\n";

constexpr std::string_view kPlot =
    "Draws speed and distance against time up to the quarter mile, marked\n"
    "at 60, 80 and 100 mph and at the quarter mile, as an SVG file. The time\n"
    "axis is the run's own clock, as in trace; the marks' labels give the\n"
    "report's figures, which include the wheelspin and shift allowances.\n";

constexpr std::string_view kPlotOptions =
    "  --batch FILE         one curve per row of a CSV file of vehicles (as\n"
    "                       batch reads, at most 8 rows), named by the name\n"
    "                       column or the row number; rows rejected or\n"
    "                       without a solution are named on standard error,\n"
    "                       left out, and the exit status is 1; with none\n"
    "                       left, nothing is written and the status is 2\n"
    "  -o, --output FILE    the SVG file to write (complete or not at all)\n";

constexpr std::string_view kOutputOption =
    "  -o, --output FILE    write FILE (complete or not at all) instead of\n"
    "                       standard output\n";

constexpr std::string_view kRowFormatOption =
    "  -f, --format FORMAT  csv (the default) or json (JSON Lines)\n";

constexpr std::string_view kJobsOption =
    "  -j, --jobs N         worker threads (default: one a core; at most 4 a\n"
    "                       core), counting the cores this process may use\n";

constexpr std::string_view kHelpOption =
    "  -h, --help           print this text\n";

constexpr std::string_view kNumbers =
    "Numbers are plain decimal text with an optional exponent (3400, 0.29,\n"
    "3.4e3); shift counts are whole numbers. 12,5, nan, inf, hexadecimal and\n"
    "empty values are rejected.\n"
    "A value may carry its unit after the number, in one argument or cell\n"
    "(1540kg, '1540 kg'): hp, PS, kW; lb, kg; sqft, ft2, m2; s; deg; %;\n"
    "slug/ft3, kg/m3; in any case but s. It is converted exactly and rounded\n"
    "once: 1542.2140580kg is 3400 lb. A list or range takes one unit, at its\n"
    "end (1000:2000:100kg). Drag coefficient and shift counts take none.\n";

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

constexpr std::string_view kServe =
    "Usage: quorvel serve [--listen HOST:PORT] [--allow-host NAMES] [--open]\n"
    "\n"
    "Serves a page for the browser (every vehicle value with a slider, the\n"
    "figures and the run chart, compare, calibrate, sweep and batch) and the\n"
    "subcommands estimate, batch, sweep, match, trace and plot as a JSON API\n"
    "under /api/. Prints the URL it serves on one line; SIGINT or SIGTERM\n"
    "stops it (requests in flight finish first). Nothing is read from disk\n"
    "and no request touches a file.\n"
    "\n"
    "Options:\n"
    "  --listen HOST:PORT   the address to listen on (default\n"
    "                       127.0.0.1:8040): a numeric IPv4 or IPv6 address\n"
    "                       ([::1]:8040) or localhost; port 0 picks a free\n"
    "                       one. Any address but loopback is warned about:\n"
    "                       the page has no authentication\n"
    "  --allow-host NAMES   host names, comma-separated, that requests may\n"
    "                       name in their Host header besides the listening\n"
    "                       address and localhost\n"
    "  --open               start the desktop's browser on the page\n"
    "                       (xdg-open), when there is one\n"
    "  -h, --help           print this text\n"
    "\n"
    "Limits: request bodies 1 MiB, sweeps 10000 combinations, batches 10000\n"
    "rows, traces 100000 rows (more is answered with 413); 10 s to read a\n"
    "request or write an answer; a worker thread a core, at most 8.\n"
    "\n"
    "Exit status:\n"
    "  0  stopped by SIGINT or SIGTERM\n"
    "  2  usage error: unknown option, a bad --listen, the port in use\n"
    "  3  the server could not start (no memory, no thread)\n";

// The exit statuses of each subcommand, the ones that apply to it alone.
constexpr std::string_view kUsageStatus =
    "  2  usage error: unknown option, bad value, value out of range, shift\n"
    "     counts that do not fit\n";

constexpr std::string_view kWriteStatus =
    "  3  a write failed (full disk, unwritable --output); a reader of\n"
    "     standard output that goes away ends quorvel silently, as SIGPIPE\n"
    "     ends it\n";

constexpr std::string_view kEstimateStatuses =
    "  0  the estimate written (a run that does not pass the quarter mile\n"
    "     included: the report says so)\n";

constexpr std::string_view kBatchStatuses =
    "  0  every row computed (rows without a solution included)\n"
    "  1  some rows rejected (every row is still written)\n"
    "  2  usage or input error: unknown option, bad --format or --jobs,\n"
    "     misspelt or repeated column, unreadable or malformed input\n";

constexpr std::string_view kSweepStatuses =
    "  0  every combination computed (those whose shift counts do not fit\n"
    "     are left out and counted on standard error)\n"
    "  2  usage error: unknown option, bad value, value out of range, more\n"
    "     than 10000000 rows without --yes, a chart that cannot be drawn\n";

constexpr std::string_view kMatchStatuses =
    "  0  exact or between\n"
    "  1  out of reach (the answer is still written)\n"
    "  2  usage error: unknown option or figure, bad value, a parameter that\n"
    "     cannot be solved for or that FIGURE does not depend on (the top\n"
    "     speed does not depend on the weight), --solve X with --X, the same\n"
    "     figure twice, two targets that do not settle the pair in turn\n";

constexpr std::string_view kTraceStatuses =
    "  0  the run written\n"
    "  1  the run does not pass the quarter mile (nothing is written)\n";

constexpr std::string_view kPlotStatuses =
    "  0  the chart written\n"
    "  1  rows of --batch left out of the chart (the chart is still "
    "written)\n"
    "  2  usage or input error: unknown option, bad value, value out of\n"
    "     range, unreadable or malformed --batch input, no row to draw\n";

// The words of `text` in lines of at most 76 columns, each line indented by
// `indent` blanks and ended by LF.
std::string Wrapped(std::string_view text, std::size_t indent) {
  std::string wrapped;
  std::string line(indent, ' ');
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    if (line.size() > indent && line.size() + 1 + word.size() > 76) {
      wrapped += line + "\n";
      line.assign(indent, ' ');
    }
    if (line.size() > indent) line.push_back(' ');
    line.append(word);
    start = end + 1;
  }
  return wrapped + line + "\n";
}

// --gearbox with each kind's shift time, and what auto counts.
std::string GearboxOption() {
  std::string kinds;
  for (const GearboxKind& kind : kGearboxes) {
    if (!kinds.empty()) kinds += ", ";
    kinds += std::string(kind.name);
    if (kind.id != Gearbox::kSingleSpeed) {
      kinds += " (" + values::ValueText(kind.shiftTime) + " s)";
    }
  }
  return "  --gearbox KIND" + std::string(10, ' ') +
         "the shift time unless --shift-time is given:\n" +
         Wrapped(kinds +
                     " (electric, continuously variable: no shift). "
                     "--quarter-mile-shifts auto counts the shifts "
                     "before the trap speed, the gears' top speeds growing "
                     "geometrically from the top speed / " +
                     values::ValueText(static_cast<float>(kGearSpread)) +
                     " in first gear to the top speed in the last (see "
                     "README, Your car)",
                 26);
}

// One line per vehicle option: name, unit, default and accepted range;
// `gearbox` adds --gearbox and the counted quarter-mile shifts, which a
// subcommand of one vehicle takes.
std::string VehicleOptions(bool gearbox) {
  std::string text = "Vehicle options (default; accepted range):\n";
  for (const Parameter& parameter : kCommandLineParameters) {
    std::string line = "  --" + std::string(parameter.option) + " ";
    line += parameter.isInteger() ? "N" : "X";
    line.resize(std::max<std::size_t>(line.size() + 1, 26), ' ');
    std::string range = values::RangeText(parameter);
    if (parameter.id == ParameterId::kQuarterMileShifts) {
      range =
          gearbox ? "0 to available shifts, or auto" : "0 to available shifts";
    }
    // Without it the area is computed: it has no default to show.
    const bool area = parameter.id == ParameterId::kFrontalArea;
    const std::string byDefault =
        area ? "default computed"
             : "default " + values::ValueText(parameter.defaultValue);
    const std::string_view unit = UnitOf(parameter.quantity).symbol;
    line += std::string(unit) + (unit.empty() ? "" : ", ") + byDefault + "; " +
            range + "\n";
    if (area) {
      line += std::string(26, ' ') + "(replaces grill, windshield and angle)\n";
    }
    text += line;
  }
  if (gearbox) text += GearboxOption();
  return text;
}

// The fixed values' columns, from their table, joined by ", ".
std::string FixedValueColumns() {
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

std::string ColumnNames() {
  std::string text = " ";
  std::size_t lineLength = 1;
  for (const Parameter& parameter : kCommandLineParameters) {
    if (lineLength + parameter.column.size() + 2 > 76) {
      text += "\n ";
      lineLength = 1;
    }
    text.push_back(' ');
    text.append(parameter.column);
    text.push_back(',');
    lineLength += parameter.column.size() + 2;
  }
  text.back() = '.';
  return text + "\n";
}

// A subcommand's help, laid out as every subcommand's is: usage, what it
// does, its own options, the vehicle options (where it takes them) and
// how numbers are read, and the exit statuses that apply to it.
struct SubcommandHelp {
  std::string_view usage;
  std::string description;
  std::string options;  // without --help, which every one has
  bool vehicleOptions = true;
  std::string exitStatuses;  // without the write failure, which all share
  bool gearbox = true;       // --gearbox among the vehicle options
};

std::string LaidOut(const SubcommandHelp& help) {
  std::string text(help.usage);
  text += "\n";
  text += help.description;
  text += "\nOptions:\n";
  text += help.options;
  text += kHelpOption;
  if (help.vehicleOptions) {
    text += "\n";
    text += VehicleOptions(help.gearbox);
  }
  text += "\n";
  text += kNumbers;
  text += "\nExit status:\n";
  text += help.exitStatuses;
  text += kWriteStatus;
  return text;
}

SubcommandHelp HelpOf(Command command) {
  const std::string_view output = kOutputOption;
  const std::string_view formulas = kFormulasOption;
  const std::string_view exact = kExactOption;
  const std::string marksAndUnits = std::string(kMarksOption) +
                                    std::string(kUnitsOption) +
                                    std::string(kUnitsMarks);
  switch (command) {
    case Command::kEstimate:
      return {kEstimateUsage, std::string(kEstimate),
              std::string(kEstimateFormat) + std::string(output) +
                  std::string(formulas) + std::string(exact) + marksAndUnits,
              true, std::string(kEstimateStatuses) + std::string(kUsageStatus)};
    case Command::kBatch:
      return {kBatchUsage,
              std::string(kBatch) + ColumnNames() + std::string(kBatchRows) +
                  std::string(kFrontalAreaParameter.column) +
                  std::string(kBatchFrontalArea) + "\n" + OutputColumns(true),
              std::string(kRowFormatOption) + std::string(output) +
                  std::string(kJobsOption) + std::string(formulas) +
                  std::string(exact) + marksAndUnits,
              false, std::string(kBatchStatuses)};
    case Command::kSweep:
      return {kSweepUsage,
              std::string(kSweep) + "\n" + OutputColumns(false),
              std::string(kRowFormatOption) + std::string(output) +
                  std::string(kJobsOption) + std::string(formulas) +
                  std::string(exact) + marksAndUnits +
                  "  --yes                run a sweep of more than 10000000 "
                  "rows\n" +
                  std::string(kSweepPlot) +
                  std::string(FigureOf(kDefaultSweepFigure).column) +
                  std::string(kSweepPlotY) + std::string(kSweepShard),
              true,
              std::string(kSweepStatuses),
              false};
    case Command::kMatch:
      return {kMatchUsage, std::string(kMatch) + std::string(kMatchRange),
              std::string(kMatchOptions) +
                  Wrapped("FIGURE is one of the output columns " +
                              formats::FigureColumnList(
                                  formats::FigureChoice::kMatchable) +
                              ", or a mark not between two speeds: " +
                              std::string(values::kMarkForms),
                          23) +
                  std::string(output) + std::string(exact) +
                  std::string(kUnitsOption),
              true, std::string(kMatchStatuses)};
    case Command::kTrace:
      return {kTraceUsage, std::string(kTrace),
              std::string(kTraceOptions) + std::string(output) +
                  std::string(exact) + marksAndUnits,
              true, std::string(kTraceStatuses) + std::string(kUsageStatus)};
    case Command::kPlot:
    case Command::kServe:
    case Command::kHelp:
    case Command::kVersion:
      break;
  }
  return {kPlotUsage, std::string(kPlot),
          std::string(kPlotOptions) + marksAndUnits, true,
          std::string(kPlotStatuses)};
}

}  // namespace

std::string HelpText(Command command) {
  if (command == Command::kHelp || command == Command::kVersion) {
    return std::string(kOverview) + "\n" + std::string(kExitStatuses);
  }
  // The server reads no vehicle and writes no file of its own.
  if (command == Command::kServe) return std::string(kServe);
  return LaidOut(HelpOf(command));
}

std::string VersionText() { return "quorvel " QUORVEL_VERSION "\n"; }

}  // namespace quorvel::commands
