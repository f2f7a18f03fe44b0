#include "server/api.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "model/command_line_parameters.h"
#include "model/units.h"
#include "values/number_text.h"
#include "values/unit_value.h"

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
  std::vector<ApiAnswer> alone;
  for (const ApiRequest& request : requests) {
    alone.push_back(AnswerPost(request));
  }
  constexpr int kThreads = 8;
  constexpr std::size_t kRounds = 3;
  std::vector<std::vector<ApiAnswer>> answers(kThreads);
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (std::size_t i = 0; i < kRounds * requests.size(); ++i) {
          // Each thread starts at another request, so different
          // endpoints are parsed and computed at the same moment.
          answers[t].push_back(AnswerPost(requests[(i + t) % requests.size()]));
        }
      });
    }
  }
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(answers[t].size(), kRounds * requests.size());
    for (std::size_t i = 0; i < answers[t].size(); ++i) {
      const std::size_t r = (i + t) % requests.size();
      SCOPED_TRACE(requests[r].body);
      EXPECT_EQ(answers[t][i].httpStatus, alone[r].httpStatus);
      EXPECT_EQ(answers[t][i].contentType, alone[r].contentType);
      EXPECT_EQ(answers[t][i].body, alone[r].body);
      EXPECT_EQ(answers[t][i].exitStatus, alone[r].exitStatus);
      EXPECT_EQ(answers[t][i].notes, alone[r].notes);
    }
  }
}

}  // namespace
}  // namespace quorvel::server
