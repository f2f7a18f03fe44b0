#include "server/openapi_members.h"

#include <string>
#include <string_view>
#include <variant>

#include "model/command_line_parameters.h"
#include "model/units.h"
#include "values/option_table.h"
#include "values/parameter_text.h"
#include "values/unit_value.h"
#include "values/vehicle_options.h"

namespace quorvel::server {
namespace {

using Json = nlohmann::ordered_json;
using commands::Command;

// The options a request may not give: the server answers, reads and
// computes itself what they ask for.
constexpr std::string_view kRefused[] = {"help", "output", "jobs", "batch"};

// The options other than the vehicle's whose value is a number as often as
// a text: a JSON number is read from its text as the command line reads it.
constexpr std::string_view kNumbered[] = {"every",       "width", "height",
                                          "curb-weight", "load",  "gears"};

bool Refused(const values::Option& option, Command command) {
  if (option.help.empty()) return true;
  for (std::string_view name : kRefused) {
    if (option.name == name) return true;
  }
  // sweep's chart is the answer: "plot" is a flag there (PlotFlag).
  return command == Command::kSweep && option.name == "plot";
}

// A value a member may hold to leave its option out.
Json LeftOut() { return Json{{"enum", Json::array({nullptr, false})}}; }

// A limit or default of `parameter` as a number of `unit`: a count as it
// is, a float as the shortest text of the unit that reads back as it.
Json NumberIn(const ParameterValue& value, const Unit& unit) {
  if (const float* number = std::get_if<float>(&value)) {
    return std::stod(values::ShortestTextIn(*number, unit));
  }
  return std::get<std::int32_t>(value);
}

std::string SystemUnit(const Unit& unit) {
  return unit.symbol.empty() ? std::string("a plain number")
                             : std::string(unit.symbol);
}

Json VehicleMember(const Parameter& parameter, Command command) {
  const Unit& imperial = UnitOf(parameter.quantity, UnitSystem::kImperial);
  const Unit& metric = UnitOf(parameter.quantity, UnitSystem::kMetric);
  // Built in steps: " " + text is what g++ 12 warns of wrongly
  // (-Wrestrict).
  std::string after;
  if (!imperial.symbol.empty()) {
    after.push_back(' ');
    after += imperial.symbol;
  }
  std::string description =
      std::string(values::FieldLabel(parameter.id)) + ": a number in " +
      SystemUnit(imperial) + " (in " + SystemUnit(metric) +
      " with \"units\": \"metric\"), or a string, which may carry its unit "
      "as on the command line; accepted " +
      values::RangeText(parameter) + after + ", the model's range " +
      values::RangeText(parameter, RangeSet::kModel) + after;
  if (parameter.id == ParameterId::kQuarterMileShifts) {
    description += "; \"auto\" counts them";
  }
  if (command == Command::kSweep) {
    description +=
        "; a sweep also takes a list (\"200,300\") or a range "
        "(\"200:400:50\") as a string, the unit written once at its end";
  }
  Json member{{"description", description}};
  member["anyOf"] =
      Json::array({Json{{"type", parameter.isInteger() ? "integer" : "number"}},
                   Json{{"type", "string"}}, LeftOut()});
  member["x-unit"] =
      Json{{"imperial", imperial.symbol}, {"metric", metric.symbol}};
  return member;
}

// A vehicle option's range and default in `system`, for the branch of the
// request's schema that holds in that system. The frontal area has no
// default: without it, it is computed.
Json VehicleRange(const Parameter& parameter, UnitSystem system) {
  const Unit& unit = UnitOf(parameter.quantity, system);
  Json range{{"minimum", NumberIn(parameter.physicalLowest, unit)},
             {"maximum", NumberIn(parameter.physicalHighest, unit)}};
  if (parameter.id != ParameterId::kFrontalArea) {
    range["default"] = NumberIn(parameter.defaultValue, unit);
  }
  return range;
}

Json OptionMember(const values::Option& option, Command command) {
  Json member{{"description", std::string(option.help)}};
  if (!option.takesArgument()) {
    member["type"] = Json::array({"boolean", "null"});
    return member;
  }
  Json text{{"type", "string"}};
  // The words of a format and a system of units are all they take; those
  // of the marks are examples.
  if (option.id == values::OptionId::kFormat ||
      option.id == values::OptionId::kUnits) {
    Json words = Json::array();
    for (std::string_view word : option.words) words.push_back(word);
    // trace's report is also named "table".
    if (option.id == values::OptionId::kFormat && command == Command::kTrace) {
      words.push_back("table");
    }
    text["enum"] = words;
  }
  Json kinds = Json::array({text});
  if (option.name == "target") {
    // A time slip gives two targets.
    kinds.push_back(Json{{"type", "array"},
                         {"items", Json{{"type", "string"}}},
                         {"minItems", 1},
                         {"maxItems", 2}});
  }
  for (std::string_view name : kNumbered) {
    if (option.name == name) kinds.push_back(Json{{"type", "number"}});
  }
  kinds.push_back(LeftOut());
  member["anyOf"] = kinds;
  return member;
}

}  // namespace

Json RequestSchema(Command command) {
  Json properties = Json::object();
  Json metric = Json::object();
  Json imperial = Json::object();
  for (const values::Option* option : values::OptionsOf(command)) {
    if (Refused(*option, command)) continue;
    properties[std::string(option->name)] = OptionMember(*option, command);
  }
  if (command == Command::kSweep) {
    properties["plot"] = Json{
        {"description",
         "true: the answer is the sweep's chart (image/svg+xml), as --plot "
         "draws it"},
        {"type", Json::array({"boolean", "null"})}};
  }
  if (command == Command::kEstimate) {
    properties["points"] = Json{
        {"description",
         "true, or a count from 2 to 800: the answer adds the run's time, "
         "speed and distance, reduced as the run chart reduces them to at "
         "most that many points (800 for true)"},
        {"anyOf",
         Json::array(
             {Json{{"type", Json::array({"boolean", "null"})}},
              Json{{"type", "integer"}, {"minimum", 2}, {"maximum", 800}}})}};
  }
  if (values::kVehicleCommands.Has(command)) {
    for (const Parameter& parameter : kCommandLineParameters) {
      const std::string name(values::OptionName(parameter.id));
      properties[name] = VehicleMember(parameter, command);
      metric[name] = VehicleRange(parameter, UnitSystem::kMetric);
      imperial[name] = VehicleRange(parameter, UnitSystem::kImperial);
    }
  }
  Json schema{{"type", "object"},
              {"properties", properties},
              {"additionalProperties", false}};
  if (!metric.empty()) {
    // A number's range is that of the request's system of units.
    schema["if"] =
        Json{{"required", Json::array({"units"})},
             {"properties", Json{{"units", Json{{"const", "metric"}}}}}};
    schema["then"] = Json{{"properties", metric}};
    schema["else"] = Json{{"properties", imperial}};
  }
  return schema;
}

Json QueryParameters(Command command) {
  Json parameters = Json::array();
  for (const values::Option* option : values::OptionsOf(command)) {
    if (Refused(*option, command)) continue;
    std::string description(option->help);
    if (!option->takesArgument()) {
      description += " (given bare, as ?" + std::string(option->name) + ")";
    }
    parameters.push_back(Json{{"name", std::string(option->name)},
                              {"in", "query"},
                              {"description", description},
                              {"schema", Json{{"type", "string"}}}});
  }
  return parameters;
}

}  // namespace quorvel::server
