#include "server/api.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "formats/unit_columns.h"
#include "model/command_line_parameters.h"
#include "model/units.h"
#include "values/number_text.h"
#include "values/unit_value.h"
#include "values/vehicle_options.h"

namespace quorvel::server {
namespace {

// In metric, every value the page puts in a field or at a slider's end is
// a text of the metric unit that reads back as the program's own value:
// a slider between the limits stays within them.
TEST(CatalogTest, MetricValuesReadBackAsTheProgramsOwn) {
  const ApiAnswer imperialAnswer = Catalog();
  const ApiAnswer metricAnswer = Catalog("units=metric");
  ASSERT_EQ(metricAnswer.httpStatus, 200) << metricAnswer.body;
  const auto imperial = nlohmann::json::parse(imperialAnswer.body);
  const auto metric = nlohmann::json::parse(metricAnswer.body);
  ASSERT_EQ(metric["parameters"].size(), imperial["parameters"].size());
  for (std::size_t i = 0; i < metric["parameters"].size(); ++i) {
    const auto& given = imperial["parameters"][i];
    const auto& converted = metric["parameters"][i];
    SCOPED_TRACE(given["option"].get<std::string>());
    const Parameter* parameter =
        FindParameterByColumn(given["column"].get<std::string>());
    ASSERT_NE(parameter, nullptr);
    const Unit& unit = UnitOf(parameter->quantity, UnitSystem::kMetric);
    EXPECT_EQ(converted["column"], ColumnInUnit(parameter->column, unit));
    EXPECT_EQ(converted["unit"], unit.symbol);
    EXPECT_EQ(std::stod(converted["perProgramUnit"].get<std::string>()),
              unit.perProgramUnit);
    for (const char* value :
         {"default", "lowest", "highest", "modelLowest", "modelHighest"}) {
      if (given[value].is_null() || parameter->isInteger()) {
        EXPECT_EQ(converted[value], given[value]) << value;
        continue;
      }
      const auto read =
          values::ReadFloatIn(converted[value].get<std::string>(), unit);
      ASSERT_TRUE(read.has_value()) << value;
      EXPECT_EQ(*read, *values::ReadFloat(given[value].get<std::string>()))
          << value;
    }
  }
}

// The page explains each field with its option's help paragraph, the same
// words in either system of units.
TEST(CatalogTest, EachParameterCarriesItsOptionsHelp) {
  for (const char* units : {"imperial", "metric"}) {
    SCOPED_TRACE(units);
    const auto catalog =
        nlohmann::json::parse(Catalog(std::string("units=") + units).body);
    ASSERT_EQ(catalog["parameters"].size(), kCommandLineParameters.size());
    for (const auto& given : catalog["parameters"]) {
      const std::string option = given["option"].get<std::string>();
      SCOPED_TRACE(option);
      const Parameter* parameter = values::FindParameterByOption(option);
      ASSERT_NE(parameter, nullptr);
      ASSERT_TRUE(given["help"].is_string());
      EXPECT_FALSE(given["help"].get<std::string>().empty());
      EXPECT_EQ(given["help"], values::OptionHelp(parameter->id));
    }
  }
}

// The page finds a figure in an answer's header by the catalog's column:
// in either system the catalog's figures are the header's, in its order.
TEST(CatalogTest, FiguresAreNamedAsTheRowsNameThem) {
  for (const char* units : {"imperial", "metric"}) {
    SCOPED_TRACE(units);
    const auto catalog =
        nlohmann::json::parse(Catalog(std::string("units=") + units).body);
    ApiRequest request;
    request.endpoint = "estimate";
    const std::string body =
        std::string(R"({"format":"csv","units":")") + units + "\"}";
    request.body = body;
    const ApiAnswer rows = AnswerPost(request);
    ASSERT_EQ(rows.httpStatus, 200) << rows.body;
    const std::string header = rows.body.substr(0, rows.body.find('\n'));
    std::size_t at = 0;
    for (const auto& figure : catalog["figures"]) {
      const std::string column = figure["column"].get<std::string>();
      const std::size_t found = header.find("," + column + ",", at);
      ASSERT_NE(found, std::string::npos) << column << " in " << header;
      at = found + 1;
    }
  }
  const auto metric = nlohmann::json::parse(Catalog("units=metric").body);
  EXPECT_EQ(metric["figures"][1]["column"], "zero_to_sixty_mph_s");
}

ApiRequest JsonRequest(std::string_view endpoint, std::string_view json) {
  ApiRequest request;
  request.endpoint = endpoint;
  request.body = json;
  return request;
}

ApiAnswer PostJson(std::string_view endpoint, std::string_view json) {
  return AnswerPost(JsonRequest(endpoint, json));
}

std::string ErrorBody(std::string_view message) {
  return "{\"error\":\"" + std::string(message) + "\"}\n";
}

// A member is an option by its exact name: what the command line would
// take as an abbreviation is refused with the names it begins, and a name
// is given once (target twice at most), whatever its values.
TEST(AnswerPostTest, MembersAreExactNamesGivenOnce) {
  const struct {
    std::string_view endpoint;
    std::string_view json;
    std::string_view error;
  } cases[] = {
      {"estimate", R"({"horse": 300})",
       "unknown member 'horse'; did you mean 'horsepower'?"},
      {"estimate", R"({"w": 3000})",
       "unknown member 'w'; did you mean 'width', 'weight', 'windshield-area', "
       "'windshield-angle' or 'wheelspin-time'?"},
      {"estimate", R"({"form": "csv"})",
       "unknown member 'form'; did you mean 'format' or 'formulas'?"},
      {"sweep", R"({"horsepower": "300,400", "fig": "top_speed_mph"})",
       "unknown member 'fig'"},
      {"estimate", R"({"horsepower": null, "wieght": false})",
       "unknown member 'wieght'; did you mean 'weight'?"},
      {"match", R"({"target": "top_speed_mph=150", "marks": "eighth"})",
       "unknown member 'marks'"},
      {"estimate", R"({"weight": [3000, 3100]})",
       "member 'weight' is a list; only target takes more than one value"},
      {"estimate", R"({"formulas": [true, false]})",
       "member 'formulas' is a list; only target takes more than one value"},
      {"match",
       R"({"target": ["top_speed_mph=150", "zero_to_sixty_s=5", "quarter_mile_time_s=13"]})",
       "option --target is given more than twice (a time slip has two "
       "figures to match)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const ApiAnswer answer = PostJson(c.endpoint, c.json);
    EXPECT_EQ(answer.httpStatus, 400);
    EXPECT_EQ(answer.body, ErrorBody(c.error));
  }
  // The exact names, and the query's members of a CSV body, are taken.
  EXPECT_EQ(
      PostJson("estimate", R"({"horsepower": 300, "weight": 3000})").httpStatus,
      200);
  const ApiAnswer batch = AnswerPost({.endpoint = "batch",
                                      .bodyKind = ApiRequest::Body::kCsv,
                                      .body = "horsepower\n300\n",
                                      .query = "format=json&formula"});
  EXPECT_EQ(batch.body,
            ErrorBody("unknown member 'formula'; did you mean 'formulas'?"));
}

// The law, the weather and the intervals are members as they are options.
TEST(AnswerPostTest, TheRoadLawAndTheWeatherAreMembers) {
  const ApiAnswer road = PostJson(
      "estimate",
      R"({"law": "road", "altitude": "1600m", "intervals": true, "format": "csv"})");
  EXPECT_EQ(road.httpStatus, 200) << road.body;
  EXPECT_TRUE(road.body.starts_with("law,zero_to_sixty_s_low,")) << road.body;
  const ApiAnswer both =
      PostJson("estimate", R"({"air-density": 0.002, "temperature": "25C"})");
  EXPECT_EQ(both.httpStatus, 400);
  EXPECT_NE(both.body.find("not with --air-density"), std::string::npos)
      << both.body;
}

// A number is read as the command line reads a number without a unit: in
// the program's unit, whatever system the answer is written in; a string
// may carry its unit, with or without a space.
TEST(AnswerPostTest, NumbersAreInTheProgramsUnitStringsMayCarryTheirs) {
  const auto body = [](std::string_view json) {
    const ApiAnswer answer = PostJson("estimate", json);
    EXPECT_EQ(answer.httpStatus, 200) << json << ": " << answer.body;
    return answer.body;
  };
  const std::string pounds = body(R"({"weight": 3600, "format": "csv"})");
  EXPECT_EQ(body(R"({"weight": "3600", "format": "csv"})"), pounds);
  EXPECT_EQ(body(R"({"weight": "3600lb", "format": "csv"})"), pounds);
  EXPECT_EQ(body(R"({"weight": "3600 lb", "format": "csv"})"), pounds);

  const std::string kilograms =
      body(R"({"weight": "1632.9kg", "units": "metric", "format": "csv"})");
  EXPECT_EQ(
      body(R"({"weight": "1632.9 kg", "units": "metric", "format": "csv"})"),
      kilograms);
  EXPECT_NE(body(R"({"weight": 1632.9, "units": "metric", "format": "csv"})"),
            kilograms);
  EXPECT_EQ(
      body(R"({"weight": 1632.9, "units": "metric", "format": "csv"})"),
      body(R"({"weight": "1632.9lb", "units": "metric", "format": "csv"})"));
  EXPECT_EQ(body(R"({"horsepower": "250hp"})"), body(R"({"horsepower": 250})"));

  // A number is read by the option's own reader: its range and its rules.
  EXPECT_EQ(PostJson("estimate", R"({"horsepower": 6000})").body,
            ErrorBody("--horsepower 6000 is outside the accepted range 1 to "
                      "5000"));
  EXPECT_EQ(PostJson("estimate", R"({"available-shifts": 2.5})").httpStatus,
            400);
}

// Requests answered on several threads at once, without a lock, each
// answer the one it gets alone.
TEST(AnswerPostTest, ThreadsAnswerAtOnceAsAlone) {
  const std::vector<ApiRequest> requests = {
      JsonRequest(
          "estimate",
          R"({"horsepower": 410, "weight": "1500kg", "format": "json"})"),
      JsonRequest("estimate", R"({"horse": 410})"),
      JsonRequest(
          "estimate",
          R"({"units": "metric", "marks": "eighth", "formulas": true})"),
      JsonRequest("trace", R"({"every": "1", "format": "csv"})"),
      JsonRequest("match",
                  R"({"target": "quarter_mile_time_s=12.9", "format": "csv"})"),
      JsonRequest("sweep",
                  R"({"horsepower": "200:400:50", "y": "top_speed_mph"})"),
      JsonRequest("sweep", R"({"weight": "2500,3500", "plot": true})"),
      JsonRequest("plot", R"({"horsepower": 300})"),
      {.endpoint = "batch",
       .bodyKind = ApiRequest::Body::kCsv,
       .body = "name,horsepower\na,300\nb,x\n",
       .query = "format=json&marks=eighth"},
      JsonRequest("sweep", R"({"jobs": "abc"})"),
  };
  // Each request on both paths (under /api/v1/ trace, sweep and batch
  // answer in data), and the OpenAPI description.
  const std::size_t kCalls = 2 * requests.size() + 1;
  const auto call = [&requests](std::size_t i) {
    if (i == 2 * requests.size()) return AnswerGet("openapi.json", "", true);
    const ApiRequest& request = requests[i % requests.size()];
    return i < requests.size() ? AnswerPost(request) : AnswerPostV1(request);
  };
  std::vector<ApiAnswer> alone;
  for (std::size_t i = 0; i < kCalls; ++i) alone.push_back(call(i));
  constexpr int kThreads = 8;
  constexpr std::size_t kRounds = 3;
  std::vector<std::vector<ApiAnswer>> answers(kThreads);
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (std::size_t i = 0; i < kRounds * kCalls; ++i) {
          // Each thread starts at another request, so different
          // endpoints are parsed and computed at the same moment.
          answers[t].push_back(call((i + t) % kCalls));
        }
      });
    }
  }
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(answers[t].size(), kRounds * kCalls);
    for (std::size_t i = 0; i < answers[t].size(); ++i) {
      const std::size_t r = (i + t) % kCalls;
      SCOPED_TRACE(r < 2 * requests.size() ? requests[r % requests.size()].body
                                           : std::string_view("openapi.json"));
      EXPECT_EQ(answers[t][i].httpStatus, alone[r].httpStatus);
      EXPECT_EQ(answers[t][i].contentType, alone[r].contentType);
      EXPECT_EQ(answers[t][i].body, alone[r].body);
      EXPECT_EQ(answers[t][i].exitStatus, alone[r].exitStatus);
      EXPECT_EQ(answers[t][i].notes, alone[r].notes);
    }
  }
}

