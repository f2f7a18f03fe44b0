#include "server/rows_answer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "server/api.h"
#include "server/testing/random_car.h"

namespace quorvel::server {
namespace {

// Ordered: a row's members are in its columns' order.
using json = nlohmann::ordered_json;

ApiAnswer Post(std::string_view endpoint, const std::string& body,
               bool versioned) {
  ApiRequest request;
  request.endpoint = endpoint;
  request.body = body;
  return versioned ? AnswerPostV1(request) : AnswerPost(request);
}

ApiAnswer PostCsv(std::string_view endpoint, std::string_view query,
                  std::string_view body, bool versioned) {
  ApiRequest request;
  request.endpoint = endpoint;
  request.bodyKind = ApiRequest::Body::kCsv;
  request.query = query;
  request.body = body;
  return versioned ? AnswerPostV1(request) : AnswerPost(request);
}

json Lines(std::string_view text) {
  json lines = json::array();
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    lines.push_back(json::parse(line));
  }
  return lines;
}

// The unit of each column as the catalog of `units` gives its parameters
// and figures.
json CatalogUnits(std::string_view units) {
  const json catalog = json::parse(Catalog("units=" + std::string(units)).body);
  json found = json::object();
  for (const char* part : {"parameters", "figures"}) {
    for (const json& entry : catalog[part]) {
      found[entry["column"].get<std::string>()] = entry["unit"];
    }
  }
  return found;
}

// The answer's rows are the command line's JSON Lines for the same
// request, its columns their keys in order, each with the unit the catalog
// gives it (marks and the classic rules in theirs; the rest none), and its
// notes and exit status the command line's.
void ExpectTheCommandLines(const ApiAnswer& answer, const ApiAnswer& old,
                           std::string_view units) {
  ASSERT_EQ(answer.httpStatus, 200) << answer.body;
  ASSERT_EQ(old.httpStatus, 200) << old.body;
  EXPECT_EQ(answer.contentType, "application/json");
  const json v1 = json::parse(answer.body);
  const json lines = Lines(old.body);
  EXPECT_EQ(v1["units"], units);
  EXPECT_EQ(v1["rows"], lines);
  EXPECT_EQ(v1["notes"], json(old.notes));
  EXPECT_EQ(v1["exitStatus"], old.exitStatus);
  EXPECT_EQ(answer.exitStatus, old.exitStatus);
  ASSERT_FALSE(lines.empty());
  ASSERT_EQ(v1["columns"].size(), lines[0].size());
  const json known = CatalogUnits(units);
  std::size_t column = 0;
  for (const auto& item : lines[0].items()) {
    const json& described = v1["columns"][column++];
    EXPECT_EQ(described["name"], item.key());
    if (known.contains(item.key())) {
      EXPECT_EQ(described["unit"], known[item.key()]) << item.key();
    } else if (item.key().starts_with("time_to_") ||
               item.key().ends_with("_quarter_mile_time_s")) {
      EXPECT_EQ(described["unit"], "s") << item.key();
    } else if (item.key().starts_with("speed_at_") ||
               item.key().find("_quarter_mile_speed_") != std::string::npos) {
      EXPECT_EQ(described["unit"], units == "metric" ? "km/h" : "mph")
          << item.key();
    } else {
      EXPECT_TRUE(described["unit"].is_null()) << item.key();
    }
  }
}

// A sweep of random cars, in both systems with the cars' values numbers of
// the system's units, marks and the classic rules now and then: the
// command line's rows.
TEST(RowsDataTest, SweepRowsAreTheCommandLines) {
  std::mt19937 random(2026);
  for (int i = 0; i < 40; ++i) {
    const bool metric = i % 2 == 1;
    testing::RandomCar car = testing::DrawCar(random, metric);
    const std::string weights = metric ? "1000,1400,1800kg" : "2500:3500:500";
    car.numbers["weight"] = car.texts["weight"] = weights;
    car.numbers["shift-time"] = car.texts["shift-time"] = "0.2,0.6";
    if (i % 3 == 0) car.numbers["formulas"] = car.texts["formulas"] = true;
    if (i % 4 == 1)
      car.numbers["marks"] = car.texts["marks"] = "eighth,0-100kmh";
    SCOPED_TRACE(car.numbers.dump());
    car.texts["format"] = "json";
    ExpectTheCommandLines(Post("sweep", car.numbers.dump(), true),
                          Post("sweep", car.texts.dump(), false),
                          metric ? "metric" : "imperial");
  }
}

// A batch's rows, rejected ones and copied columns included, in both
// systems and with the options of its query: the command line's.
TEST(RowsDataTest, BatchRowsAreTheCommandLines) {
  const std::string file =
      "name,horsepower,weight_kg,colour\n"
      "a,300,1500,red\n"
      "b,abc,,blue\n"
      "c,450,1200.5,\n"
      "d,99999,1000,green\n";
  for (const char* query :
       {"", "units=metric", "formulas&marks=eighth",
        "units=metric&columns=name,colour,power_kw,quarter_mile_time_s,status",
        "exact"}) {
    SCOPED_TRACE(query);
    const std::string old =
        std::string(query) + (*query ? "&" : "") + "format=json";
    ExpectTheCommandLines(
        PostCsv("batch", query, file, true), PostCsv("batch", old, file, false),
        std::string_view(query).find("metric") != std::string_view::npos
            ? "metric"
            : "imperial");
  }
}

// Without a row (a file of none, a sweep of which none fits) the columns
// are still those of the command line's header; a count is its object.
TEST(RowsDataTest, NoRowStillNamesTheColumnsAndACountIsTheCommandLines) {
  const ApiAnswer empty =
      PostCsv("batch", "units=metric", "name,horsepower,colour\n", true);
  ASSERT_EQ(empty.httpStatus, 200) << empty.body;
  const ApiAnswer header = PostCsv("batch", "units=metric&format=csv",
                                   "name,horsepower,colour\n", false);
  const json v1 = json::parse(empty.body);
  EXPECT_EQ(v1["rows"], json::array());
  std::string names;
  for (const json& column : v1["columns"]) {
    if (!names.empty()) names.push_back(',');
    names += column["name"].get<std::string>();
  }
  EXPECT_EQ(names + "\n", header.body);

  const std::string unfit =
      R"({"available-shifts": 1, "quarter-mile-shifts": "3,4"})";
  const json none = json::parse(Post("sweep", unfit, true).body);
  EXPECT_EQ(none["rows"], json::array());
  EXPECT_EQ(none["columns"].size(), 27u);
  EXPECT_EQ(none["notes"].size(), 1u);

  const std::string counted = R"({"horsepower": "100:900:1", "count": true)";
  const json count = json::parse(Post("sweep", counted + "}", true).body);
  EXPECT_EQ(count["count"],
            json::parse(
                Post("sweep", counted + R"(, "format": "json"})", false).body));
  EXPECT_FALSE(count.contains("rows"));
}

// A sweep's list or range that does not read names its member; a file
// that does not read is about no member.
TEST(RowsDataTest, RefusalsCarryTheirMember) {
  const struct {
    const char* body;
    const char* member;
  } sweeps[] = {
      {R"({"horsepower": "400:200:50"})", "horsepower"},
      {R"({"weight": "1000kg,2000"})", "weight"},
      {R"({"horsepower": "300", "drag-coefficient": "0.3,x"})",
       "drag-coefficient"},
  };
  for (const auto& c : sweeps) {
    SCOPED_TRACE(c.body);
    const ApiAnswer answer = Post("sweep", c.body, true);
    EXPECT_EQ(answer.httpStatus, 400);
    const json error = json::parse(answer.body)["error"];
    EXPECT_EQ(error["member"], c.member);
    EXPECT_EQ(error["code"], "bad_value");
    EXPECT_EQ(error["message"],
              json::parse(Post("sweep", c.body, false).body)["error"]);
  }
  const ApiAnswer unread =
      PostCsv("batch", "", "name,horsepower\n\"a,300\n", true);
  EXPECT_EQ(unread.httpStatus, 400);
  const json error = json::parse(unread.body)["error"];
  EXPECT_TRUE(error["member"].is_null());
  EXPECT_EQ(
      error["message"],
      json::parse(PostCsv("batch", "", "name,horsepower\n\"a,300\n", false)
                      .body)["error"]);
}

}  // namespace
}  // namespace quorvel::server
