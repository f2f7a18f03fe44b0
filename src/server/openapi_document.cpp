/*
 * Builds the OpenAPI 3.1 description of the /api/v1/ endpoints as one JSON text. Small helpers
 * (Ref, Type, Types, ArrayOf, Closed) make schema fragments. The schema builders derive each
 * answer's schema from the program's own tables of error codes, parameters and figures. Schemas
 * gathers these under components and adds each subcommand's request schema from RequestSchema.
 * Paths ties each endpoint to its body and answers, with error answers and headers added.
 * OpenApiDocument assembles both once and keeps the text; ordered_json keeps keys in insertion
 * order.
 */
#include "server/openapi_document.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "formats/figure_words.h"
#include "formats/unit_columns.h"
#include "model/command_line_parameters.h"
#include "model/figures.h"
#include "model/match.h"
#include "server/api.h"
#include "server/api_error.h"
#include "server/estimate_answer.h"
#include "server/openapi_members.h"
#include "values/law_text.h"
#include "values/vehicle_options.h"
#include "version.h"

namespace quorvel::server {
namespace {

using Json = nlohmann::ordered_json;
using commands::Command;

// A reference into components/schemas: Ref("Units") gives "#/components/schemas/Units", so the
// name must be a key that Schemas adds.
Json Ref(std::string_view name) {
  return Json{{"$ref", "#/components/schemas/" + std::string(name)}};
}

Json Type(std::string_view type) { return Json{{"type", type}}; }

// A "type" list lets a member take any of several types, such as a string or null.
Json Types(std::initializer_list<std::string_view> types) {
  Json list = Json::array();
  for (std::string_view type : types) list.push_back(type);
  return Json{{"type", list}};
}

Json ArrayOf(Json items) {
  return Json{{"type", "array"}, {"items", std::move(items)}};
}

// An object of exactly `properties`, each of them required.
Json Closed(Json properties) {
  // Every key present now becomes required, in insertion order. Keys added to schema["properties"]
  // after this call are not in "required", so they are optional, and additionalProperties false
  // still refuses any other member.
  Json required = Json::array();
  for (const auto& item : properties.items()) required.push_back(item.key());
  return Json{{"type", "object"},
              {"required", required},
              {"properties", std::move(properties)},
              {"additionalProperties", false}};
}

Json ErrorSchema() {
  Json codes = Json::array();
  // The codes are taken as the integers 0 through kWriteFailed, each named by ErrorCodeName, so
  // the enum comes from the same table the error answers use.
  for (int code = 0; code <= static_cast<int>(ErrorCode::kWriteFailed);
       ++code) {
    codes.push_back(ErrorCodeName(static_cast<ErrorCode>(code)));
  }
  // An error answer is {"error": {...}} with message, member and code all required; member may be
  // null.
  return Closed(
      Json{{"error", Closed(Json{{"message", Type("string")},
                                 {"member", Types({"string", "null"})},
                                 {"code", Json{{"enum", codes}}}})}});
}

Json FigureValueSchema() {
  Json schema = Closed(Json{{"value", Types({"number", "null"})},
                            {"text", Types({"string", "null"})},
                            {"unit", Type("string")}});
  // A figure has a label; a mark's is the mark as given.
  schema["properties"]["label"] = Type("string");
  // Under the road law with intervals, a figure with a band has its edges,
  // null where the figure is.
  const Json edge{
      {"anyOf",
       Json::array({Type("null"), Closed(Json{{"value", Type("number")},
                                              {"text", Type("string")}})})}};
  // Added after Closed, so like label these are optional members that the schema still admits.
  schema["properties"]["low"] = edge;
  schema["properties"]["high"] = edge;
  return schema;
}

Json VehicleSchema() {
  Json properties = Json::object();
  // Only the first kInputCount command line parameters are vehicle members; each maps to the
  // shared VehicleValue schema.
  for (std::size_t i = 0; i < kInputCount; ++i) {
    properties[std::string(values::OptionName(kCommandLineParameters[i].id))] =
        Ref("VehicleValue");
  }
  return Closed(properties);
}

// The figures by their columns in `units`.
Json FiguresSchema(UnitSystem units) {
  // A figure's column name depends on the system of units, so each system gets its own schema;
  // EstimatePartsProperties accepts either through anyOf.
  Json properties = Json::object();
  for (const Figure& figure : kFigures) {
    properties[std::string(formats::FigureColumn(figure, units))] =
        Ref("FigureValue");
  }
  return Closed(properties);
}

// The parts estimate's, trace's and match's answers share
// (AppendEstimateParts), then the notes and the exit status.
Json EstimatePartsProperties() {
  // Returned unclosed so each answer can add its own members before Closed. Marks is an open
  // object, keyed by any mark, of FigureValue, and exitStatus is bounded 0 to 3.
  return Json{{"units", Ref("Units")},
              {"law", Json{{"enum", Json::array({values::kClassicLawName,
                                                 values::kRoadLawName})}}},
              {"vehicle", Ref("Vehicle")},
              {"hasSolution", Type("boolean")},
              {"figures", Json{{"anyOf", Json::array({Ref("FiguresImperial"),
                                                      Ref("FiguresMetric")})}}},
              {"marks", Json{{"type", "object"},
                             {"additionalProperties", Ref("FigureValue")}}},
              {"notes", ArrayOf(Type("string"))},
              {"exitStatus",
               Json{{"type", "integer"}, {"minimum", 0}, {"maximum", 3}}}};
}

Json EstimateAnswerSchema() {
  // Closed before points is added, so points is optional here. When present it is null or a set of
  // rows; each row is exactly three numbers under three column names, with at most kMostPoints
  // rows.
  Json schema = Closed(EstimatePartsProperties());
  Json point = ArrayOf(Type("number"));
  point["minItems"] = 3;
  point["maxItems"] = 3;
  Json columns = ArrayOf(Type("string"));
  columns["minItems"] = 3;
  columns["maxItems"] = 3;
  Json rows = ArrayOf(point);
  rows["maxItems"] = kMostPoints;
  schema["properties"]["points"] =
      Json{{"anyOf",
            Json::array({Type("null"),
                         Closed(Json{{"columns", columns}, {"rows", rows}})})}};
  return schema;
}

Json ColumnSchema() {
  return Closed(
      Json{{"name", Type("string")}, {"unit", Types({"string", "null"})}});
}

// Each trace row is four numbers and then a string or null. minItems 5 requires all five, and
// items false refuses any item past the prefix. Points is set before Closed, so unlike in
// EstimateAnswer it is required.
Json TraceAnswerSchema() {
  Json properties = EstimatePartsProperties();
  Json row{{"type", "array"},
           {"prefixItems",
            Json::array({Type("number"), Type("number"), Type("number"),
                         Type("number"), Types({"string", "null"})})},
           {"minItems", 5},
           {"items", false}};
  properties["points"] = Json{
      {"anyOf", Json::array({Type("null"),
                             Closed(Json{{"columns", ArrayOf(Ref("Column"))},
                                         {"rows", ArrayOf(row)}})})}};
  return Closed(properties);
}

// solved holds one or two entries, each with a status from the three MatchStatus names. update
// merges the shared parts after solved and summary, so those two come first in key order.
Json MatchAnswerSchema() {
  Json statuses = Json::array();
  for (MatchStatus status :
       {MatchStatus::kExact, MatchStatus::kBetween, MatchStatus::kOutOfReach}) {
    statuses.push_back(MatchStatusName(status));
  }
  Json solved = Closed(Json{{"member", Type("string")},
                            {"column", Type("string")},
                            {"unit", Type("string")},
                            {"target", Closed(Json{{"column", Type("string")},
                                                   {"value", Type("string")}})},
                            {"low", Type("number")},
                            {"high", Type("number")},
                            {"value", Type("number")},
                            {"status", Json{{"enum", statuses}}}});
  Json solvedList = ArrayOf(solved);
  solvedList["minItems"] = 1;
  solvedList["maxItems"] = 2;
  Json properties{{"solved", solvedList}, {"summary", Type("string")}};
  properties.update(EstimatePartsProperties());
  return Closed(properties);
}

Json RowsAnswerSchema() {
  // A row is an open object of scalars keyed by column. Notes and exitStatus are copied from the
  // shared parts so they stay identical to estimate's.
  Json row{
      {"type", "object"},
      {"additionalProperties", Types({"number", "string", "boolean", "null"})}};
  Json parts = EstimatePartsProperties();
  return Closed(Json{{"units", Ref("Units")},
                     {"columns", ArrayOf(Ref("Column"))},
                     {"rows", ArrayOf(row)},
                     {"notes", parts["notes"]},
                     {"exitStatus", parts["exitStatus"]}});
}

Json CountAnswerSchema() {
  // Both counts are non-negative integers, and both are required by Closed.
  const Json count{{"type", "integer"}, {"minimum", 0}};
  Json parts = EstimatePartsProperties();
  return Closed(
      Json{{"units", Ref("Units")},
           {"count", Closed(Json{{"combinations", count}, {"fitting", count}})},
           {"notes", parts["notes"]},
           {"exitStatus", parts["exitStatus"]}});
}

Json CatalogSchema() {
  const Json text = Type("string");
  // Limits, ranges and units are given as strings rather than numbers; only default may be null.
  Json parameter = Closed(Json{{"option", text},
                               {"column", text},
                               {"label", text},
                               {"help", text},
                               {"unit", text},
                               {"inputUnit", text},
                               {"perProgramUnit", text},
                               {"integer", Type("boolean")},
                               {"default", Types({"string", "null"})},
                               {"lowest", text},
                               {"highest", text},
                               {"modelLowest", text},
                               {"modelHighest", text},
                               {"range", text},
                               {"solvable", Type("boolean")},
                               {"solvedFirst", Type("boolean")}});
  Json figure = Closed(Json{{"column", text},
                            {"label", text},
                            {"unit", text},
                            {"matchable", Type("boolean")},
                            {"byRoadLaw", Type("boolean")}});
  Json gearbox = Closed(Json{{"name", text}, {"shiftTime", text}});
  return Closed(Json{{"units", Ref("Units")},
                     {"parameters", ArrayOf(parameter)},
                     {"figures", ArrayOf(figure)},
                     {"gearboxes", ArrayOf(gearbox)},
                     {"laws", ArrayOf(text)}});
}

Json Schemas() {
  Json schemas{
      {"Error", ErrorSchema()},
      {"Units", Json{{"enum", Json::array({"imperial", "metric"})}}},
      {"FigureValue", FigureValueSchema()},
      {"VehicleValue", Closed(Json{{"value", Type("number")},
                                   {"unit", Type("string")},
                                   {"given", Type("boolean")},
                                   {"outsideModel", Type("boolean")}})},
      {"Vehicle", VehicleSchema()},
      {"FiguresImperial", FiguresSchema(UnitSystem::kImperial)},
      {"FiguresMetric", FiguresSchema(UnitSystem::kMetric)},
      {"Column", ColumnSchema()},
      {"EstimateAnswer", EstimateAnswerSchema()},
      {"TraceAnswer", TraceAnswerSchema()},
      {"MatchAnswer", MatchAnswerSchema()},
      {"RowsAnswer", RowsAnswerSchema()},
      {"CountAnswer", CountAnswerSchema()},
      {"Catalog", CatalogSchema()},
      // The command line's own JSON (one object), for "format":
      // "json".
      {"CommandLineObject",
       Json{{"type", "object"},
            {"additionalProperties",
             Types({"number", "string", "boolean", "null"})}}}};
  // Request schemas are named by capitalising the command name, so "estimate" becomes
  // "EstimateRequest". The subtraction holds only for a lowercase ASCII first letter. JsonBody
  // builds the same name for its $ref, so the two must stay in step.
  for (Command command : {Command::kEstimate, Command::kTrace, Command::kMatch,
                          Command::kSweep, Command::kPlot}) {
    std::string name(commands::CommandName(command));
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    schemas[name + "Request"] = RequestSchema(command);
  }
  return schemas;
}

// The body of a non-JSON media type (text, CSV, NDJSON, SVG) is described only as a string.
Json Text() { return Json{{"schema", Type("string")}}; }

// The headers every answer of a subcommand carries.
Json AnswerHeaders() {
  return Json{
      {"Quorvel-Exit-Status",
       Json{{"description", "the exit status the command line would give"},
            {"schema", Type("integer")}}},
      {"Quorvel-Notes",
       Json{{"description",
             "the lines the command line would write on standard error, "
             "percent-encoded, one a line"},
            {"schema", Type("string")}}}};
}

// Adds 4XX and 5XX answers, both carrying the Error schema, to any responses object, including
// those of the GET paths.
Json Errors(Json responses) {
  const Json error{{"application/json", Json{{"schema", Ref("Error")}}}};
  responses["4XX"] = Json{
      {"description", "refused: the member the message is about, and a code"},
      {"content", error}};
  responses["5XX"] =
      Json{{"description", "the answer could not be made"}, {"content", error}};
  return responses;
}

// A 200 answer of `content` with the subcommand's headers.
Json Answered(std::string_view description, Json content) {
  // Every subcommand's 200 answer carries the exit status and notes headers, with the error
  // answers added.
  return Errors(Json{{"200", Json{{"description", description},
                                  {"headers", AnswerHeaders()},
                                  {"content", std::move(content)}}}});
}

Json JsonBody(Command command) {
  std::string name(commands::CommandName(command));
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  // Points at the request schema Schemas registers for the command; the body is required.
  return Json{{"required", true},
              {"content", Json{{"application/json",
                                Json{{"schema", Ref(name + "Request")}}}}}};
}

// Wraps the alternatives as a media type's schema, so a JSON answer may match any one of them.
Json AnyOf(const std::vector<Json>& schemas) {
  Json list = Json::array();
  for (const Json& schema : schemas) list.push_back(schema);
  return Json{{"schema", Json{{"anyOf", list}}}};
}

Json Post(std::string_view summary, Json body, Json responses) {
  return Json{{"post", Json{{"summary", summary},
                            {"requestBody", std::move(body)},
                            {"responses", std::move(responses)}}}};
}

Json Paths() {
  Json paths;
  // One path per subcommand. Each media type lists the forms an answer may take; "format" switches
  // a JSON answer to the command line's own output.
  paths["/api/v1/estimate"] = Post(
      "one car: the vehicle as read, its figures and marks, the notes and "
      "exit status; \"format\" asks for the command line's bytes",
      JsonBody(Command::kEstimate),
      Answered("the answer, or with \"format\" the command line's output",
               Json{{"application/json",
                     AnyOf({Ref("EstimateAnswer"), Ref("CommandLineObject")})},
                    {"text/plain", Text()},
                    {"text/csv", Text()}}));
  paths["/api/v1/trace"] = Post(
      "one car's run step by step: the vehicle, figures and marks as estimate "
      "gives them and the run's rows; \"format\" asks for the command line's "
      "bytes",
      JsonBody(Command::kTrace),
      Answered("the answer, or with \"format\" the command line's output",
               Json{{"application/json", Json{{"schema", Ref("TraceAnswer")}}},
                    {"text/plain", Text()},
                    {"text/csv", Text()},
                    {"application/x-ndjson", Text()}}));
  paths["/api/v1/match"] = Post(
      "the values that give a time slip's figures, and the calibrated car",
      JsonBody(Command::kMatch),
      Answered("the answer, or with \"format\" the command line's output",
               Json{{"application/json",
                     AnyOf({Ref("MatchAnswer"), Ref("CommandLineObject")})},
                    {"text/plain", Text()},
                    {"text/csv", Text()}}));
  paths["/api/v1/sweep"] = Post(
      "every combination of the values given: the rows as data, or with "
      "\"count\" how many there are; \"plot\": true draws them",
      JsonBody(Command::kSweep),
      Answered("the rows, the count, the chart, or with \"format\" the "
               "command line's output",
               Json{{"application/json",
                     AnyOf({Ref("RowsAnswer"), Ref("CountAnswer"),
                            Ref("CommandLineObject")})},
                    {"text/csv", Text()},
                    {"application/x-ndjson", Text()},
                    {"image/svg+xml", Text()}}));
  // batch's body is a CSV file, so its options cannot be JSON members. They are given as query
  // parameters from QueryParameters instead.
  Json batch = Post(
      "a CSV file of cars, one row out per row in, as data",
      Json{{"required", true}, {"content", Json{{"text/csv", Text()}}}},
      Answered("the rows, or with \"format\" the command line's output",
               Json{{"application/json", Json{{"schema", Ref("RowsAnswer")}}},
                    {"text/csv", Text()},
                    {"application/x-ndjson", Text()}}));
  batch["post"]["parameters"] = QueryParameters(Command::kBatch);
  paths["/api/v1/batch"] = batch;
  Json plot = Post("a chart of one car's run, or of a CSV file's cars",
                   Json{{"required", true},
                        {"content", Json{{"application/json",
                                          Json{{"schema", Ref("PlotRequest")}}},
                                         {"text/csv", Text()}}}},
                   Answered("the chart", Json{{"image/svg+xml", Text()}}));
  // plot takes either a JSON request or a CSV file, so it also describes its options as query
  // parameters.
  plot["post"]["parameters"] = QueryParameters(Command::kPlot);
  paths["/api/v1/plot"] = plot;
  // The catalog is read with GET, and its system of units is chosen by a "units" query parameter
  // drawn from the Units enum.
  paths["/api/v1/parameters"] = Json{
      {"get",
       Json{
           {"summary",
            "the vehicle options, figures and gearboxes, in either system "
            "of units"},
           {"parameters", Json::array({Json{{"name", "units"},
                                            {"in", "query"},
                                            {"schema", Ref("Units")}}})},
           {"responses",
            Errors(Json{
                {"200", Json{{"description", "the catalog"},
                             {"content",
                              Json{{"application/json",
                                    Json{{"schema", Ref("Catalog")}}}}}}}})}}}};
  // The document describes itself only as an object, since its own schema is not given.
  paths["/api/v1/openapi.json"] = Json{
      {"get",
       Json{
           {"summary", "this description"},
           {"responses",
            Errors(Json{
                {"200", Json{{"description", "OpenAPI 3.1"},
                             {"content",
                              Json{{"application/json",
                                    Json{{"schema", Type("object")}}}}}}}})}}}};
  return paths;
}

}  // namespace

const std::string& OpenApiDocument() {
  // A function-local static: C++ runs the initialiser once even when first calls race, and every
  // later call returns the same string.
  static const std::string document = [] {
    Json root{
        {"openapi", "3.1.0"},
        {"info", Json{{"title", "quorvel"},
                      {"version", QUORVEL_VERSION},
                      {"description",
                       "How a car accelerates, estimated from nine figures: "
                       "the subcommands of the command line as a JSON API. A "
                       "member is an option by its exact long name."}}},
        {"paths", Paths()},
        {"components", Json{{"schemas", Schemas()}}}};
    // dump() without an indent gives compact JSON on one line, and a line end is appended.
    return root.dump() + "\n";
  }();
  return document;
}

}  // namespace quorvel::server
