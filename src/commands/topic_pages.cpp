/*
 * Builds each help topic page from the program's own tables of units, speed marks, gearbox kinds,
 * options, subcommands and exit statuses, with prose wrapped by Wrapped. FindTopic looks a name up
 * in kTopics. TopicText indexes kTopics by the enum value, writes the title line and a blank line,
 * and then appends the page built for that topic.
 */
#include "commands/topic_pages.h"

#include <algorithm>

#include "commands/command_line.h"
#include "commands/help_text.h"
#include "commands/text_wrap.h"
#include "formats/row_format.h"
#include "model/gearbox.h"
#include "model/speed_marks.h"
#include "model/units.h"
#include "values/mark_text.h"
#include "values/option_table.h"
#include "values/parameter_text.h"
#include "values/unit_text.h"

namespace quorvel::commands {
namespace {

// The spellings of `unit` the readers take, joined by ", ".
std::string Spellings(const Unit& unit) {
  // The result is empty for a unit with no spellings.
  std::string text;
  for (std::string_view spelling : values::SpellingsOf(unit)) {
    if (!text.empty()) text += ", ";
    text += spelling;
  }
  return text;
}

// "1 hp = 0.74569987158227022 kW", the exact size as the table holds it.
std::string Size(const Unit& program, const Unit& other) {
  // The ratio is printed from the table's strings as held, so no float rounding enters. A
  // denominator other than "1" is added as " / D", for example "1 a = N / D b".
  std::string size = "1 " + std::string(program.symbol) + " = " +
                     std::string(other.perProgramNumerator);
  if (other.perProgramDenominator != "1") {
    size += " / " + std::string(other.perProgramDenominator);
  }
  return size + " " + std::string(other.symbol);
}

std::string UnitsPage() {
  std::string text =
      Wrapped(
          "The program computes in the first unit of each quantity and writes "
          "it unless --units metric is given; a value may be given in any unit "
          "of its quantity, after its number in one argument or cell (1540kg, "
          "'1540 kg'), and is converted exactly and rounded once to the "
          "program's single precision. A list or range of sweep takes one "
          "unit, at its end (1000:2000:100kg). The drag coefficient and the "
          "shift counts take none.",
          0) +
      "\n";
  // Entries with an empty symbol, and the shift counts, are skipped. Each remaining kUnits entry
  // gives one line.
  for (const Unit& program : kUnits) {
    if (program.symbol.empty() || program.quantity == Quantity::kShiftCount) {
      continue;
    }
    const Unit& metric = UnitOf(program.quantity, UnitSystem::kMetric);
    std::string line =
        std::string(program.quantityName) + ": " + std::string(program.symbol);
    // When HasProgramSize(metric) holds, the metric unit's name, size and spellings are all left
    // out of the line.
    if (!HasProgramSize(metric)) {
      line += "; metric " + std::string(metric.symbol) + ", " +
              Size(program, metric);
    }
    std::string spellings = Spellings(program);
    if (!HasProgramSize(metric)) spellings += ", " + Spellings(metric);
    // Power also lists metric horsepower, with its size against the program unit and its
    // spellings.
    if (program.quantity == Quantity::kPower) {
      line += "; also PS, " + Size(program, kMetricHorsepower);
      spellings += ", " + Spellings(kMetricHorsepower);
    }
    // The choice rests only on the program unit's own spellings. A unit with none is called
    // output-only even if metric spellings were gathered above.
    if (!values::SpellingsOf(program).empty()) {
      line += " (read as " + spellings + ")";
    } else {
      line += " (an output unit only)";
    }
    // Wrapping at indent 4 and dropping those first four blanks, behind a two-blank prefix, gives
    // a hanging indent: the first line at column 2 and the continuation lines at column 4.
    text += "  " + Wrapped(line, 4).substr(4);
  }
  return text + "\n" +
         Wrapped(
             "Spellings are read in any case but the one-letter units s, m "
             "and N. Under --units metric every figure is its float times the "
             "unit's size, rounded to the same decimals as in the program's "
             "units, and every input the shortest text of its unit that reads "
             "back as its float; output columns are renamed for the unit "
             "(weight_kg, power_kw, quarter_mile_speed_kmh). The times to 60, "
             "80 and 100 mph stay the model's figures, labelled with their "
             "speed in mph (\"Zero to sixty mph time in seconds:\", "
             "zero_to_sixty_mph_s, sixty_to_eighty_mph_s), and the "
             "mark 0-100kmh is added beside them; match takes the metric "
             "columns as targets (quarter_mile_speed_kmh=137) and solves "
             "power_kw or weight_kg.",
             0) +
         "\n" +
         Wrapped(
             "The default air density, 0.002 slug/ft3 (1.0307577 kg/m3, "
             "printed 1.031), is the model's calibrated value, not a "
             "measurement of the air: it is thinner than sea-level air (about "
             "0.00238 slug/ft3, 1.225 kg/m3).",
             0);
}

std::string MarksPage() {
  std::string standard;
  // For marks of 60 and 100 mph, the list reads "0-60 mph, 0-100 mph".
  for (const StandardSpeedMark& mark : kSpeedMarks) {
    if (!standard.empty()) standard += ", ";
    standard += "0-" + std::to_string(mark.mph) + " mph";
  }
  // The pointer is dereferenced below without a check, so the option table must hold --marks for
  // estimate.
  const values::Option* marks =
      values::FindOption(values::OptionId::kMarks, Command::kEstimate);
  return Wrapped("Every run reports the standard marks (" + standard +
                     "). A mark is written " + std::string(values::kMarkForms) +
                     ".",
                 0) +
         "\n" + Wrapped("--marks LIST: " + std::string(marks->help) + ".", 0) +
         "\n" +
         Wrapped(
             "Under --units metric the mark 0-100kmh is added unless --marks "
             "is given, and the marks' speed columns are named in km/h "
             "(speed_at_660_ft_kmh). match takes a mark, or one of its "
             "columns, as a --target (0-100kmh=5.9, eighth=8.1); a time "
             "between two speeds is no target.",
             0);
}

// A car's spec sheet's forms --gearbox takes, from the kinds' codes.
std::string SpecSheetForms() {
  std::string codes;
  std::string spelled;
  // Kinds without a code are left out of both lists. A kind coded C and named K adds "8C K, " to
  // one list and "8-speed K, " to the other.
  for (const GearboxKind& kind : kGearboxes) {
    if (kind.code.empty()) continue;
    codes += '8';
    codes += kind.code;
    codes += ' ';
    codes += kind.name;
    codes += ", ";
    spelled += "8-speed ";
    spelled += kind.name;
    spelled += ", ";
  }
  // Both lists end in ", ", so each runs straight into the literal that follows it.
  return "--gearbox also takes a gearbox as spec sheets write it, the number "
         "of gears with the kind: " +
         codes + "the code in any case; spelled out, " + spelled +
         "and 1 for single-speed. Its gears set the available shifts to gears "
         "- 1, as --gears N does, and the quarter-mile shifts are counted "
         "(auto) unless given; a different --gears, or --available-shifts "
         "with it, is refused. The column gearbox takes the kinds alone.";
}

std::string GearboxesPage() {
  std::string kinds;
  for (const GearboxKind& kind : kGearboxes) {
    std::string line = "  " + std::string(kind.name);
    // The name is padded to 18 columns with at least one blank. A six-letter name gives 2 + 6 = 8
    // columns, padded to 18, so every description starts in the same column. A name of 16 or more
    // letters gets a single blank.
    line.resize(std::max<std::size_t>(line.size() + 1, 18), ' ');
    // Single-speed has no shift time to show, so fixed text replaces it.
    line += kind.id == Gearbox::kSingleSpeed
                ? std::string("no shift (electric, continuously variable)")
                : values::ValueText(kind.shiftTime) + " s a shift";
    kinds += line + "\n";
  }
  // The kinds' lines are appended unwrapped because each already ends with LF.
  return Wrapped(
             "--gearbox KIND (estimate, match, trace, plot) and the column "
             "gearbox of batch files give the shift time of a kind of "
             "gearbox, unless --shift-time (or the column shift_time_s) is "
             "given:",
             0) +
         kinds + "\n" + Wrapped(SpecSheetForms(), 0) + "\n" +
         Wrapped(
             "--quarter-mile-shifts auto (or a cell auto) counts the shifts "
             "made before the trap speed: the gears' top speeds grow "
             "geometrically from the top speed / " +
                 values::ValueText(static_cast<float>(kGearSpread)) +
                 " in first gear to the top speed in the last, and the car "
                 "shifts out of each gear that tops out below its trap speed. "
                 "single-speed sets both shift counts to 0 unless they are "
                 "given, and refuses them given non-zero. sweep takes no "
                 "gearbox: give its shift time with --shift-time.",
             0);
}

// Each subcommand's --format, as its help gives it.
std::string FormatsPage() {
  std::string text = Wrapped(
      "Each subcommand writes one of these, chosen with --format (plot "
      "writes SVG alone, serve answers requests):",
      0);
  // Every option entry with the kFormat id gives one line, listing the subcommands it applies to
  // with its own help.
  for (const values::Option& option : values::kOptions) {
    if (option.id != values::OptionId::kFormat) continue;
    std::string names;
    for (Command command : values::kSubcommands) {
      // Names follow kSubcommands' order.
      if (!option.commands.Has(command)) continue;
      if (!names.empty()) names += ", ";
      names += CommandName(command);
    }
    // Indent 4 with the first two blanks cut gives a first line at column 2 and wrapped lines at
    // column 4.
    text += Wrapped(names + ": " + std::string(option.help), 4).substr(2);
  }
  return text + "\n" +
         Wrapped(
             "CSV is RFC 4180 with a header row, LF line ends; JSON is one "
             "object (estimate, match) or JSON Lines, one object a row. A "
             "figure not reached is an empty cell, null in JSON. Output "
             "columns: " +
                 formats::FigureColumnList(formats::FigureChoice::kAll) +
                 ", after the inputs; 'quorvel help batch' lists every column "
                 "and what input files may hold.",
             0);
}

std::string ExitStatusesPage() {
  // The kHelp statuses stand for the program as a whole. Each subcommand then follows after a
  // blank line, under its name and a colon.
  std::string text = "quorvel as a whole:\n";
  text += ExitStatusLines(Command::kHelp);
  for (Command command : values::kSubcommands) {
    text += '\n';
    text += CommandName(command);
    text += ":\n";
    text += ExitStatusLines(command);
  }
  return text;
}

}  // namespace

const TopicPage* FindTopic(std::string_view name) {
  // The match is exact and case-sensitive, so "unit" or "Units" finds nothing.
  const auto found = std::ranges::find(kTopics, name, &TopicPage::name);
  return found == std::end(kTopics) ? nullptr : &*found;
}

std::string TopicText(Topic topic) {
  // Indexing by the enum value is valid because the header's static_assert ties each kTopics
  // position to its topic.
  const TopicPage& page = kTopics[static_cast<std::size_t>(topic)];
  std::string title = "quorvel " + std::string(page.name) + ": " +
                      std::string(page.summary) + "\n\n";
  switch (topic) {
    case Topic::kUnits:
      return title + UnitsPage();
    case Topic::kMarks:
      return title + MarksPage();
    case Topic::kGearboxes:
      return title + GearboxesPage();
    case Topic::kFormats:
      return title + FormatsPage();
    case Topic::kExitStatuses:
      return title + ExitStatusesPage();
  }
  // Reached only for a value outside the listed enumerators, and then it gives the title alone.
  return title;
}

}  // namespace quorvel::commands