ApiAnswer PostJsonV1(std::string_view endpoint, std::string_view json) {
  return AnswerPostV1(JsonRequest(endpoint, json));
}

// Under /api/v1/ a JSON number is in the unit of the request's system:
// with "units": "metric", {"weight": 1540} is 1540 kg, as the command line
// reads --weight '1540 kg' (a spec sheet's lengths in millimetres); a
// number without a unit in either system (a count, the drag coefficient,
// an angle) and any number in imperial are read as before. The unversioned
// paths keep reading a number in the program's unit (above), so that they
// answer a request as they always have.
TEST(AnswerPostV1Test, NumbersAreInTheUnitsOfTheRequestsSystem) {
  const struct {
    std::string_view endpoint;
    std::string_view members;  // after "units" and "format"
    std::string_view told;     // as the command line is told them
    bool sameInTheProgramsUnit;
  } cases[] = {
      {"estimate", R"("weight": 1540)", R"("weight": "1540 kg")", false},
      {"estimate", R"("horsepower": 250.5)", R"("horsepower": "250.5 kW")",
       false},
      {"estimate", R"("frontal-area": 2.1)", R"("frontal-area": "2.1 m2")",
       false},
      {"estimate", R"("air-density": 1.2)", R"("air-density": "1.2 kg/m3")",
       false},
      {"estimate", R"("width": 1890, "height": 1450)",
       R"("width": "1890 mm", "height": "1450 mm")", false},
      {"estimate", R"("curb-weight": 1500, "load": 80)",
       R"("curb-weight": "1500 kg", "load": "80 kg")", false},
      {"estimate", R"("available-shifts": 4, "drag-coefficient": 0.3)",
       R"("available-shifts": "4", "drag-coefficient": "0.3")", true},
      {"estimate", R"("windshield-angle": 30)", R"("windshield-angle": "30")",
       true},
      {"trace", R"("weight": 1540, "every": 1)",
       R"("weight": "1540 kg", "every": "1")", false},
      {"match", R"("weight": 1540, "target": "quarter_mile_time_s=13")",
       R"("weight": "1540 kg", "target": "quarter_mile_time_s=13")", false},
      {"sweep", R"("weight": 1540, "horsepower": "200,300kW")",
       R"("weight": "1540 kg", "horsepower": "200,300kW")", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.members);
    const auto body = [](std::string_view units, std::string_view members) {
      return std::string(R"({"format": "csv", "units": ")") +
             std::string(units) + "\", " + std::string(members) + "}";
    };
    const ApiAnswer v1 = PostJsonV1(c.endpoint, body("metric", c.members));
    ASSERT_EQ(v1.httpStatus, 200) << v1.body;
    EXPECT_EQ(v1.body, PostJson(c.endpoint, body("metric", c.told)).body);
    EXPECT_EQ(v1.body == PostJson(c.endpoint, body("metric", c.members)).body,
              c.sameInTheProgramsUnit);
    // In imperial a number is in the program's unit on either path (some
    // of these are then out of range, refused alike).
    const ApiAnswer imperialV1 =
        PostJsonV1(c.endpoint, body("imperial", c.members));
    const ApiAnswer imperial =
        PostJson(c.endpoint, body("imperial", c.members));
    ASSERT_EQ(imperialV1.httpStatus, imperial.httpStatus) << imperial.body;
    if (imperial.httpStatus == 200) {
      EXPECT_EQ(imperialV1.body, imperial.body);
    } else {
      EXPECT_EQ(nlohmann::json::parse(imperialV1.body)["error"]["message"],
                nlohmann::json::parse(imperial.body)["error"]);
    }
  }
  // A number outside the accepted range is refused in its own unit.
  const auto refused = nlohmann::json::parse(
      PostJsonV1("estimate", R"({"units": "metric", "weight": 9500})").body);
  EXPECT_EQ(refused["error"]["message"],
            "--weight 9500kg is outside the accepted range 90.718474 to "
            "9071.847 kg");
}

