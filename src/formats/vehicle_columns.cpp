#include "formats/vehicle_columns.h"

#include <algorithm>
#include <array>

#include "model/command_line_parameters.h"
#include "values/nearest_name.h"
#include "values/parameter_text.h"
#include "values/vehicle_options.h"

namespace quorvel::formats {
namespace {

// Common names of a value, as spreadsheets and spec sheets head its column.
// A name here may carry a unit like an option's name ("Power (kW)").
struct ColumnAlias {
  std::string_view name;
  ParameterId id;
};
constexpr ColumnAlias kColumnAliases[] = {
    {"hp", ParameterId::kHorsepower},
    {"bhp", ParameterId::kHorsepower},
    {"power", ParameterId::kHorsepower},
    {"cd", ParameterId::kDragCoefficient},
    {"mass", ParameterId::kWeight},
    {"hp sae net", ParameterId::kHorsepower},
};

// A car's spec sheet's values by name, as the road tests and spec sheets head
// them; a length is in inches and a weight in lb unless a unit follows.
enum class SheetUnits { kLength, kWeight, kNone };
struct SheetName {
  std::string_view name;
  values::SpecSheetValue value;
  SheetUnits units;
};
constexpr SheetName kSheetNames[] = {
    {"width", values::SpecSheetValue::kWidth, SheetUnits::kLength},
    {"height", values::SpecSheetValue::kHeight, SheetUnits::kLength},
    {"curb weight", values::SpecSheetValue::kCurbWeight, SheetUnits::kWeight},
    {"curb", values::SpecSheetValue::kCurbWeight, SheetUnits::kWeight},
    {"load", values::SpecSheetValue::kLoad, SheetUnits::kWeight},
    {"gears", values::SpecSheetValue::kGears, SheetUnits::kNone},
};
// A car's spec-sheet columns as the program names them, a length in inches
// and a weight in lb (SpecSheetColumnName), and as messages list them, in
// each unit.
constexpr std::string_view kSheetColumns[] = {
    "width_in", "height_in", "curb_lb", "load_lb", "gears",
};
constexpr std::string_view kSheetColumnsInEachUnit[] = {
    "width_in", "width_mm", "height_in", "height_mm", "curb_lb",
    "curb_kg",  "load_lb",  "load_kg",   "gears",
};

// The gearbox column's other names: the road tests' and spec sheets'.
constexpr std::string_view kGearboxAliases[] = {"trans", "transmission"};

constexpr std::string_view kNameColumn = "name";
// Read, not written: the output gives the shift time and counts it set.
constexpr std::string_view kGearboxColumn = "gearbox";
// Read, and copied to the output as it is, so that a row names its law.
constexpr std::string_view kLawColumn = "law";

// `name` without case, spaces, '_' and '-': "Drag_Coefficient" and "drag
// coefficient" are both "dragcoefficient".
std::string Folded(std::string_view name) {
  std::string folded;
  for (const char c : name) {
    if (c == ' ' || c == '_' || c == '-') continue;
    folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a')
                                          : c);
  }
  return folded;
}

// The units a parameter's column may be named with besides the program's:
// the metric one, and for the power the metric horsepower too.
std::vector<const Unit*> OtherUnits(Quantity quantity) {
  std::vector<const Unit*> units;
  const Unit& metric = UnitOf(quantity, UnitSystem::kMetric);
  if (metric.columnSuffix != UnitOf(quantity).columnSuffix) {
    units.push_back(&metric);
  }
  if (quantity == Quantity::kPower) units.push_back(&kMetricHorsepower);
  return units;
}

// A name the program writes, and what it reads as.
struct WrittenName {
  std::string name;
  VehicleColumn column;
};

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && values::EditDistance(a, b) == 0;
}

const SheetName* FindSheetName(std::string_view name) {
  const std::string folded = Folded(name);
  for (const SheetName& sheet : kSheetNames) {
    if (Folded(sheet.name) == folded) return &sheet;
  }
  return nullptr;
}

