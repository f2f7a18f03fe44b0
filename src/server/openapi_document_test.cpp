#include "server/openapi_document.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "server/api.h"
#include "values/option_table.h"
#include "values/vehicle_options.h"

namespace quorvel::server {
namespace {

using nlohmann::json;

const json& Document() {
  static const json document = json::parse(OpenApiDocument());
  return document;
}

json Schema(std::string_view name) {
  return Document()["components"]["schemas"][std::string(name)];
}

json Post(std::string_view endpoint, const json& members) {
  ApiRequest request;
  request.endpoint = endpoint;
  const std::string body = members.dump();
  request.body = body;
  const ApiAnswer answer = AnswerPostV1(request);
  return answer.httpStatus == 200 ? json::object() : json::parse(answer.body);
}

constexpr const char* kEndpoints[] = {"estimate", "trace", "match", "sweep",
                                      "plot"};

std::string RequestName(std::string endpoint) {
  endpoint[0] = static_cast<char>(endpoint[0] - 'a' + 'A');
  return endpoint + "Request";
}

// The members a request schema names are those the server takes: every
// name an option has anywhere, given to each endpoint, is never refused
// as unknown or not allowed where the schema names it, and always refused
// where it does not, whatever its value (an option a subcommand takes only
// to refuse it, as sweep does a spec sheet's, is left out too).
TEST(OpenApiDocumentTest, RequestSchemasNameTheMembersTheServerTakes) {
  std::set<std::string> names = {"points", "plot"};
  for (const values::Option& option : values::kOptions) {
    names.emplace(option.name);
  }
  for (const auto& vehicle : values::kVehicleOptions) {
    names.emplace(vehicle.name);
  }
  for (const char* endpoint : kEndpoints) {
    const json properties = Schema(RequestName(endpoint))["properties"];
    for (const std::string& name : names) {
      for (const json& value : {json(true), json("1")}) {
        SCOPED_TRACE(std::string(endpoint) + " " + name + " " + value.dump());
        const json error = Post(endpoint, json{{name, value}});
        if (!properties.contains(name)) {
          EXPECT_TRUE(error.contains("error"));
        } else if (error.contains("error")) {
          EXPECT_NE(error["error"]["code"], "unknown_member");
          EXPECT_NE(error["error"]["code"], "not_allowed");
        }
      }
    }
  }
}

// A vehicle option's range in each system is the server's: its limits are
// accepted as numbers of that system's unit, a little beyond them refused
// as out of range.
TEST(OpenApiDocumentTest, RangesAreTheServersInEachSystem) {
  const json schema = Schema("EstimateRequest");
  for (const char* units : {"imperial", "metric"}) {
    const json& ranges =
        schema[std::string(units) == "metric" ? "then" : "else"]["properties"];
    for (const auto& [name, range] : ranges.items()) {
      SCOPED_TRACE(std::string(units) + " " + name);
      // The quarter-mile shifts are bounded by the available ones too,
      // which the available shifts' limits give none of.
      if (name == "quarter-mile-shifts") continue;
      const auto with = [&units, &name](const json& value) {
        json members = {{"units", units}, {name, value}};
        if (name == "available-shifts") members["quarter-mile-shifts"] = 0;
        return Post("estimate", members);
      };
      for (const json& limit : {range["minimum"], range["maximum"]}) {
        EXPECT_EQ(with(limit), json::object()) << limit;
      }
      const bool integer = range["maximum"].is_number_integer();
      const double lowest = range["minimum"].get<double>();
      const double highest = range["maximum"].get<double>();
      for (const json& beyond :
           {integer ? json(range["minimum"].get<int>() - 1)
                    : json(lowest - std::max(lowest, 1.0) / 1000),
            integer ? json(range["maximum"].get<int>() + 1)
                    : json(highest * 1.001)}) {
        const json error = with(beyond);
        ASSERT_TRUE(error.contains("error")) << beyond;
        EXPECT_EQ(error["error"]["member"], name);
        EXPECT_EQ(error["error"]["code"], "out_of_range");
      }
      if (range.contains("default")) {
        EXPECT_EQ(with(range["default"]), json::object());
      }
    }
  }
}

// Every code an error may carry is in the error schema.
TEST(OpenApiDocumentTest, ErrorsListEveryCode) {
  const json codes =
      Schema("Error")["properties"]["error"]["properties"]["code"]["enum"];
  for (int code = 0; code <= static_cast<int>(ErrorCode::kWriteFailed);
       ++code) {
    EXPECT_NE(
        std::ranges::find(codes, ErrorCodeName(static_cast<ErrorCode>(code))),
        codes.end());
  }
  EXPECT_EQ(Document()["openapi"], "3.1.0");
}

}  // namespace
}  // namespace quorvel::server