// Every refusal under /api/v1/ is one shape, with the member the message is
// about and a code, whichever reader found the fault: the members' parser,
// the typed reader, a value's reader, the server's own checks.
TEST(AnswerPostV1Test, ErrorsCarryTheirMemberAndCode) {
  const struct {
    std::string_view endpoint;
    std::string_view json;
    int status;
    std::string_view member;  // empty: null
    std::string_view code;
  } cases[] = {
      {"estimate", R"({"horse": 300})", 400, "horse", "unknown_member"},
      {"estimate", R"({"weight": 1, "weight": 2})", 400, "weight",
       "duplicate_member"},
      {"estimate", R"({"weight": [1, 2]})", 400, "weight", "duplicate_member"},
      {"match", R"({"target": ["quarter_mile_time_s=13", "top_speed_mph=150",
                    "zero_to_sixty_s=5"]})",
       400, "target", "duplicate_member"},
      {"estimate", R"({"weight": {"lb": 3}})", 400, "weight", "bad_request"},
      {"estimate", R"({"weight": "heavy"})", 400, "weight", "bad_value"},
      {"estimate", R"({"horsepower": "300 kg"})", 400, "horsepower",
       "bad_value"},
      {"trace", R"({"horsepower": 9000})", 400, "horsepower", "out_of_range"},
      {"match", R"({"drag-coefficient": 0.01, "target": "top_speed_mph=150"})",
       400, "drag-coefficient", "out_of_range"},
      {"estimate", R"({"available-shifts": 1, "quarter-mile-shifts": 3})", 400,
       "quarter-mile-shifts", "out_of_range"},
      {"estimate", R"({"gearbox": "warp"})", 400, "gearbox", "bad_value"},
      {"match", R"({})", 400, "target", "bad_value"},
      {"match", R"({"target": "top_speed=150"})", 400, "target", "bad_value"},
      {"match", R"({"target": "top_speed_mph=150", "solve": "colour"})", 400,
       "solve", "bad_value"},
      {"match",
       R"({"target": ["quarter_mile_time_s=13", "top_speed_mph=150"],
           "solve": "weight_lb"})",
       400, "solve", "bad_value"},
      {"match", R"({"target": "top_speed_mph=150", "horsepower": 300})", 400,
       "horsepower", "bad_value"},
      {"match",
       R"({"target": ["quarter_mile_time_s=13", "quarter_mile_speed_mph=105"],
           "shift-time": 0.5})",
       400, "shift-time", "bad_value"},
      {"estimate", R"({"frontal-area": 20, "grill-area": 9})", 400,
       "frontal-area", "bad_value"},
      {"estimate", R"({"format": "xml"})", 400, "format", "bad_value"},
      {"estimate", R"({"units": "furlongs"})", 400, "units", "bad_value"},
      {"estimate", R"({"marks": "0-60 parsecs"})", 400, "marks", "bad_value"},
      {"estimate", R"({"columns": "top_speed_mph"})", 400, "columns",
       "bad_value"},
      {"estimate", R"({"formulas": "yes"})", 400, "formulas", "bad_value"},
      {"estimate", R"({"horsepower": true})", 400, "horsepower", "bad_value"},
      {"estimate", R"({"points": 801})", 400, "points", "out_of_range"},
      {"estimate", R"({"points": "many"})", 400, "points", "bad_value"},
      {"estimate", R"({"output": "x.csv"})", 400, "output", "not_allowed"},
      {"sweep", R"({"jobs": 2})", 400, "jobs", "not_allowed"},
      {"sweep", R"({"plot": "a.svg"})", 400, "plot", "bad_value"},
      {"sweep", R"({"horsepower": "100:1000:0.01", "weight": "1000:5000:1"})",
       413, "", "too_large"},
      {"trace", R"({"every": 0.001, "weight": 20000, "horsepower": 1})", 413,
       "every", "too_large"},
      {"batch", R"({})", 415, "", "unsupported_media_type"},
      {"estimat", R"({})", 404, "", "not_found"},
      {"estimate", R"([1])", 400, "", "bad_request"},
      {"estimate", R"({"exact": true, "units": "metric"})", 400, "",
       "bad_value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const ApiAnswer answer = PostJsonV1(c.endpoint, c.json);
    EXPECT_EQ(answer.httpStatus, c.status);
    EXPECT_EQ(answer.contentType, "application/json");
    const auto body = nlohmann::json::parse(answer.body);
    ASSERT_EQ(body.size(), 1u) << answer.body;
    const auto& error = body.at("error");
    ASSERT_EQ(error.size(), 3u) << answer.body;
    EXPECT_FALSE(error.at("message").get<std::string>().empty());
    if (c.member.empty()) {
      EXPECT_TRUE(error.at("member").is_null()) << answer.body;
    } else {
      EXPECT_EQ(error.at("member"), c.member) << answer.body;
    }
    EXPECT_EQ(error.at("code"), c.code) << answer.body;
  }
}