// Empty when `unit` is one a car's spec-sheet value `sheet` is read in;
// otherwise why not.
std::string SheetUnitProblem(const SheetName& sheet, std::string_view unit) {
  switch (sheet.units) {
    case SheetUnits::kLength:
      if (EqualIgnoringCase(unit, "in") || EqualIgnoringCase(unit, "mm")) {
        return {};
      }
      return "a length takes in or mm";
    case SheetUnits::kWeight: {
      const auto written = values::UnitFor(unit, Quantity::kMass);
      return written ? std::string() : written.error();
    }
    case SheetUnits::kNone:
      break;
  }
  return "the gears are a count, without a unit";
}

VehicleColumn SheetColumn(const SheetName& sheet, std::string_view unit) {
  return {VehicleColumn::Kind::kSpecSheet,
          nullptr,
          {},
          sheet.value,
          std::string(unit)};
}

std::vector<WrittenName> MakeWrittenNames() {
  std::vector<WrittenName> names = {
      {std::string(kNameColumn),
       {VehicleColumn::Kind::kName, nullptr, {}, {}, {}}}};
  for (const Parameter& parameter : kCommandLineParameters) {
    names.push_back(
        {std::string(parameter.column),
         {VehicleColumn::Kind::kParameter, &parameter, {}, {}, {}}});
    for (const Unit* unit : OtherUnits(parameter.quantity)) {
      names.push_back({ColumnInUnit(parameter.column, *unit),
                       {VehicleColumn::Kind::kParameter,
                        &parameter,
                        values::Spelt(*unit),
                        {},
                        {}}});
    }
  }
  for (const std::string_view column : kSheetColumnsInEachUnit) {
    const std::size_t split = column.find('_');
    const std::string_view unit =
        split == std::string_view::npos ? "" : column.substr(split + 1);
    const SheetName* sheet = FindSheetName(column.substr(0, split));
    names.push_back(
        {std::string(column),
         SheetColumn(*sheet, unit == "in" || unit == "lb" ? std::string_view()
                                                          : unit)});
  }
  names.push_back({std::string(kGearboxColumn),
                   {VehicleColumn::Kind::kGearbox, nullptr, {}, {}, {}}});
  return names;
}

const std::vector<WrittenName>& WrittenNames() {
  static const std::vector<WrittenName> names = MakeWrittenNames();
  return names;
}

// A name that may carry a unit: an option's or a common one.
struct NamedValue {
  std::string shown;  // as messages write it: "frontal area", "hp"
  std::string folded;
  const Parameter* parameter;
};

std::vector<NamedValue> MakeNamedValues() {
  std::vector<NamedValue> names;
  for (const values::VehicleOption& option : values::kVehicleOptions) {
    std::string shown(option.name);
    std::ranges::replace(shown, '-', ' ');
    names.push_back({shown, Folded(option.name), &ParameterOf(option.id)});
  }
  for (const ColumnAlias& alias : kColumnAliases) {
    names.push_back(
        {std::string(alias.name), Folded(alias.name), &ParameterOf(alias.id)});
  }
  return names;
}

const std::vector<NamedValue>& NamedValues() {
  static const std::vector<NamedValue> names = MakeNamedValues();
  return names;
}

const NamedValue* FindNamedValue(std::string_view name) {
  const std::string folded = Folded(name);
  const auto& names = NamedValues();
  const auto found = std::ranges::find(names, folded, &NamedValue::folded);
  return found == names.end() ? nullptr : &*found;
}

std::string_view Trimmed(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  return text;
}

// A column's name taken apart: the value's name and the unit written in
// parentheses or brackets after it, or after a space, '_' or '-'.
struct NameAndUnit {
  std::string_view name;
  std::string_view unit;
};

