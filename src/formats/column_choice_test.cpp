/*
 * Checks ChooseColumns on fixed rows: the order of the places it builds, which column wins when a
 * copied column shares a program column's name, and the exact wording of each error it returns.
 */
#include "formats/column_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::formats {
namespace {

// Only weight has a different name in the other system; the fallback error lists these names in
// this order.
const std::vector<RowColumn> kColumns = {
    {"name", "name"},
    {"weight_kg", "weight_lb"},
    {"quarter_mile_time_s", "quarter_mile_time_s"},
    {"status", "status"},
};

TEST(ColumnChoiceTest, PlacesEachChosenColumnInTheGivenOrder) {
  const auto choice = ChooseColumns("status,weight_lb,name", kColumns);
  ASSERT_TRUE(choice) << choice.error();
  EXPECT_EQ(choice->names,
            (std::vector<std::string>{"status", "weight_kg", "name"}));
  // places follows the row's columns: status is chosen first (0), weight second (1), name third
  // (2), and quarter_mile_time_s is left out.
  EXPECT_EQ(choice->places,
            (std::vector<std::int32_t>{2, 1, ColumnChoice::kLeftOut, 0}));
}

// A copied column may bear a name of the program's own: the name takes the
// program's column, in either system's name; a copied column's own name
// takes it.
TEST(ColumnChoiceTest, TheProgramsColumnBeforeACopiedOneOfItsName) {
  const std::vector<RowColumn> columns = {
      {"name", "name"},
      {"top_speed_mph", "top_speed_mph", true},
      {"year", "year", true},
      {"top_speed_mph", "top_speed_kmh"},
  };
  for (const std::string_view list :
       {"top_speed_mph,year", "top_speed_kmh,year"}) {
    const auto choice = ChooseColumns(list, columns);
    ASSERT_TRUE(choice) << choice.error();
    // Either spelling of top_speed reaches the program's column at index 3, chosen first (0); year
    // exists only as a copied column, so index 2 takes it (1).
    EXPECT_EQ(choice->places,
              (std::vector<std::int32_t>{ColumnChoice::kLeftOut,
                                         ColumnChoice::kLeftOut, 1, 0}))
        << list;
  }
}

TEST(ColumnChoiceTest, RefusesWhatNamesNoColumnOnce) {
  struct Case {
    std::string_view list;
    std::string error;
  };
  const Case cases[] = {
      {"", "--columns names no column"},
      {"name,,status",
       "--columns has an empty name: give the columns as a,b,c"},
      {"status,", "--columns has an empty name: give the columns as a,b,c"},
      {"quarter_mile_tme_s",
       "--columns: 'quarter_mile_tme_s' is not a column of these rows; did "
       "you mean 'quarter_mile_time_s'?"},
      {"Status",
       "--columns: 'Status' is not a column of these rows; did you mean "
       "'status'?"},
      {"time_to_100_kmh_s",
       "--columns: 'time_to_100_kmh_s' is not a column of these rows; they "
       "are name, weight_kg, quarter_mile_time_s, status"},
      {"status,name,status", "--columns names 'status' twice"},
      {"weight_kg,weight_lb",
       "--columns names 'weight_kg' twice ('weight_lb' is its name in the "
       "other system of units)"},
  };
  for (const Case& c : cases) {
    const auto choice = ChooseColumns(c.list, kColumns);
    // Every case must fail, with an error matching word for word, suggestion or column list
    // included.
    ASSERT_FALSE(choice) << c.list;
    EXPECT_EQ(choice.error(), c.error);
  }
}

}  // namespace
}  // namespace quorvel::formats