// The unversioned paths answer the same refusals as before: the message
// alone.
TEST(AnswerPostV1Test, TheUnversionedErrorsKeepTheirShape) {
  const ApiAnswer old = PostJson("estimate", R"({"horsepower": 9000})");
  const ApiAnswer v1 = PostJsonV1("estimate", R"({"horsepower": 9000})");
  EXPECT_EQ(old.body,
            ErrorBody("--horsepower 9000 is outside the accepted range 1 to "
                      "5000"));
  EXPECT_EQ(nlohmann::json::parse(v1.body)["error"]["message"],
            nlohmann::json::parse(old.body)["error"]);
}

// A vehicle drawn at random, within the physical ranges and often outside
// the model's, as a request's members in `units`' own units.
nlohmann::json RandomVehicle(std::mt19937& random, bool metric) {
  const auto uniform = [&random](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  const auto text = [](double value, int decimals) {
    std::string written = std::to_string(value);
    return written.substr(0, written.find('.') + 1 + decimals);
  };
  nlohmann::json vehicle;
  vehicle["horsepower"] =
      metric ? text(uniform(40, 900), 1) + "kW" : text(uniform(50, 1200), 1);
  vehicle["weight"] = metric ? text(uniform(500, 3500), 0) + "kg"
                             : text(uniform(1000, 7000), 0);
  vehicle["drag-coefficient"] = text(uniform(0.15, 0.7), 3);
  if (random() % 2 == 0) {
    vehicle["wheelspin-time"] = text(uniform(0, 4), 2);
  }
  if (random() % 3 == 0) vehicle["available-shifts"] = 4 + random() % 4;
  if (random() % 3 == 0) vehicle["shift-time"] = text(uniform(0.1, 1.5), 2);
  return vehicle;
}

// estimate's structured answer holds the figures the command line writes
// for the same options (its JSON row, the report's digits), the vehicle as
// its row echoes it and whether it lies within the model's ranges, over
// many vehicles in both systems, with marks.
TEST(AnswerPostV1Test, EstimateHasTheCommandLinesFigures) {
  std::mt19937 random(20261214);
  constexpr const char* kMarks[] = {"", "0-100kmh,eighth", "30-70mph,1000ft",
                                    "0-200kmh"};
  for (int i = 0; i < 120; ++i) {
    const bool metric = i % 2 == 1;
    nlohmann::json request = RandomVehicle(random, metric);
    if (metric) request["units"] = "metric";
    if (const std::string marks = kMarks[i % 4]; !marks.empty()) {
      request["marks"] = marks;
    }
    const std::string data = request.dump();
    SCOPED_TRACE(data);
    const ApiAnswer answer = PostJsonV1("estimate", data);
    ASSERT_EQ(answer.httpStatus, 200) << answer.body;
    request["format"] = "json";
    const ApiAnswer line = PostJson("estimate", request.dump());
    ASSERT_EQ(line.httpStatus, 200) << line.body;
    const auto v1 = nlohmann::json::parse(answer.body);
    const auto row = nlohmann::json::parse(line.body);
    EXPECT_EQ(v1["units"], metric ? "metric" : "imperial");
    EXPECT_EQ(v1["exitStatus"], line.exitStatus);
    EXPECT_EQ(v1["notes"], nlohmann::json(line.notes));
    const UnitSystem units =
        metric ? UnitSystem::kMetric : UnitSystem::kImperial;
    std::size_t compared = 0;
    for (const auto* part : {"figures", "marks"}) {
      for (const auto& [column, figure] : v1[part].items()) {
        ASSERT_TRUE(row.contains(column)) << column;
        EXPECT_EQ(figure["value"], row[column]) << column;
        EXPECT_EQ(figure["text"].is_null(), row[column].is_null()) << column;
        ++compared;
      }
    }
    // Each figure column of the row is in the answer.
    EXPECT_EQ(compared + kInputCount + 2, row.size());
    bool outside = false;
    for (std::size_t p = 0; p < kInputCount; ++p) {
      const Parameter& parameter = kCommandLineParameters[p];
      const auto& value = v1["vehicle"][values::OptionName(parameter.id)];
      EXPECT_EQ(value["value"], row[formats::ParameterColumn(parameter, units)])
          << parameter.column;
      EXPECT_EQ(value["unit"], UnitOf(parameter.quantity, units).symbol);
      outside = outside || value["outsideModel"].get<bool>();
    }
    EXPECT_EQ(outside, !row["within_model_ranges"].get<bool>());
  }
}

// The figures' texts are the report's: the command line's report prints
// each of them beside its label (all but the frontal area, which it does
// not print).
TEST(AnswerPostV1Test, EstimateTextsAreTheReportsAndFormatIsTheCommandLines) {
  const std::string request = R"({"horsepower": 420, "weight": "1600kg"})";
  const auto v1 = nlohmann::json::parse(PostJsonV1("estimate", request).body);
  const ApiAnswer report = PostJson("estimate", request);
  for (const auto& [column, figure] : v1["figures"].items()) {
    if (column == "frontal_area_sqft") continue;
    // Appended, not " " + text + "\n", which g++ 12 warns of wrongly
    // (-Wrestrict).
    std::string printed = " ";
    printed += figure["text"].get<std::string>();
    printed += '\n';
    EXPECT_NE(report.body.find(printed), std::string::npos) << column;
  }
  for (const char* format : {"report", "csv", "json"}) {
    const std::string asked = R"({"horsepower": 420, "weight": "1600kg", )"
                              R"("format": ")" +
                              std::string(format) + "\"}";
    const ApiAnswer old = PostJson("estimate", asked);
    const ApiAnswer v1Bytes = PostJsonV1("estimate", asked);
    EXPECT_EQ(v1Bytes.body, old.body) << format;
    EXPECT_EQ(v1Bytes.contentType, old.contentType) << format;
  }
}