// The unit in parentheses or brackets that ends `column`; empty when it
// ends with none.
std::optional<NameAndUnit> BracketedUnit(std::string_view column) {
  for (const auto& [open, close] : {std::pair{'(', ')'}, std::pair{'[', ']'}}) {
    if (!column.ends_with(close)) continue;
    const std::size_t start = column.rfind(open);
    if (start == std::string_view::npos) continue;
    return NameAndUnit{
        Trimmed(column.substr(0, start)),
        Trimmed(column.substr(start + 1, column.size() - start - 2))};
  }
  return std::nullopt;
}

// The ways `column` splits into a name and a known unit after it ("weight
// kg", "frontal area sq ft"), the longest name first.
std::vector<NameAndUnit> TrailingUnits(std::string_view column) {
  std::vector<NameAndUnit> splits;
  for (std::size_t i = column.size(); i-- > 1;) {
    const char c = column[i];
    if (c != ' ' && c != '_' && c != '-') continue;
    const std::string_view unit = column.substr(i + 1);
    if (!unit.empty() && values::KnownUnit(unit)) {
      splits.push_back({column.substr(0, i), unit});
    }
  }
  return splits;
}

// The parameter column of `named` with its cells in `unit`; the program's
// unit is kept as none, as the program's own column names it.
std::expected<VehicleColumn, std::string> InUnit(std::string_view column,
                                                 const NamedValue& named,
                                                 std::string_view unit) {
  VehicleColumn read{
      VehicleColumn::Kind::kParameter, named.parameter, {}, {}, {}};
  if (unit.empty()) return read;
  auto written = values::UnitFor(unit, named.parameter->quantity);
  if (!written) {
    return std::unexpected("column " + values::Quoted(column) + ": " +
                           written.error());
  }
  if (written->unit != &UnitOf(named.parameter->quantity)) read.unit = *written;
  return read;
}

// A car's spec-sheet column `column` names when its name is one of
// kSheetNames with no unit or with one after it in `unit`; an error for a
// unit the value is not read in.
std::expected<VehicleColumn, std::string> SheetColumnInUnit(
    std::string_view column, const SheetName& sheet, std::string_view unit) {
  if (unit.empty()) return SheetColumn(sheet, unit);
  if (std::string problem = SheetUnitProblem(sheet, unit); !problem.empty()) {
    return std::unexpected("column " + values::Quoted(column) + ": " + problem);
  }
  return SheetColumn(sheet, unit);
}

// A spec-sheet name with a unit after a space, '_' or '-' ("curb_lb",
// "width mm"), the longest name first; empty for none.
std::optional<VehicleColumn> SheetNameWithUnit(std::string_view column) {
  for (std::size_t i = column.size(); i-- > 1;) {
    const char c = column[i];
    if (c != ' ' && c != '_' && c != '-') continue;
    const SheetName* sheet = FindSheetName(column.substr(0, i));
    const std::string_view unit = column.substr(i + 1);
    if (sheet != nullptr && !unit.empty() &&
        SheetUnitProblem(*sheet, unit).empty()) {
      return SheetColumn(*sheet, unit);
    }
  }
  return std::nullopt;
}

}  // namespace

std::expected<std::optional<VehicleColumn>, std::string> ReadVehicleColumn(
    std::string_view column) {
  if (const auto bracketed = BracketedUnit(column)) {
    if (const SheetName* sheet = FindSheetName(bracketed->name)) {
      return SheetColumnInUnit(column, *sheet, bracketed->unit);
    }
    const NamedValue* named = FindNamedValue(bracketed->name);
    if (named == nullptr) return std::nullopt;
    return InUnit(column, *named, bracketed->unit);
  }
  const std::string folded = Folded(column);
  for (const WrittenName& written : WrittenNames()) {
    if (Folded(written.name) == folded) return written.column;
  }
  if (folded == kLawColumn) {
    return VehicleColumn{VehicleColumn::Kind::kLaw, nullptr, {}, {}, {}};
  }
  for (const std::string_view alias : kGearboxAliases) {
    if (Folded(alias) == folded) {
      return VehicleColumn{VehicleColumn::Kind::kGearbox, nullptr, {}, {}, {}};
    }
  }
  if (const SheetName* sheet = FindSheetName(column)) {
    return SheetColumn(*sheet, {});
  }
  if (const NamedValue* named = FindNamedValue(column)) {
    return InUnit(column, *named, {});
  }
  if (auto sheet = SheetNameWithUnit(column)) return *sheet;
  for (const NameAndUnit& split : TrailingUnits(column)) {
    if (const NamedValue* named = FindNamedValue(split.name)) {
      return InUnit(column, *named, split.unit);
    }
  }
  return std::nullopt;
}

