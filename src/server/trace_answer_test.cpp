#include "server/trace_answer.h"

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

// The command line's answer (the unversioned path's bytes) for `members`
// with `format`, as JSON: one object, or JSON Lines as an array.
json CommandLine(std::string_view endpoint, json members,
                 std::string_view format, int* exitStatus = nullptr) {
  members["format"] = format;
  const ApiAnswer answer = Post(endpoint, members.dump(), false);
  EXPECT_EQ(answer.httpStatus, 200) << members.dump() << answer.body;
  if (exitStatus) *exitStatus = answer.exitStatus;
  json lines = json::array();
  std::istringstream in(answer.body);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(json::parse(line));
  }
  return lines.size() == 1 ? lines[0] : lines;
}

// trace's answer holds, for many random cars in both systems given as
// numbers of their system's units, the rows the command line's trace
// writes for the same car (each row's values in its columns' order, the
// event last), the figures its estimate writes, and its exit status.
TEST(TraceDataTest, RowsAndFiguresAreTheCommandLines) {
  std::mt19937 random(1412);
  constexpr const char* kMarks[] = {"", "eighth", "0-100kmh,60ft", "30-70mph"};
  for (int i = 0; i < 60; ++i) {
    testing::RandomCar car = testing::DrawCar(random, i % 2 == 1);
    car.numbers["every"] = car.texts["every"] = i % 3 == 0 ? "0.25" : "1";
    if (const std::string marks = kMarks[i % 4]; !marks.empty()) {
      car.numbers["marks"] = car.texts["marks"] = marks;
    }
    SCOPED_TRACE(car.numbers.dump());
    const ApiAnswer answer = Post("trace", car.numbers.dump(), true);
    ASSERT_EQ(answer.httpStatus, 200) << answer.body;
    EXPECT_EQ(answer.contentType, "application/json");
    const json v1 = json::parse(answer.body);

    int status = -1;
    const json lines = CommandLine("trace", car.texts, "json", &status);
    EXPECT_EQ(v1["exitStatus"], status);
    ASSERT_FALSE(lines.empty());
    const json& points = v1["points"];
    ASSERT_EQ(points["rows"].size(), lines.size());
    ASSERT_EQ(points["columns"].size(), lines[0].size());
    for (std::size_t row = 0; row < lines.size(); ++row) {
      std::size_t column = 0;
      for (const auto& [name, value] : lines[row].items()) {
        EXPECT_EQ(points["columns"][column]["name"], name);
        EXPECT_EQ(points["rows"][row][column], value) << name << " " << row;
        ++column;
      }
    }
    EXPECT_EQ(points["columns"][1]["unit"], i % 2 == 1 ? "km/h" : "mph");
    EXPECT_TRUE(points["columns"][4]["unit"].is_null());

    car.texts.erase("every");
    const json estimate = CommandLine("estimate", car.texts, "json");
    for (const char* part : {"figures", "marks"}) {
      for (const auto& [column, figure] : v1[part].items()) {
        EXPECT_EQ(figure["value"], estimate[column]) << column;
      }
    }
  }
}

// A run that never passes the quarter mile is no error: the car and its
// figures are answered, the points are null, and the notes and exit status
// are the command line's, which writes nothing and ends with status 1.
TEST(TraceDataTest, NoSolutionIsTheCommandLinesStatus) {
  const std::string body =
      R"({"horsepower":"1","weight":"20000","drag-coefficient":"1.5",)"
      R"("grill-area":"100","windshield-area":"100","windshield-angle":"90",)"
      R"("available-shifts":"0","quarter-mile-shifts":"0",)"
      R"("air-density":"0.003"})";
  const ApiAnswer old = Post("trace", body, false);
  const ApiAnswer answer = Post("trace", body, true);
  ASSERT_EQ(answer.httpStatus, 200) << answer.body;
  const json v1 = json::parse(answer.body);
  EXPECT_FALSE(v1["hasSolution"].get<bool>());
  EXPECT_TRUE(v1["points"].is_null());
  EXPECT_EQ(v1["exitStatus"], 1);
  EXPECT_EQ(answer.exitStatus, 1);
  EXPECT_EQ(v1["notes"], json::array({json::parse(old.body)["error"]}));
  EXPECT_TRUE(v1["vehicle"]["horsepower"]["outsideModel"].get<bool>());
}

// The notes are the command line's: a spec sheet's frontal area.
TEST(TraceDataTest, NotesAreTheCommandLines) {
  const std::string body = R"({"width": 74, "height": 56, "format": "csv"})";
  const ApiAnswer old = Post("trace", body, false);
  const ApiAnswer answer =
      Post("trace", R"({"width": 74, "height": 56})", true);
  ASSERT_FALSE(old.notes.empty());
  EXPECT_EQ(json::parse(answer.body)["notes"], json(old.notes));
  EXPECT_EQ(answer.notes, old.notes);
}

// A refused value names its member, with the command line's message for
// the same value (`told`: as the command line is told it).
TEST(TraceDataTest, RefusalsCarryTheirMember) {
  const struct {
    const char* body;
    const char* told;
    const char* member;
    const char* code;
  } cases[] = {
      {R"({"every": "0"})", nullptr, "every", "bad_value"},
      {R"({"every": "0.0005"})", nullptr, "every", "bad_value"},
      {R"({"weight": 30000})", nullptr, "weight", "out_of_range"},
      {R"({"units": "metric", "weight": 9500})",
       R"({"units": "metric", "weight": "9500 kg"})", "weight", "out_of_range"},
      {R"({"horsepower": "300 kg"})", nullptr, "horsepower", "bad_value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const ApiAnswer answer = Post("trace", c.body, true);
    EXPECT_EQ(answer.httpStatus, 400);
    const json error = json::parse(answer.body)["error"];
    EXPECT_EQ(error["member"], c.member);
    EXPECT_EQ(error["code"], c.code);
    const ApiAnswer old = Post("trace", c.told ? c.told : c.body, false);
    ASSERT_EQ(old.httpStatus, 400) << old.body;
    EXPECT_EQ(error["message"], json::parse(old.body)["error"]);
  }
}

}  // namespace
}  // namespace quorvel::server