// A run the quarter mile is not reached in has no figures but the frontal
// area; a mark beyond the run's reach is null.
TEST(AnswerPostV1Test, EstimateUnreachedFiguresAreNull) {
  const auto v1 = nlohmann::json::parse(
      PostJsonV1("estimate", R"({"horsepower": 90, "weight": 4000,
                                 "marks": "0-150mph"})")
          .body);
  EXPECT_TRUE(v1["hasSolution"].get<bool>());
  EXPECT_TRUE(v1["figures"]["zero_to_hundred_s"]["value"].is_null());
  EXPECT_TRUE(v1["figures"]["zero_to_hundred_s"]["text"].is_null());
  EXPECT_TRUE(v1["marks"]["time_to_150_mph_s"]["value"].is_null());
  EXPECT_FALSE(v1["figures"]["zero_to_sixty_s"]["value"].is_null());
  EXPECT_TRUE(v1["vehicle"]["horsepower"]["outsideModel"].get<bool>());
  EXPECT_FALSE(v1["vehicle"]["weight"]["outsideModel"].get<bool>());
  EXPECT_FALSE(v1.contains("points"));
}

// The answer names its law; under the road law with intervals each figure
// with a band has its edges around it, the command line's _low and _high
// columns (imperial: intervals refuse metric), and no other figure has any.
// Without the road law or without intervals no figure has edges.
TEST(AnswerPostV1Test, EstimateNamesItsLawAndCarriesTheBands) {
  constexpr std::string_view kBanded[] = {
      "zero_to_sixty_s", "quarter_mile_time_s", "quarter_mile_speed_mph"};
  const struct {
    std::string members;
    std::string_view law;
    bool bands;
  } kCases[] = {
      {"", "classic", false},
      {R"("intervals": true)", "classic", false},
      {R"("law": "road")", "road", false},
      {R"("law": "road", "intervals": true)", "road", true},
  };
  for (const auto& c : kCases) {
    const std::string request =
        R"({"horsepower": 300, "weight": 3400)" +
        (c.members.empty() ? std::string() : ", " + c.members) + "}";
    SCOPED_TRACE(request);
    const ApiAnswer answer = PostJsonV1("estimate", request);
    ASSERT_EQ(answer.httpStatus, 200) << answer.body;
    const auto v1 = nlohmann::json::parse(answer.body);
    EXPECT_EQ(v1["law"], c.law);
    std::size_t banded = 0;
    for (const auto& [column, figure] : v1["figures"].items()) {
      if (!figure.contains("low")) {
        EXPECT_FALSE(figure.contains("high")) << column;
        continue;
      }
      ++banded;
      const double value = figure["value"].get<double>();
      EXPECT_LT(figure["low"]["value"].get<double>(), value) << column;
      EXPECT_GT(figure["high"]["value"].get<double>(), value) << column;
      EXPECT_FALSE(figure["low"]["text"].get<std::string>().empty());
      EXPECT_FALSE(figure["high"]["text"].get<std::string>().empty());
    }
    EXPECT_EQ(banded, c.bands ? std::size(kBanded) : 0u);
    if (!c.bands) continue;
    const auto row = nlohmann::json::parse(
        PostJson("estimate", request.substr(0, request.size() - 1) +
                                 R"(, "format": "json"})")
            .body);
    for (const std::string_view column : kBanded) {
      for (const char* edge : {"low", "high"}) {
        const std::string name = std::string(column) + "_" + edge;
        ASSERT_TRUE(row.contains(name)) << name;
        const auto& cell = row[name];
        const double expected = cell.is_string()
                                    ? std::stod(cell.get<std::string>())
                                    : cell.get<double>();
        EXPECT_NEAR(
            v1["figures"][std::string(column)][edge]["value"].get<double>(),
            expected, 5e-4)
            << name;
      }
    }
  }
  // A figure the run does not reach has no band, but its edges are there.
  const auto slow = nlohmann::json::parse(
      PostJsonV1("estimate", R"({"horsepower": 1, "weight": 20000,
                                 "law": "road", "intervals": true})")
          .body);
  const auto& sixty = slow["figures"]["zero_to_sixty_s"];
  EXPECT_TRUE(sixty["value"].is_null());
  EXPECT_TRUE(sixty["low"].is_null());
  EXPECT_TRUE(sixty["high"].is_null());
  EXPECT_FALSE(slow["figures"]["quarter_mile_time_s"]["low"].is_null());
}