const std::vector<std::string_view>& WrittenColumnNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> all;
    for (const WrittenName& written : WrittenNames()) {
      all.push_back(written.name);
    }
    return all;
  }();
  return names;
}

std::vector<std::string> SlippedColumnNames(std::string_view column) {
  std::vector<std::string> slipped;
  for (const std::string_view name :
       values::NearestNames(column, WrittenColumnNames())) {
    slipped.emplace_back(name);
  }
  if (!slipped.empty()) return slipped;
  // With a unit of a value after it, a name means a value: a slip of its
  // name is an error then.
  std::vector<NameAndUnit> splits = TrailingUnits(column);
  if (const auto bracketed = BracketedUnit(column)) splits = {*bracketed};
  for (const NameAndUnit& split : splits) {
    const auto unit = values::KnownUnit(split.unit);
    if (!unit) continue;
    std::vector<std::string_view> folded;
    for (const NamedValue& named : NamedValues()) {
      if (named.parameter->quantity == unit->unit->quantity) {
        folded.push_back(named.folded);
      }
    }
    for (const std::string_view name :
         values::NearestNames(Folded(split.name), folded)) {
      slipped.push_back(
          std::ranges::find(NamedValues(), name, &NamedValue::folded)->shown);
    }
    if (!slipped.empty()) return slipped;
  }
  return slipped;
}

std::string NoVehicleColumnMessage(const std::vector<std::string>& columns) {
  std::string message = "no column names a vehicle value (found: ";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) message += ", ";
    message += values::Quoted(columns[i]);
  }
  message += "; accepted: ";
  for (const std::string_view name : WrittenColumnNames()) {
    if (name != WrittenColumnNames().front()) message += ", ";
    message += name;
  }
  message += ", or a value's name (";
  bool listed = false;
  for (const NamedValue& named : NamedValues()) {
    // "horsepower" is listed above.
    if (std::ranges::any_of(WrittenNames(), [&named](const WrittenName& w) {
          return Folded(w.name) == named.folded;
        })) {
      continue;
    }
    if (listed) message += ", ";
    message += named.shown;
    listed = true;
  }
  message += ") with its unit after it or in parentheses as in 'Weight (kg)')";
  // The accepted name nearest a column found, when it is near enough to
  // have been meant: less than half its letters changed.
  const NamedValue* nearest = nullptr;
  std::string_view meant;
  int distance = 0;
  for (const std::string& column : columns) {
    const auto bracketed = BracketedUnit(column);
    const std::string folded =
        Folded(bracketed ? bracketed->name : std::string_view(column));
    if (folded.empty() || folded == kNameColumn) continue;
    for (const NamedValue& named : NamedValues()) {
      const int edits = values::EditDistance(folded, named.folded);
      if (2 * edits < static_cast<int>(named.folded.size()) &&
          (nearest == nullptr || edits < distance)) {
        nearest = &named;
        meant = column;
        distance = edits;
      }
    }
  }
  if (nearest != nullptr) {
    message += "; nearest: " + values::Quoted(nearest->shown) + " for " +
               values::Quoted(meant);
  }
  return message;
}

std::string_view SpecSheetColumnName(values::SpecSheetValue value) {
  return kSheetColumns[static_cast<std::size_t>(value)];
}

}  // namespace quorvel::formats
