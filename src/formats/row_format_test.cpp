/*
 * Tests for the row writer, which turns a vehicle's inputs and estimated figures into one CSV line
 * or one JSON object per line. Each test builds a vehicle from DefaultInput, estimates it with
 * EstimateVehicle, and writes the header, computed rows, rejected rows or bare vehicle cells. The
 * JSON side is checked against the CSV header: HeaderColumns splits that header into names, and
 * Keys lists a parsed object's keys in their written order. The tests cover escaping, quoting,
 * UTF-8 replacement, empty and null cells, the formula columns, model-range marks and chosen
 * column subsets.
 */
#include "formats/row_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "model/classic_formulas.h"
#include "model/estimate.h"
#include "model/figures.h"
#include "model/match_figure.h"
#include "model/testing/sample_vehicles.h"
#include "values/mark_text.h"
#include "values/unit_value.h"

namespace quorvel::formats {
namespace {

// JSON with float numbers, as the rows are written.
using Json =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                         std::int64_t, std::uint64_t, float>;

// Splits the CSV header into its column names on bare commas, with no handling of quotes. This
// works only because no column name holds a comma or a quote. For example, "a,b\n" gives {"a",
// "b"}.
std::vector<std::string> HeaderColumns(bool withName, bool formulas = false) {
  std::string header;
  AppendHeader(header, OutputFormat::kCsv, withName, formulas);
  std::vector<std::string> columns;
  std::size_t start = 0;
  // Drops the header's final '\n' so that it does not stick to the last name; on an empty string
  // pop_back would be undefined.
  header.pop_back();
  while (true) {
    const std::size_t comma = header.find(',', start);
    // On the last name comma is npos, so comma - start wraps to a huge count and substr takes the
    // rest of the string.
    columns.push_back(header.substr(start, comma - start));
    if (comma == std::string::npos) return columns;
    start = comma + 1;
  }
}

// The Json alias stores objects in an ordered_map, so items() yields members in the order they
// were written; that is what lets keys be compared with the header order.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// The name mixes a quote, a newline, a tab, a control byte and a backslash; it must come back
// unchanged after parsing, which shows that each was escaped.
TEST(RowFormatTest, JsonRowsHoldTheCsvColumnsAsNumbers) {
  const VehicleInput vehicle = DefaultInput();
  const Estimate estimate = EstimateVehicle(vehicle.spec);
  std::string line;
  AppendComputedRow(line, OutputFormat::kJson, "car \"1\"\n\t\x01\\", vehicle,
                    estimate, false, NumberStyle::kExact);
  ASSERT_TRUE(line.ends_with("}\n"));
  // A single '\n' proves that the newline inside the name was written escaped and not raw, so one
  // row is still one line.
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
  const Json row = Json::parse(line);
  EXPECT_EQ(Keys(row), HeaderColumns(true));
  EXPECT_EQ(row["name"], "car \"1\"\n\t\x01\\");
  EXPECT_EQ(row["weight_lb"].get<float>(), 3400.0f);
  EXPECT_EQ(row["available_shifts"].get<std::int64_t>(), 5);
  // Comparing bit patterns, not approximate values, checks that the exact number style writes a
  // float that parses back to the identical float.
  EXPECT_EQ(
      std::bit_cast<std::uint32_t>(row["quarter_mile_time_s"].get<float>()),
      std::bit_cast<std::uint32_t>(
          estimate.figures->run.figures.quarterMileTime));
  EXPECT_EQ(row["status"], "ok");
}

// Names that are not UTF-8 (a Latin-1 file, a cut sequence) would make the
// line invalid JSON: each such byte becomes U+FFFD; CSV keeps the bytes.
TEST(RowFormatTest, JsonStringsStayValidUtf8) {
  const VehicleInput vehicle = DefaultInput();
  const Estimate estimate = EstimateVehicle(vehicle.spec);
  struct NameCase {
    std::string given;
    std::string inJson;
  };
  // The expected JSON replaces each invalid byte with EF BF BD, the UTF-8 form of U+FFFD. A cut
  // two-byte tail and an overlong pair each give two replacements, while a valid sequence passes
  // unchanged.
  const NameCase cases[] = {
      {"caf\xe9", "caf\xef\xbf\xbd"},
      {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
      {"cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},
      {"overlong \xc0\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd"},
  };
  for (const NameCase& c : cases) {
    std::string json;
    AppendComputedRow(json, OutputFormat::kJson, c.given, vehicle, estimate);
    const Json row = Json::parse(json);  // throws on invalid UTF-8
    EXPECT_EQ(row["name"], c.inJson);
    std::string csv;
    AppendComputedRow(csv, OutputFormat::kCsv, c.given, vehicle, estimate);
    // The CSV cell is the given bytes followed directly by the next comma; none of these names
    // needs quoting.
    EXPECT_TRUE(csv.starts_with(c.given + ",")) << csv;
  }
}

// A CSV cell is quoted when a reader would otherwise split it: at a comma,
// a quote or either byte of a line end.
TEST(RowFormatTest, CsvQuotesCellsThatWouldSplit) {
  const VehicleInput vehicle = DefaultInput();
  const Estimate estimate = EstimateVehicle(vehicle.spec);
  struct Case {
    std::string name;
    std::string cell;
  };
  // A quoted cell doubles each inner quote, so say "hi" becomes "say ""hi""" in quotes. A tab does
  // not split a CSV line and stays unquoted.
  const Case cases[] = {
      {"plain name", "plain name"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"a\nb", "\"a\nb\""},
      {"a\rb", "\"a\rb\""},
      {"tab\there", "tab\there"},
  };
  for (const Case& c : cases) {
    std::string csv;
    AppendComputedRow(csv, OutputFormat::kCsv, c.name, vehicle, estimate);
    EXPECT_TRUE(csv.starts_with(c.cell + ",")) << csv;
  }
}

// The slowest sample vehicle never reaches one of the mark speeds. Its time cell must be missing,
// and not zero, so that a reader cannot take it for an instant result.
TEST(RowFormatTest, SpeedsNotReachedAreEmptyNeverZero) {
  const VehicleInput vehicle{testing::SlowestVehicle()};
  const Estimate estimate = EstimateVehicle(vehicle.spec);
  ASSERT_TRUE(estimate.figures.has_value());
  // Guards the premise that this vehicle really leaves a mark step unset; without it the null
  // checks below could pass for the wrong reason.
  ASSERT_FALSE(estimate.figures->run.steps.markSteps[2].has_value());
  std::string line;
  AppendComputedRow(line, OutputFormat::kJson, std::nullopt, vehicle, estimate);
  const Json row = Json::parse(line);
  EXPECT_TRUE(row["zero_to_hundred_s"].is_null());
  EXPECT_TRUE(row["top_speed_mph"].is_number());
  std::string csv;
  AppendComputedRow(csv, OutputFormat::kCsv, std::nullopt, vehicle, estimate);
  // ",," shows that an empty CSV cell was written, and the missing ",0," shows that no zero stood
  // in for it.
  EXPECT_NE(csv.find(",,"), std::string::npos) << csv;
  EXPECT_EQ(csv.find(",0,"), std::string::npos) << csv;
}

TEST(RowFormatTest, NoSolutionKeepsTheFrontalAreaOnly) {
  const VehicleInput vehicle = DefaultInput();
  Estimate estimate = EstimateVehicle(vehicle.spec);
  // Clearing figures stands for a run with no solution while keeping the same inputs.
  estimate.figures.reset();
  std::string csv;
  AppendComputedRow(csv, OutputFormat::kCsv, std::nullopt, vehicle, estimate);
  // The other figures empty, then within_model_ranges and the status.
  EXPECT_EQ(csv, "345,0.29,3400,9.72,13.61,22,1,5,2,0.7,90,0.002,14.818" +
                     std::string(kFigureCount, ',') + "true,no solution\n");
}

// A given frontal area is an input: in either system of units its cell
// reads back as the same float (176.37 sq ft is 16.385 m2 to three decimals,
// which reads back as 176.36667 sq ft), in CSV and in JSON.
TEST(RowFormatTest, GivenFrontalAreaReadsBackAsTheSameCar) {
  // Each area is set as an input, and both unit systems are tried for each one.
  for (const float area : {176.37f, 24.9531f, 22.5f}) {
    VehicleInput vehicle = DefaultInput();
    vehicle.spec.frontalArea = area;
    const Estimate estimate = EstimateVehicle(vehicle.spec);
    for (const UnitSystem units :
         {UnitSystem::kImperial, UnitSystem::kMetric}) {
      const Unit& unit = UnitOf(Quantity::kArea, units);
      const std::string column = units == UnitSystem::kMetric
                                     ? "frontal_area_m2"
                                     : "frontal_area_sqft";
      std::string json;
      AppendComputedRow(json, OutputFormat::kJson, std::nullopt, vehicle,
                        estimate, false, NumberStyle::kReport, {}, {}, units);
      // The number as written, which a parse to float would round.
      const std::string key = "\"" + column + "\":";
      const std::size_t at = json.find(key);
      ASSERT_NE(at, std::string::npos) << json;
      const std::size_t start = at + key.size();
      // The number ends at the next member's comma or at the object's closing brace; it is kept as
      // text because parsing it to float first would round it.
      const std::string number =
          json.substr(start, json.find_first_of(",}", start) - start);
      const auto read = values::ReadFloatIn(number, unit);
      ASSERT_TRUE(read.has_value()) << json;
      // Read in the column's unit, the written text must give back the very float that was set,
      // not just a nearby one.
      EXPECT_EQ(*read, area) << column << " " << number;
      EXPECT_EQ(number, values::ShortestTextIn(area, unit));
      std::string csv;
      AppendComputedRow(csv, OutputFormat::kCsv, std::nullopt, vehicle,
                        estimate, false, NumberStyle::kReport, {}, {}, units);
      std::string cell = ",";
      cell += values::ShortestTextIn(area, unit);
      cell += ',';
      EXPECT_NE(csv.find(cell), std::string::npos) << csv;
    }
  }
}

// A vehicle outside the model's ranges (the dialogue's) is computed and
// marked false, in every row that writes a vehicle.
TEST(RowFormatTest, WithinModelRangesMarksExtrapolations) {
  // Builds the default vehicle with a single parameter changed through SetValue, so each case
  // differs from the default in one place only.
  const auto with = [](ParameterId id, ParameterValue value) {
    VehicleInput vehicle = DefaultInput();
    SetValue(vehicle, id, value);
    return vehicle;
  };
  // The horsepower cases bracket a model limit: 125 counts as within the ranges and 116 does not.
  // Zero shifts and five shifts fall outside as well.
  const struct {
    const char* name;
    VehicleInput vehicle;
    bool within;
  } cases[] = {
      {"default", DefaultInput(), true},
      {"at a model limit", with(ParameterId::kHorsepower, 125.0f), true},
      {"a little roadster", with(ParameterId::kHorsepower, 116.0f), false},
      {"a heavy pickup", with(ParameterId::kWeight, 5600.0f), false},
      {"no shift before the quarter mile",
       with(ParameterId::kQuarterMileShifts, std::int32_t{0}), false},
      {"a shift in every gear",
       with(ParameterId::kQuarterMileShifts, std::int32_t{5}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixed parameters are passed along with the spec so that the set value takes part in the
    // estimate.
    const Estimate estimate = EstimateVehicle(c.vehicle.spec, c.vehicle.fixed);
    std::string csv;
    AppendComputedRow(csv, OutputFormat::kCsv, std::nullopt, c.vehicle,
                      estimate);
    // Every case is still computed ("ok"); only the within_model_ranges cell just before the
    // status changes.
    EXPECT_TRUE(csv.ends_with(c.within ? ",true,ok\n" : ",false,ok\n")) << csv;
    std::string json;
    AppendComputedRow(json, OutputFormat::kJson, std::nullopt, c.vehicle,
                      estimate);
    EXPECT_EQ(Json::parse(json)["within_model_ranges"], c.within);
    std::string members;
    // The bare vehicle cells carry the same within_model_ranges member, so wrapping them in braces
    // makes a parseable object.
    AppendVehicleCells(members, OutputFormat::kJson, c.vehicle, estimate,
                       NumberStyle::kReport);
    EXPECT_EQ(Json::parse("{" + members + "}")["within_model_ranges"],
              c.within);
  }
}

// A rejected row keeps each input as the text it was given. A given string, even one that is not a
// number, is written as text. An empty string and an unset cell both become null, and so does
// every figure.
TEST(RowFormatTest, RejectedRowsHoldTextsAndNulls) {
  std::array<GivenCell, kInputCount> inputs;
  inputs[0] = "1,5\"";
  inputs[1] = "";
  std::string json;
  AppendRejectedRow(json, OutputFormat::kJson, GivenCell(), inputs, "why");
  const Json row = Json::parse(json);
  EXPECT_EQ(Keys(row), HeaderColumns(true));
  EXPECT_TRUE(row["name"].is_null());
  EXPECT_EQ(row["horsepower"], "1,5\"");
  EXPECT_TRUE(row["drag_coefficient"].is_null());
  EXPECT_TRUE(row["weight_lb"].is_null());
  EXPECT_TRUE(row["frontal_area_sqft"].is_null());
  EXPECT_TRUE(row["within_model_ranges"].is_null());
  EXPECT_EQ(row["status"], "rejected: why");
  std::string csv;
  // The first cell holds a comma and a quote, so it is quoted with the quote doubled. The status
  // holds a comma and is quoted too.
  AppendRejectedRow(csv, OutputFormat::kCsv, std::nullopt, inputs, "a, b");
  // The other inputs, every figure and within_model_ranges empty, then the
  // status.
  EXPECT_EQ(csv, "\"1,5\"\"\"" +
                     std::string(kInputCount + kFigureCount + 1, ',') +
                     "\"rejected: a, b\"\n");
}

TEST(RowFormatTest, FormulaColumnsStandBeforeTheStatus) {
  const std::vector<std::string> plain = HeaderColumns(false);
  const std::vector<std::string> columns = HeaderColumns(false, true);
  // The three classic rules add one time column and one speed column each, six in all.
  ASSERT_EQ(columns.size(), plain.size() + 6);
  // Everything but the last two plain columns, within_model_ranges and status, stays in place
  // ahead of the added columns.
  EXPECT_TRUE(std::equal(plain.begin(), plain.end() - 2, columns.begin()));
  const std::vector<std::string> added(columns.end() - 8, columns.end());
  EXPECT_EQ(
      added,
      (std::vector<std::string>{
          "huntington_quarter_mile_time_s", "huntington_quarter_mile_speed_mph",
          "fox_quarter_mile_time_s", "fox_quarter_mile_speed_mph",
          "hale_quarter_mile_time_s", "hale_quarter_mile_speed_mph",
          "within_model_ranges", "status"}));
}

// The rules need only the power and the weight: a run without a solution
// still has them, a rejected row has none.
TEST(RowFormatTest, FormulaCellsFollowTheRowsKind) {
  const VehicleInput vehicle = DefaultInput();
  Estimate estimate = EstimateVehicle(vehicle.spec);
  for (const bool solved : {true, false}) {
    SCOPED_TRACE(solved ? "solved" : "no solution");
    // From the second pass on, figures stays reset; the formula cells must still come out because
    // they use only the inputs.
    if (!solved) estimate.figures.reset();
    std::string line;
    AppendComputedRow(line, OutputFormat::kJson, std::nullopt, vehicle,
                      estimate, true, NumberStyle::kExact);
    const Json row = Json::parse(line);
    EXPECT_EQ(Keys(row), HeaderColumns(false, true));
    // 6.290 * (3400 / 345)^(1/3) s and 234 * (345 / 3400)^(1/3) mph.
    EXPECT_NEAR(row["huntington_quarter_mile_time_s"].get<float>(), 13.4856,
                1e-4);
    EXPECT_NEAR(row["hale_quarter_mile_speed_mph"].get<float>(), 109.143, 1e-3);
    // The second classic rule is applied directly, and its speed must match the written cell bit
    // for bit.
    const ClassicQuarterMile fox = ApplyClassicRule(
        kClassicRules[1], vehicle.spec.horsepower, vehicle.spec.weightPounds);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(
                  row["fox_quarter_mile_speed_mph"].get<float>()),
              std::bit_cast<std::uint32_t>(fox.speed));
  }
  std::array<GivenCell, kInputCount> inputs;
  std::string csv;
  AppendRejectedRow(csv, OutputFormat::kCsv, std::nullopt, inputs, "why", true);
  // Every input, figure and formula cell is empty, plus within_model_ranges, so all cells before
  // the status are empty. With no name column there is one comma per cell.
  const std::size_t cells =
      kInputCount + kFigureCount + 2 * kClassicRules.size() + 1;
  EXPECT_EQ(csv, std::string(cells, ',') + "rejected: why\n");
}

// The header names every figure of the table once, in the table's order,
// after the inputs; the lists in help texts and messages agree.
TEST(RowFormatTest, HeaderNamesTheFiguresOfTheTableInOrder) {
  const std::vector<std::string> columns = HeaderColumns(false);
  // The two extra columns are within_model_ranges and status; the plain header has no name column.
  ASSERT_EQ(columns.size(), kInputCount + kFigureCount + 2);
  std::string all;
  std::string matchable;
  for (std::size_t i = 0; i < kFigureCount; ++i) {
    const Figure& figure = kFigures[i];
    EXPECT_EQ(columns[kInputCount + i], figure.column);
    // The lookup must return the table's own entry by address, not a copy.
    EXPECT_EQ(FindFigureByColumn(figure.column), &figure);
    all += (all.empty() ? "" : ", ") + std::string(figure.column);
    if (figure.matchable) {
      matchable += (matchable.empty() ? "" : ", ") + std::string(figure.column);
    }
  }
  EXPECT_EQ(FigureColumnList(FigureChoice::kAll), all);
  EXPECT_EQ(FigureColumnList(FigureChoice::kMatchable), matchable);
  // Pins the matchable subset, so that marking another figure matchable shows up here as a
  // deliberate change.
  EXPECT_EQ(matchable,
            "zero_to_sixty_s, zero_to_eighty_s, zero_to_hundred_s, "
            "quarter_mile_time_s, quarter_mile_speed_mph, top_speed_mph");
  for (const std::string_view other :
       {"horsepower", "status", "", "quarter_mile_time"}) {
    EXPECT_EQ(FindFigureByColumn(other), nullptr) << other;
  }
}

// match writes its own fields around the vehicle's cells.
TEST(RowFormatTest, VehicleCellsAreTheRowWithoutNameAndStatus) {
  const VehicleInput vehicle = DefaultInput();
  const Estimate estimate = EstimateVehicle(vehicle.spec);
  std::string names;
  AppendVehicleColumnNames(names);
  std::string header;
  AppendHeader(header, OutputFormat::kCsv, false);
  // The vehicle column names are the whole header minus the status; the name column is absent
  // because withName is false.
  EXPECT_EQ(names + ",status\n", header);
  std::string cells;
  AppendVehicleCells(cells, OutputFormat::kCsv, vehicle, estimate,
                     NumberStyle::kReport);
  std::string row;
  AppendComputedRow(row, OutputFormat::kCsv, std::nullopt, vehicle, estimate);
  EXPECT_EQ(cells + ",ok\n", row);
  std::string members;
  AppendVehicleCells(members, OutputFormat::kJson, vehicle, estimate,
                     NumberStyle::kReport);
  std::string object;
  AppendComputedRow(object, OutputFormat::kJson, std::nullopt, vehicle,
                    estimate);
  // In JSON, the vehicle cells are the object's members without braces, so the row is "{", those
  // members, the status member, "}" and a newline.
  EXPECT_EQ("{" + members + ",\"status\":\"ok\"}\n", object);
}

TEST(RowFormatTest, JsonHasNoHeader) {
  std::string out;
  AppendHeader(out, OutputFormat::kJson, true);
  // JSON lines describe themselves by their keys, so AppendHeader writes nothing for them.
  EXPECT_EQ(out, "");
}

// A line's CSV cells; none of these rows' cells is quoted.
std::vector<std::string> CsvCells(std::string line) {
  std::vector<std::string> cells;
  line.pop_back();
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    cells.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return cells;
    start = comma + 1;
  }
}

// The chosen columns are the whole row's cells under those names, in the
// order given, in either format, for computed and rejected rows alike; a
// name of the other system of units stands for the row's own.
TEST(RowFormatTest, ChosenColumnsAreTheRowsCellsInTheGivenOrder) {
  struct Case {
    std::string_view list;
    bool withName;
    bool formulas;
    std::string_view marks;
    UnitSystem units;
    std::vector<std::string> header;  // as the chosen header names them
  };
  // Extra passed columns, used only in the cases that also write the name.
  const std::vector<std::string> passed = {"year", "make"};
  const Case cases[] = {
      {"status,quarter_mile_time_s,horsepower",
       false,
       false,
       "",
       UnitSystem::kImperial,
       {"status", "quarter_mile_time_s", "horsepower"}},
      {"make,name,weight_lb,year",
       true,
       false,
       "",
       UnitSystem::kImperial,
       {"make", "name", "weight_lb", "year"}},
      {"fox_quarter_mile_speed_mph,within_model_ranges,"
       "huntington_quarter_mile_time_s",
       false,
       true,
       "",
       UnitSystem::kImperial,
       {"fox_quarter_mile_speed_mph", "within_model_ranges",
        "huntington_quarter_mile_time_s"}},
      {"speed_at_660_ft_mph,time_to_100_kmh_s,top_speed_mph",
       false,
       false,
       "0-100kmh,eighth",
       UnitSystem::kImperial,
       {"speed_at_660_ft_mph", "time_to_100_kmh_s", "top_speed_mph"}},
      // Metric rows by their own names and by the imperial ones.
      {"weight_kg,horsepower,quarter_mile_speed_kmh,hale_quarter_mile_speed_"
       "mph,"
       "speed_at_660_ft_mph,time_to_100_kmh_s",
       false,
       true,
       "0-100kmh,eighth",
       UnitSystem::kMetric,
       {"weight_kg", "power_kw", "quarter_mile_speed_kmh",
        "hale_quarter_mile_speed_kmh", "speed_at_660_ft_kmh",
        "time_to_100_kmh_s"}},
      {"status", false, false, "", UnitSystem::kMetric, {"status"}},
  };
  const VehicleInput vehicle = DefaultInput();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    std::vector<Mark> marks;
    // The mark lists used here are known to parse, so the result is dereferenced without a check.
    if (!c.marks.empty()) marks = *values::ReadMarks(c.marks);
    for (Mark& mark : marks) {
      if (!mark.speedColumn.empty()) {
        // Each mark's speed column is renamed into the case's speed unit, so the metric case sees
        // kmh names.
        mark.speedColumn =
            ColumnInUnit(mark.speedColumn, UnitOf(Quantity::kSpeed, c.units));
      }
    }
    const std::span<const std::string> rowPassed =
        c.withName ? std::span<const std::string>(passed)
                   : std::span<const std::string>();
    // make is passed with no value, so its cell must come out empty or null, just as in the whole
    // row.
    const PassedCell passedCells[] = {{"year", "1999"}, {"make", std::nullopt}};
    const std::span<const PassedCell> cells =
        c.withName ? std::span<const PassedCell>(passedCells)
                   : std::span<const PassedCell>();
    const std::optional<std::string_view> name =
        c.withName ? std::optional<std::string_view>("car") : std::nullopt;
    // In the metric case, imperial names such as horsepower and hale_quarter_mile_speed_mph select
    // the metric columns power_kw and hale_quarter_mile_speed_kmh.
    const auto choice = ChooseColumns(
        c.list, RowColumns(c.withName, c.formulas, rowPassed, marks, c.units));
    ASSERT_TRUE(choice) << choice.error();
    EXPECT_EQ(choice->names, c.header);
    const Estimate estimate =
        EstimateVehicle(vehicle.spec, vehicle.fixed, marks);
    std::array<GivenCell, kInputCount> inputs;
    // Gives the rejected row one non-empty input, so a picked horsepower cell is not always blank.
    inputs[0] = "lots";
    // Writes a header, then one computed row and one rejected row: three CSV lines, or two JSON
    // lines since JSON has no header.
    const auto writeRows = [&](OutputFormat format,
                               const ColumnChoice* chosen) {
      std::string text;
      AppendHeader(text, format, c.withName, c.formulas, rowPassed, marks,
                   c.units, chosen);
      AppendComputedRow(text, format, name, vehicle, estimate, c.formulas,
                        NumberStyle::kReport, cells, marks, c.units, chosen);
      AppendRejectedRow(
          text, format,
          c.withName ? std::optional<GivenCell>("car") : std::nullopt, inputs,
          "why", c.formulas, cells, marks, c.units, chosen);
      return text;
    };
    // CSV: each line's cells picked from the whole row's by the header.
    std::istringstream all(writeRows(OutputFormat::kCsv, nullptr));
    std::istringstream chosen(writeRows(OutputFormat::kCsv, &*choice));
    std::string allLine, chosenLine;
    std::getline(all, allLine);
    const std::vector<std::string> header = CsvCells(allLine + "\n");
    std::getline(chosen, chosenLine);
    EXPECT_EQ(CsvCells(chosenLine + "\n"), c.header);
    for (int row = 0; row < 2; ++row) {
      ASSERT_TRUE(std::getline(all, allLine));
      ASSERT_TRUE(std::getline(chosen, chosenLine));
      const std::vector<std::string> whole = CsvCells(allLine + "\n");
      std::vector<std::string> picked;
      for (const std::string& column : c.header) {
        // Finds the chosen column's position in the full header so the matching cell of the whole
        // row can be picked.
        const auto at = std::ranges::find(header, column);
        ASSERT_NE(at, header.end()) << column;
        picked.push_back(whole[static_cast<std::size_t>(at - header.begin())]);
      }
      EXPECT_EQ(CsvCells(chosenLine + "\n"), picked);
    }
    // The chosen output must stop after the two rows, with nothing extra written.
    EXPECT_FALSE(std::getline(chosen, chosenLine));
    // JSON: the whole object's members under those keys, in that order.
    std::istringstream allJson(writeRows(OutputFormat::kJson, nullptr));
    std::istringstream chosenJson(writeRows(OutputFormat::kJson, &*choice));
    for (int row = 0; row < 2; ++row) {
      ASSERT_TRUE(std::getline(allJson, allLine));
      ASSERT_TRUE(std::getline(chosenJson, chosenLine));
      const Json whole = Json::parse(allLine);
      const Json picked = Json::parse(chosenLine);
      EXPECT_EQ(Keys(picked), c.header);
      for (const std::string& column : c.header) {
        EXPECT_EQ(picked[column], whole[column]) << column;
      }
    }
  }
}

// Without a choice nothing changes; the chosen cells of one row do not
// leak into the next.
TEST(RowFormatTest, ChosenRowsFollowOneAnother) {
  // The second row changes horsepower to 100.5; the expected text shows that its cells are written
  // afresh and do not repeat the first row's 345.
  const auto choice = ChooseColumns("status,horsepower", RowColumns(false));
  ASSERT_TRUE(choice);
  VehicleInput vehicle = DefaultInput();
  std::string out;
  AppendHeader(out, OutputFormat::kCsv, false, false, {}, {},
               UnitSystem::kImperial, &*choice);
  for (const float horsepower : {345.0f, 100.5f}) {
    vehicle.spec.horsepower = horsepower;
    AppendComputedRow(out, OutputFormat::kCsv, std::nullopt, vehicle,
                      EstimateVehicle(vehicle.spec), false,
                      NumberStyle::kReport, {}, {}, UnitSystem::kImperial,
                      &*choice);
  }
  EXPECT_EQ(out, "status,horsepower\nok,345\nok,100.5\n");
}

}  // namespace
}  // namespace quorvel::formats
