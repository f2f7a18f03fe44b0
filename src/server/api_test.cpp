#include "server/api.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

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

}  // namespace
}  // namespace quorvel::server