// The points are the run's, at most as many as asked, ascending in time,
// from the start to the quarter mile's speed and distance.
TEST(AnswerPostV1Test, EstimatePointsAreTheRunReduced) {
  for (const auto& [asked, most] :
       {std::pair{"true", 800}, {"40", 40}, {"2", 2}}) {
    SCOPED_TRACE(asked);
    const auto v1 = nlohmann::json::parse(
        PostJsonV1(
            "estimate",
            std::string(R"({"units": "metric", "points": )") + asked + "}")
            .body);
    const auto& points = v1["points"];
    EXPECT_EQ(points["columns"],
              nlohmann::json({"time_s", "speed_kmh", "distance_m"}));
    const auto& rows = points["rows"];
    ASSERT_GE(rows.size(), 2u);
    EXPECT_LE(rows.size(), static_cast<std::size_t>(most));
    EXPECT_EQ(rows.front(), nlohmann::json({0.0, 0.0, 0.0}));
    for (std::size_t i = 1; i < rows.size(); ++i) {
      EXPECT_GT(rows[i][0].get<double>(), rows[i - 1][0].get<double>());
      EXPECT_GE(rows[i][2].get<double>(), rows[i - 1][2].get<double>());
    }
    EXPECT_EQ(rows.back()[1], v1["figures"]["quarter_mile_speed_kmh"]["value"]);
    EXPECT_EQ(rows.back()[2], v1["figures"]["simulation_distance_m"]["value"]);
  }
}

// "format" asks for the command line's bytes, as the unversioned paths
// answer them, and the charts are the command line's.
TEST(AnswerPostV1Test, FormatsAndChartsAnswerAsBefore) {
  for (const auto& [endpoint, json] :
       {std::pair{"trace", R"({"every": "100", "format": "csv"})"},
        {"trace", R"({"every": "100", "format": "report"})"},
        {"sweep", R"({"horsepower": "200:400:100", "format": "json"})"},
        {"sweep", R"({"horsepower": "200:400:100", "plot": true})"},
        {"sweep", R"({"horsepower": "200:400:100", "count": true,
                      "format": "csv"})"},
        {"plot", R"({"horsepower": 300})"}}) {
    SCOPED_TRACE(json);
    const ApiAnswer old = PostJson(endpoint, json);
    const ApiAnswer v1 = PostJsonV1(endpoint, json);
    EXPECT_EQ(v1.httpStatus, old.httpStatus);
    EXPECT_EQ(v1.body, old.body);
  }
}

// match's structured answer holds what the command line's JSON says for
// the same options (the solved values, their ranges and status, the
// calibrated car's figures), its report's plain first line, its notes and
// exit status: one target and two, both systems, targets within reach and
// out of it.
TEST(AnswerPostV1Test, MatchHasTheCommandLinesAnswer) {
  std::mt19937 random(1214);
  for (int i = 0; i < 40; ++i) {
    const bool metric = i % 2 == 1;
    const bool pair = i % 4 >= 2;
    nlohmann::json request = RandomVehicle(random, metric);
    request.erase("horsepower");
    request.erase("shift-time");
    if (metric) request["units"] = "metric";
    // Times from 9 to 19 s, some out of reach of the horsepower's range.
    const double time = 9.0 + (random() % 10000) / 1000.0;
    const std::string speed = std::to_string(60 + random() % 70);
    if (pair) {
      request["target"] = {"quarter_mile_time_s=" + std::to_string(time),
                           metric ? "quarter_mile_speed_kmh=" + speed
                                  : "quarter_mile_speed_mph=" + speed};
    } else {
      request["target"] = "quarter_mile_time_s=" + std::to_string(time);
    }
    const std::string data = request.dump();
    SCOPED_TRACE(data);
    const ApiAnswer answer = PostJsonV1("match", data);
    request["format"] = "json";
    const ApiAnswer line = PostJson("match", request.dump());
    request["format"] = "report";
    const ApiAnswer report = PostJson("match", request.dump());
    ASSERT_EQ(answer.httpStatus, line.httpStatus) << answer.body;
    if (line.httpStatus != 200) {
      EXPECT_EQ(nlohmann::json::parse(answer.body)["error"]["message"],
                nlohmann::json::parse(line.body)["error"]);
      continue;
    }
    const auto v1 = nlohmann::json::parse(answer.body);
    const auto row = nlohmann::json::parse(line.body);
    // Each part once: the car's parts follow the answers' in one object.
    EXPECT_EQ(answer.body.find("\"units\":"), answer.body.rfind("\"units\":"));
    EXPECT_EQ(v1["exitStatus"], line.exitStatus);
    EXPECT_EQ(answer.exitStatus, line.exitStatus);
    EXPECT_EQ(v1["notes"], nlohmann::json(line.notes));
    EXPECT_EQ(answer.notes, line.notes);
    EXPECT_EQ("  " + v1["summary"].get<std::string>() + "\n",
              report.body.substr(0, report.body.find('\n') + 1));
    ASSERT_EQ(v1["solved"].size(), pair ? 2u : 1u);
    for (std::size_t g = 0; g < v1["solved"].size(); ++g) {
      const auto& solved = v1["solved"][g];
      const std::string suffix = g == 0 ? "" : "_2";
      EXPECT_EQ(solved["column"], row["solve" + suffix]);
      for (const char* part : {"low", "high", "value", "status"}) {
        EXPECT_EQ(solved[part], row[part + suffix]) << part;
      }
    }
    const auto& figures = row["figures"];
    for (const auto* part : {"figures", "marks"}) {
      for (const auto& [column, figure] : v1[part].items()) {
        EXPECT_EQ(figure["value"], figures[column]) << column;
      }
    }
  }
}

// GET /api/v1/parameters is the catalog; its refusal is data.
TEST(CatalogTest, VersionedRefusalsAreData) {
  EXPECT_EQ(Catalog("units=metric", true).body, Catalog("units=metric").body);
  const auto error =
      nlohmann::json::parse(Catalog("unit=metric", true).body)["error"];
  EXPECT_EQ(error["member"], "unit");
  EXPECT_EQ(error["code"], "unknown_member");
  EXPECT_EQ(Catalog("unit=metric").body,
            ErrorBody("/api/parameters takes units=imperial or units=metric, "
                      "not 'unit'"));
}

}  // namespace
}  // namespace quorvel::server
