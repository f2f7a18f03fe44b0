/*
 * Tests for reading batch vehicle files: how MapColumns turns a header into a ColumnMap or an
 * error, how AppendBatchRow writes one computed or rejected row, what AllCellsEmpty counts as
 * blank, and how BatchRowVehicle applies spec-sheet cells. Each test first turns header text into
 * fields with FirstRecord, maps them with MapColumns, and only then reads rows with that map. The
 * rows depend on the map for their field count, column positions, units and decimal commas.
 * OutputRow and SheetRow wrap this sequence for one row, as CSV text or as a short summary of the
 * vehicle. Two tests check the output against the core itself: EstimateVehicle's figures bit for
 * bit, and AppendComputedRow's row for the same vehicle.
 */
#include "formats/batch_rows.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>
#include <vector>

#include "formats/csv_reader.h"
#include "formats/vehicle_columns.h"
#include "io/decimal_text.h"
#include "io/testing/console_doubles.h"
#include "io/testing/lines.h"
#include "model/estimate.h"
#include "model/figures.h"
#include "values/number_text.h"

namespace quorvel::formats {
namespace {

using quorvel::testing::Cells;
using quorvel::testing::StringSource;

// The fields of the first record of `text`.
std::vector<std::string> FirstRecord(const std::string& text) {
  // The header goes through the CSV reader, as a file's would, so quoting, "\r\n" line ends and a
  // comma inside quotes are handled here exactly as in a real file.
  StringSource source(text);
  CsvReader reader(source);
  // Next's result is dereferenced and must be true, meaning a record was read. A failed
  // expectation is reported, but the fields are still returned, so the case that follows then
  // fails on its own terms.
  EXPECT_TRUE(*reader.Next());
  // The fields are copied into owned strings because the reader is local and is gone once this
  // function returns.
  return {reader.fields().begin(), reader.fields().end()};
}

// Output row of one input row under `header`, without its line end.
std::string OutputRow(const std::string& header,
                      std::vector<std::string_view> cells, bool& rejected) {
  // The map uses the default decimalComma of false, so a cell such as "12,5" is not a number under
  // this helper.
  const auto columns = MapColumns(FirstRecord(header));
  EXPECT_TRUE(columns.has_value());
  std::string out;
  // AppendBatchRow returns true when the row was rejected. The text is appended either way: the
  // computed figures, or the echoed cells and the reason.
  rejected = AppendBatchRow(out, OutputFormat::kCsv, *columns, cells);
  // Every row ends with '\n'. That is checked before it is dropped, so the expected strings below
  // carry no line end.
  EXPECT_TRUE(out.ends_with('\n'));
  out.pop_back();
  return out;
}

// These are the names, in this order, that the unknown-column and repeated-column messages list
// after "accepted:". Imperial, metric and spec-sheet names all appear, and the gearbox comes last.
const std::string kAccepted =
    "name, horsepower, power_kw, power_ps, drag_coefficient, weight_lb, "
    "weight_kg, grill_area_sqft, grill_area_m2, windshield_area_sqft, "
    "windshield_area_m2, windshield_angle_deg, wheelspin_time_s, "
    "available_shifts, quarter_mile_shifts, shift_time_s, "
    "drivetrain_efficiency_pct, air_density_slug_ft3, air_density_kg_m3, "
    "frontal_area_sqft, frontal_area_m2, width_in, width_mm, height_in, "
    "height_mm, curb_lb, curb_kg, load_lb, load_kg, gears, gearbox";

// An empty error means the header is accepted. A trailing comma yields an empty last name, which
// is a column of nothing: "name," is therefore refused as having no vehicle column, and the
// message lists only "name". Three power columns report only the first pair found, power_ps and
// horsepower.
TEST(MapColumnsTest, HeadersInAnyOrderAndSubset) {
  const struct {
    std::string name;
    std::string header;
    std::string error;  // empty: accepted
  } cases[] = {
      {"all columns, shuffled",
       "quarter_mile_shifts,name,horsepower,drag_coefficient,weight_lb,"
       "grill_area_sqft,windshield_area_sqft,windshield_angle_deg,"
       "wheelspin_time_s,available_shifts\n",
       ""},
      {"one column", "weight_lb\n", ""},
      {"quoted names", "\"name\",\"weight_lb\"\n", ""},
      {"byte-order mark", "\xEF\xBB\xBFweight_lb,name\n", ""},
      {"crlf", "weight_lb,name\r\n", ""},
      {"spaces around names, any case", "Weight_LB , NAME\n", ""},
      {"a comma ending the line", "name,weight_lb,\n", ""},
      {"columns not read", "make,name,year,weight\n", ""},
      {"a slip of a short name", "name,horsepowr\n",
       "unknown column 'horsepowr' (accepted: " + kAccepted +
           "); did you mean 'horsepower'?"},
      {"two slips in a long name", "wieght_lbs\n",
       "unknown column 'wieght_lbs' (accepted: " + kAccepted +
           "); did you mean 'weight_lb'?"},
      {"a slip in another case", "NAMES\n",
       "unknown column 'NAMES' (accepted: " + kAccepted +
           "); did you mean 'name'?"},
      {"repeated", "weight_lb,horsepower,weight_lb\n",
       "repeated column 'weight_lb' (accepted: " + kAccepted + ")"},
      {"repeated in another case", "Horsepower,horsepower\n",
       "repeated column 'horsepower' (accepted: " + kAccepted + ")"},
      {"metric columns",
       "Power_KW,weight_kg,frontal_area_m2,air_density_kg_m3\n", ""},
      {"a slip of a metric name", "weight_kgs\n",
       "unknown column 'weight_kgs' (accepted: " + kAccepted +
           "); did you mean 'weight_kg'?"},
      {"one value in two units", "name,weight_lb,weight_kg\n",
       "columns 'weight_lb' and 'weight_kg' give the same value in two units; "
       "keep one"},
      {"the power in three units", "power_ps,horsepower,power_kw\n",
       "columns 'power_ps' and 'horsepower' give the same value in two units; "
       "keep one"},
      {"labels as people write them", "Name,HP,Weight (lb),Gearbox\n", ""},
      {"one value under two names", "hp,Horsepower\n",
       "columns 'hp' and 'Horsepower' give the same value; keep one"},
      {"a common name in another unit", "Weight (lb),mass kg\n",
       "columns 'Weight (lb)' and 'mass kg' give the same value in two "
       "units; keep one"},
      {"a unit that is not the value's", "name,Power (kg)\n",
       "column 'Power (kg)': kg is a unit of weight; a power takes hp or PS "
       "or kW"},
      {"no vehicle column", "name,year,make\n",
       NoVehicleColumnMessage({"name", "year", "make"})},
      {"the name alone, a comma ending the line", "name,\n",
       NoVehicleColumnMessage({"name"})},
      {"the gearbox alone", "gearbox\n", ""},
      // A car's spec sheet's columns, refused for the whole file beside what
      // they give or without their partner.
      {"the road tests' columns",
       "article,year,name,hp_sae_net,trans,width_in,height_in,curb_lb,"
       "zero_to_60_s\n",
       ""},
      {"spelled out",
       "Name,HP,Curb weight (lb),Load (lb),Width (mm),Height (in),Gears,"
       "Transmission\n",
       ""},
      {"a spec-sheet column alone", "gears\n", ""},
      {"a curb weight and a weight", "curb_lb,weight_lb\n",
       "weight_lb cannot be given with curb_lb, whose sum with load_lb is "
       "the weight: give one of them"},
      {"a width and a frontal area", "Width (mm),Height (mm),frontal_area_m2\n",
       "Width (mm) and Height (mm) give the frontal area, so "
       "frontal_area_sqft cannot be given with them"},
      {"a height and a grill area", "width_in,height_in,grill_area_sqft\n",
       "width_in and height_in give the frontal area, so grill_area_sqft "
       "cannot be given with them"},
      {"a width without a height", "hp,Width (mm)\n",
       "Width (mm) needs height_in: the frontal area is 0.84 x width x "
       "height"},
      {"a load without a curb weight", "hp,load_kg\n",
       "load_kg is what the car carries beyond curb_lb: give that too"},
      {"the gears and the available shifts", "Gears,available_shifts\n",
       "Gears gives the available shifts, so available_shifts cannot be "
       "given with it"},
      {"two names of the gearbox", "trans,gearbox\n",
       "columns 'trans' and 'gearbox' give the same value; keep one"},
      {"a spec-sheet value twice", "curb_lb,Curb weight (kg)\n",
       "columns 'curb_lb' and 'Curb weight (kg)' give the same value; keep "
       "one"},
  };
  // Each case is traced by its name, so a failing header is identified in the output.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto columns = MapColumns(FirstRecord(c.header));
    // An accepted map is compared as an empty string, so a single EXPECT_EQ checks both outcomes
    // and shows the unexpected message when one appears.
    EXPECT_EQ(columns.has_value() ? "" : columns.error(), c.error);
  }
  // With a byte-order mark and CRLF, the header still counts 2 fields. Name sits at index 1 and
  // weight at index 0, so neither the mark nor the line end shifts the indexes.
  const auto columns =
      MapColumns(FirstRecord("\xEF\xBB\xBFweight_lb,name\r\n"));
  EXPECT_EQ(columns->fieldCount, 2u);
  EXPECT_EQ(columns->name, 1u);
  EXPECT_EQ(columns->parameters[static_cast<std::size_t>(ParameterId::kWeight)],
            0u);
}

// A file of decimal commas: a parameter's "298,3" is 298.3 (and a point is
// read too); a name's commas are its own; a rejected row writes its numbers
// with points, as the output always does.
TEST(AppendBatchRowTest, DecimalCommasReadAsPoints) {
  const std::string header = "name,power_kw,weight_kg,drag_coefficient\n";
  // This map is built with decimalComma true. The map built later from the same header uses false,
  // so the two rows differ only in how their numbers are read.
  const auto commas = MapColumns(FirstRecord(header), true);
  ASSERT_TRUE(commas.has_value());
  // "a, b" is the name, and its comma stays part of the name. "298,3" and "0,31" are decimals,
  // while "1315.4" shows a point is still read in a comma file.
  const std::vector<std::string_view> commaCells = {"a, b", "298,3", "1315.4",
                                                    "0,31"};
  const std::vector<std::string_view> pointCells = {"a, b", "298.3", "1315.4",
                                                    "0.31"};
  // 13,5 kg is 13.5 kg, far below the weight range, so this row is rejected after its numbers were
  // read.
  const std::vector<std::string_view> tooLight = {"a", "298,3", "13,5", "0,31"};
  std::string fromCommas;
  EXPECT_FALSE(
      AppendBatchRow(fromCommas, OutputFormat::kCsv, *commas, commaCells));
  std::string fromPoints;
  EXPECT_FALSE(AppendBatchRow(fromPoints, OutputFormat::kCsv,
                              *MapColumns(FirstRecord(header)), pointCells));
  // Comma cells and point cells must yield identical output, so the decimal comma only changes
  // reading.
  EXPECT_EQ(fromCommas, fromPoints);
  // The output order is name, horsepower, drag coefficient. 298.3 kW is written as 400.0269 hp,
  // and the name is quoted because it holds a comma.
  EXPECT_TRUE(fromCommas.starts_with("\"a, b\",400.0269,0.31,")) << fromCommas;

  std::string rejected;
  EXPECT_TRUE(AppendBatchRow(rejected, OutputFormat::kCsv, *commas, tooLight));
  // The rejected row echoes its cells under the program's columns, with points and with the metric
  // column's unit attached: "298.3 kW" under horsepower and "13.5 kg" under weight.
  EXPECT_TRUE(rejected.starts_with("a,298.3 kW,0.31,13.5 kg,")) << rejected;
}

TEST(AllCellsEmptyTest, OnlyARowOfEmptyCellsIsBlank) {
  // A row of one empty cell counts as blank. A cell holding "0" is not empty, so that row holds a
  // vehicle.
  EXPECT_TRUE(AllCellsEmpty(std::vector<std::string>{""}));
  EXPECT_TRUE(AllCellsEmpty(std::vector<std::string>{"", "", ""}));
  EXPECT_FALSE(AllCellsEmpty(std::vector<std::string>{"", "0"}));
  EXPECT_FALSE(AllCellsEmpty(std::vector<std::string>{"a", ""}));
}

TEST(AppendBatchRowTest, MissingColumnsTakeTheirDefaults) {
  bool rejected = true;
  const std::string row =
      OutputRow("weight_lb,name\n", {"3000", "a"}, rejected);
  EXPECT_FALSE(rejected);
  // The defaults fill the classic inputs in order: 345 hp, drag 0.29, then the given 3000 lb, then
  // grill 9.72, windshield 13.61, angle 22, wheelspin 1, available shifts 5 and quarter-mile
  // shifts 2.
  EXPECT_TRUE(row.starts_with("a,345,0.29,3000,9.72,13.61,22,1,5,2,")) << row;
  // The last cell is the status, "ok" for a computed row.
  EXPECT_TRUE(row.ends_with(",ok")) << row;
}

// The same cars in metric columns, in cells with units of their own and in
// the program's columns: the same rows, values converted exactly.
TEST(AppendBatchRowTest, ValuesInAnyUnitGiveTheSameRow) {
  bool rejected = true;
  // The imperial row is the reference that the metric row and the own-units row below must equal
  // character for character.
  const std::string imperial = OutputRow(
      "name,horsepower,weight_lb,grill_area_sqft,windshield_area_sqft\n",
      {"a", "345", "3400", "9.72", "13.61"}, rejected);
  EXPECT_FALSE(rejected) << imperial;
  // 345 hp, 3400 lb, 9.72 and 13.61 sq ft exactly.
  const std::string metric =
      OutputRow("name,power_kw,weight_kg,grill_area_m2,windshield_area_m2\n",
                {"a", "257.2664556958832259", "1542.2140580", "0.9030175488",
                 "1.2644103744"},
                rejected);
  // The metric cells are the imperial values converted exactly, so the row matches the imperial
  // row in every figure.
  EXPECT_FALSE(rejected) << metric;
  EXPECT_EQ(metric, imperial);
  // A cell's own unit overrides its column's. "3400lb" under weight_kg is read as pounds, and
  // "13.61 sqft" under windshield_area_m2 as square feet.
  const std::string ownUnits = OutputRow(
      "name,horsepower,weight_kg,grill_area_sqft,windshield_area_m2\n",
      {"a", "257.2664556958832259 kW", "3400lb", "0.9030175488m2",
       "13.61 sqft"},
      rejected);
  EXPECT_FALSE(rejected) << ownUnits;
  EXPECT_EQ(ownUnits, imperial);
}

// A rejected row echoes its cells under the program's columns: a number of
// a metric column keeps its unit there.
TEST(AppendBatchRowTest, RejectedRowsEchoMetricCellsWithTheirUnit) {
  bool rejected = false;
  // 50 kg lies below the accepted weight range, so the row is rejected after its cells were read.
  const std::string row = OutputRow("name,weight_kg,grill_area_m2\n",
                                    {"a", "50", "0.9 m2"}, rejected);
  EXPECT_TRUE(rejected);
  // "50" gains its column's unit as "50 kg", and "0.9 m2" keeps the unit it was typed with. The
  // missing columns still show their imperial defaults.
  EXPECT_TRUE(row.starts_with("a,345,0.29,50 kg,0.9 m2,13.61,")) << row;
  // The range is given in the column's unit: 200 to 20000 lb is 90.718474 to 9071.847 kg.
  EXPECT_TRUE(
      row.ends_with(",rejected: weight_kg 50kg is outside the "
                    "accepted range 90.718474 to 9071.847 kg"))
      << row;
}

TEST(AppendBatchRowTest, EmptyCellsTakeTheirDefaults) {
  bool rejected = true;
  // The header ends with a comma, so the fourth, empty cell belongs to a column of nothing. The
  // empty horsepower cell takes 345.
  const std::string row = OutputRow("name,horsepower,weight_lb,\n",
                                    {"a", "", "3000", ""}, rejected);
  EXPECT_FALSE(rejected);
  EXPECT_TRUE(row.starts_with("a,345,0.29,3000,9.72,13.61,22,1,5,2,")) << row;
}

// Columns not read are copied after the name, in input order, computed or
// rejected, the cells as given; JSON names them as the header does.
TEST(AppendBatchRowTest, ColumnsNotReadAreCopiedAfterTheName) {
  // The header holds two columns the program does not read: year and the quoted "make, model".
  // They are listed in input order.
  const auto columns =
      MapColumns(FirstRecord("year,horsepower,name,\"make, model\"\n"));
  ASSERT_TRUE(columns.has_value());
  EXPECT_EQ(PassedColumnsNote(*columns),
            "columns not read, copied to the output: 'year', 'make, model'");
  std::string header;
  // The passed names go into the header right after name and before the program's own columns.
  AppendHeader(header, OutputFormat::kCsv, true, false, columns->passedNames);
  EXPECT_TRUE(header.starts_with(
      "name,year,\"make, model\",horsepower,drag_coefficient,"))
      << header;
  // Cells follow the input's column order: year, horsepower, name, make.
  const std::vector<std::string_view> computed = {"1999", "300", "A", "Ford"};
  // Only 3 cells against 4 fields, so this row is rejected for its field count. Its missing make
  // is written empty in CSV and as null in JSON.
  const std::vector<std::string_view> rejected = {"2001", "x", "B"};
  std::string csv;
  AppendBatchRow(csv, OutputFormat::kCsv, *columns, computed);
  AppendBatchRow(csv, OutputFormat::kCsv, *columns, rejected);
  EXPECT_TRUE(csv.starts_with("A,1999,Ford,300,0.29,")) << csv;
  // The rejected row is the second line, and its horsepower is echoed as the typed "x".
  EXPECT_NE(csv.find("\nB,2001,,x,"), std::string::npos) << csv;
  std::string json;
  AppendBatchRow(json, OutputFormat::kJson, *columns, computed);
  AppendBatchRow(json, OutputFormat::kJson, *columns, rejected);
  // JSON names the passed columns as the header does and writes them as strings. A computed
  // horsepower is a number, while a rejected row's "x" stays a string.
  EXPECT_TRUE(json.starts_with(
      "{\"name\":\"A\",\"year\":\"1999\",\"make, model\":\"Ford\","
      "\"horsepower\":300,"))
      << json;
  EXPECT_NE(json.find("\n{\"name\":\"B\",\"year\":\"2001\",\"make, "
                      "model\":null,\"horsepower\":\"x\","),
            std::string::npos)
      << json;
  // With no passed columns, the note is empty and nothing is printed.
  const auto plain = MapColumns(FirstRecord("name,horsepower\n"));
  EXPECT_EQ(PassedColumnsNote(*plain), "");
}

TEST(AppendBatchRowTest, RejectedRowsRepeatTheirCells) {
  // Only weight and available shifts are read here, so every other input shows its default in the
  // echoed row.
  const std::string header = "name,weight_lb,available_shifts\n";
  // Every figure's cell, the frontal area's included, and
  // within_model_ranges empty.
  const std::string empties(kFigureCount + 1, ',');
  const struct {
    std::vector<std::string_view> cells;
    std::string row;
  } cases[] = {
      {{"a", "12,5", "5"},
       "a,345,0.29,\"12,5\",9.72,13.61,22,1,5,2,0.7,90,0.002" + empties +
           ",\"rejected: weight_lb '12,5' is not a plain decimal number\""},
      {{"c", "9e4", "5"},
       "c,345,0.29,9e4,9.72,13.61,22,1,5,2,0.7,90,0.002" + empties +
           ",rejected: weight_lb 90000 is outside the accepted range 200 to "
           "20000"},
      {{"d", "3000", "1"},
       "d,345,0.29,3000,9.72,13.61,22,1,1,2,0.7,90,0.002" + empties +
           ",rejected: quarter_mile_shifts 2 does not fit available_shifts 1: "
           "accepted 0 to available_shifts"},
      {{"e", "3000"},
       "e,345,0.29,3000,9.72,13.61,22,1,,2,0.7,90,0.002" + empties +
           ",rejected: 2 fields where the header has 3"},
      {{"f", "3000", "5", "extra"},
       "f,345,0.29,3000,9.72,13.61,22,1,5,2,0.7,90,0.002" + empties +
           ",rejected: 4 fields where the header has 3: extra cell 'extra'"},
      {{"g", "3000", "5", "400", "", "x,\"y\""},
       "g,345,0.29,3000,9.72,13.61,22,1,5,2,0.7,90,0.002" + empties +
           ",\"rejected: 6 fields where the header has 3: extra cells '400', "
           "'', 'x,\"\"y\"\"'\""},
      // The first few are named, the rest counted.
      {{"h", "3000", "5", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
       "h,345,0.29,3000,9.72,13.61,22,1,5,2,0.7,90,0.002" + empties +
           ",\"rejected: 13 fields where the header has 3: extra cells '1', "
           "'2', '3', '4', '5', '6', '7', '8' and 2 more\""},
  };
  // Each case is rejected. Its inputs are echoed, the figure cells and within_model_ranges stay
  // empty, and the reason comes last; the reason is quoted in CSV when it holds a comma or a
  // quote. "9e4" is echoed as typed, but the reason reports it as 90000. Available shifts of 1
  // cannot hold the default 2 quarter-mile shifts. A missing available_shifts cell is echoed
  // empty. The extra cells are listed: the first 8 are named, and the rest are counted, so 10
  // extras end with "and 2 more".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    bool rejected = false;
    EXPECT_EQ(OutputRow(header, c.cells, rejected), c.row);
    EXPECT_TRUE(rejected);
  }
}

// The figures batch writes exactly are the core's with the row's fixed
// values, bit for bit, and a speed mark not reached is an empty cell.
TEST(AppendBatchRowTest, FiguresEqualTheCoresBitForBit) {
  // The header gives all twelve classic inputs and no name. The cells built below are placed in
  // kCommandLineParameters order, so this header order has to match that order.
  const auto columns = MapColumns(
      FirstRecord("horsepower,drag_coefficient,weight_lb,grill_area_sqft,"
                  "windshield_area_sqft,windshield_angle_deg,wheelspin_time_s,"
                  "available_shifts,quarter_mile_shifts,shift_time_s,"
                  "drivetrain_efficiency_pct,air_density_slug_ft3\n"));
  ASSERT_TRUE(columns.has_value());
  // A fixed seed makes the 300 sampled vehicles the same on every run.
  std::mt19937 random(2026);
  const auto uniform = [&](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  int marksMissed = 0;
  for (int i = 0; i < 300; ++i) {
    // Both shift counts start at 0 here and are drawn next, so that the quarter-mile shifts can
    // depend on the available shifts.
    VehicleSpec vehicle = {uniform(125, 1000),
                           uniform(0.2f, 0.4f),
                           uniform(1500, 4500),
                           uniform(2, 20),
                           uniform(2, 20),
                           uniform(20, 45),
                           uniform(1, 3),
                           0,
                           0};
    vehicle.availableShifts = std::uniform_int_distribution(2, 5)(random);
    // Drawing from 1 to available minus 1 keeps the quarter-mile shifts below the available
    // shifts, so the row is never rejected for that pair.
    vehicle.quarterMileShifts =
        std::uniform_int_distribution(1, vehicle.availableShifts - 1)(random);
    // The command line's fixed values (its longer run) with random ones.
    FixedValues fixed = kCommandLineFixedValues;
    // Air density, efficiency and shift time are drawn at random; the other fixed values are the
    // command line's.
    fixed.airDensityFactor = uniform(0.0005f, 0.003f);
    fixed.drivetrainEfficiency = uniform(50, 100);
    fixed.shiftTime = uniform(0, 5);
    std::vector<std::string> texts;
    // Each value is written as its shortest text, which reads back as the same float. The row
    // therefore computes with exactly the values EstimateVehicle gets.
    for (std::size_t k = 0; k < kInputCount; ++k) {
      const Parameter& parameter = kCommandLineParameters[k];
      texts.emplace_back();
      const ParameterValue value =
          GetValue(VehicleInput{vehicle, fixed}, parameter.id);
      if (parameter.isInteger()) {
        AppendShortest(texts.back(), std::get<std::int32_t>(value));
      } else {
        AppendShortest(texts.back(), std::get<float>(value));
      }
    }
    const std::vector<std::string_view> cells(texts.begin(), texts.end());
    std::string out;
    // kExact writes the figures so that they read back to the same bits, and the row must not be
    // rejected.
    ASSERT_FALSE(AppendBatchRow(out, OutputFormat::kCsv, *columns, cells, false,
                                NumberStyle::kExact));
    out.pop_back();
    const std::vector<std::string> row = Cells(out);
    // The row holds the inputs, the 13 figures of `expected` from index kInputCount,
    // within_model_ranges at 25 and the status at 26.
    ASSERT_EQ(row.size(), 27u);
    EXPECT_EQ(row[25], "true");  // within the model's ranges

    const Estimate estimate = EstimateVehicle(vehicle, fixed);
    // Without figures, the status is "no solution" and the figure cells are not compared.
    if (!estimate.figures) {
      EXPECT_EQ(row[26], "no solution");
      continue;
    }
    EXPECT_EQ(row[26], "ok");
    const QuarterMileFigures& q = estimate.figures->run.figures;
    const TopSpeedFigures& t = estimate.figures->topSpeed;
    const auto& marks = estimate.figures->run.steps.markSteps;
    // The mark times exist only when the run reached their speed. Sixty to eighty needs both the
    // 60 and 80 marks, and an unreached mark must be an empty cell.
    const std::optional<float> expected[] = {
        estimate.frontalArea,
        marks[0] ? std::optional(q.zeroToSixtyTime) : std::nullopt,
        marks[1] ? std::optional(q.zeroToEightyTime) : std::nullopt,
        marks[2] ? std::optional(q.zeroToHundredTime) : std::nullopt,
        marks[0] && marks[1] ? std::optional(q.sixtyToEightyTime)
                             : std::nullopt,
        q.quarterMileTime,
        q.quarterMileSpeed,
        q.quarterMileWindForce,
        q.simulationDistance,
        t.topSpeed,
        t.topSpeedTime,
        t.topSpeedWindForce,
        t.topSpeedDistance,
    };
    for (std::size_t k = 0; k < std::size(expected); ++k) {
      const std::string& cell = row[kInputCount + k];
      if (!expected[k]) {
        EXPECT_EQ(cell, "");
        ++marksMissed;
        continue;
      }
      const auto value = values::ReadFloat(cell);
      ASSERT_TRUE(value.has_value()) << cell;
      // The floats are compared by their bits, so even a last-digit difference in the written text
      // fails.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(*value),
                std::bit_cast<std::uint32_t>(*expected[k]))
          << "column " << kInputCount + k << " of " << out;
    }
  }
  // The sample reaches both kinds of cells.
  EXPECT_GT(marksMissed, 0);
}

// A row's spec-sheet cells give the vehicle as the options do: written
// for comparison as weight, frontal area, drag coefficient, available and
// quarter-mile shifts and shift time, or the rejection's reason.
std::string SheetRow(const std::string& header,
                     std::vector<std::string_view> cells) {
  const auto columns = MapColumns(FirstRecord(header));
  EXPECT_TRUE(columns.has_value()) << columns.error();
  // BatchRowVehicle is used directly, so the vehicle is seen before any figures are computed or
  // written.
  const auto vehicle = BatchRowVehicle(*columns, cells);
  if (!vehicle) return "rejected: " + vehicle.error();
  const std::optional<float> area = vehicle->spec.frontalArea;
  // A missing frontal area is written as "-": without a width and height, the vehicle keeps grill,
  // windshield and angle instead.
  return ShortestText(vehicle->spec.weightPounds) + " " +
         (area ? ShortestText(*area) : "-") + " " +
         ShortestText(vehicle->spec.dragCoefficient) + " " +
         std::to_string(vehicle->spec.availableShifts) + " " +
         std::to_string(vehicle->spec.quarterMileShifts) + " " +
         ShortestText(vehicle->fixed.shiftTime);
}

TEST(BatchRowVehicleTest, SpecSheetCellsGiveTheVehicle) {
  const std::string roadTest =
      "name,hp_sae_net,trans,width_in,height_in,curb_lb\n";
  const std::string spelled =
      "Curb weight (kg),Load (lb),Width (mm),Height (mm),Gears,"
      "Transmission,quarter_mile_shifts,drag_coefficient\n";
  const struct {
    std::string name;
    const std::string& header;
    std::vector<std::string_view> cells;
    // In the first case, 0.84 x 73.5 x 58.2 / 144 gives 24.953 sq ft, and the 180 lb load default
    // makes the weight 4071 + 180 = 4251. 8AT gives 7 available shifts and a shift time of 0.38. A
    // 70 in van gets drag 0.35 and 0.84 x 74 x 70 / 144 = 30.217. In the metric case, 1800 kg plus
    // 300 lb is 4268.321 lb, and the given drag and quarter-mile shifts are kept.
    std::string vehicle;
  } cases[] = {
      // The README's example: 0.84 x 73.5 x 58.2 / 144 = 24.953 sq ft,
      // 0.30 up to 60 in tall, 4071 + 180 lb, 8 gears counted from 3rd.
      {"the road tests' columns",
       roadTest,
       {"Car", "335", "8AT", "73.5", "58.2", "4071"},
       "4251 24.953 0.3 7 2 0.38"},
      {"a tall car, a manual",
       roadTest,
       {"Van", "200", "6MT", "74", "70", "4000"},
       "4180 30.217 0.35 5 3 0.53"},
      {"a gearbox by kind alone leaves the shifts at their defaults",
       roadTest,
       {"Car", "335", "automatic", "73.5", "58.2", "4071"},
       "4251 24.953 0.3 5 2 0.38"},
      {"empty cells take the defaults",
       roadTest,
       {"Car", "335", "", "", "", ""},
       "3400 - 0.29 5 2 0.7"},
      {"metric cells, the gears twice alike, shifts and drag given",
       spelled,
       {"1800", "300", "1867", "1478", "8", "8AT", "4", "0.28"},
       "4268.321 24.95 0.28 7 4 0.38"},
      {"a cell's own unit",
       spelled,
       {"3968 lb", "", "73.5in", "58.2 in", "", "", "", ""},
       "4148 24.953 0.3 5 2 0.7"},
      {"a width without its height",
       roadTest,
       {"Car", "335", "8AT", "73.5", "", "4071"},
       "rejected: width_in needs height_in: the frontal area is 0.84 x width "
       "x height"},
      {"a load without a curb weight",
       spelled,
       {"", "300", "", "", "", "", "", ""},
       "rejected: Load (lb) is what the car carries beyond Curb weight (kg): "
       "give that too"},
      {"the gears unlike the gearbox's",
       spelled,
       {"", "", "", "", "6", "8AT", "", ""},
       "rejected: Transmission 8AT has 8 gears, but Gears is 6: give one of "
       "them"},
      {"a bad length",
       roadTest,
       {"Car", "335", "8AT", "wide", "58.2", "4071"},
       "rejected: width_in 'wide' is not a plain decimal number"},
      {"a length in another unit",
       roadTest,
       {"Car", "335", "8AT", "2 m", "58.2", "4071"},
       "rejected: width_in '2 m': a length takes in or mm"},
      {"a weight out of range",
       roadTest,
       {"Car", "335", "8AT", "73.5", "58.2", "30000"},
       "rejected: curb_lb 30000 and load_lb 180 give weight_lb 30180, "
       "outside the accepted range 200 to 20000"},
      {"an unknown gearbox",
       roadTest,
       {"Car", "335", "9XT", "73.5", "58.2", "4071"},
       "rejected: gearbox '9XT' is not a gearbox (accepted: manual, "
       "automatic, dual-clutch, single-speed, or gears and kind as 8AT, 6MT, "
       "7DCT or 8-speed automatic, and 1 for single-speed)"},
  };
  // A failing case is reported by its name.
  for (const auto& c : cases) {
    EXPECT_EQ(SheetRow(c.header, c.cells), c.vehicle) << c.name;
  }
}

// A row copies the cells typed as their values' shortest texts, and the
// defaults' texts, where they still are the vehicle's values: each row is
// the row written from the vehicle alone, in both formats and systems of
// units, whatever the cells look like and whatever changes a value after
// it was read (a gearbox's shift time, a drag coefficient by the height, a
// frontal area in place of grill, windshield and angle).
TEST(AppendBatchRowTest, CopiedCellsAreTheTextsOfTheirValues) {
  // Each row written from the cells must equal the row written from the vehicle alone. A typed
  // text is copied only when it is the shortest text of its value, and only while that is still
  // the vehicle's value; otherwise the value's own text is written.
  const std::string plain =
      "horsepower,drag_coefficient,weight_lb,windshield_angle_deg,"
      "wheelspin_time_s,shift_time_s\n";
  const std::string geared =
      "horsepower,gearbox,width_in,height_in,shift_time_s\n";
  const std::string area = "horsepower,frontal_area_sqft,grill_area_sqft\n";
  const struct {
    const std::string& header;
    std::vector<std::string_view> cells;
  } cases[] = {
      {plain, {"345", "0.29", "3400", "41", "1.5", "0.7"}},
      {plain, {"345.0", "0.290", "3400.", "041", ".5", "7e-1"}},
      {plain, {"1e3", "0.3000000", "1234.5", "20.25", "2", "0.0001"}},
      {plain, {"999.999", "0.123456", "4500", "44.9", "1.01", "0.001"}},
      {plain, {"", "", "", "", "", ""}},
      {plain, {"345 hp", "0.29", "1542 kg", "41", "1.5", "0.7"}},
      {geared, {"345", "6MT", "", "", ""}},
      {geared, {"345", "8AT", "", "", "0.5"}},
      {geared, {"345", "", "73.5", "70", ""}},
      {area, {"345", "20.5", ""}},
  };
  for (const auto& c : cases) {
    const auto columns = MapColumns(FirstRecord(c.header));
    ASSERT_TRUE(columns.has_value()) << columns.error();
    const auto vehicle = BatchRowVehicle(*columns, c.cells);
    ASSERT_TRUE(vehicle.has_value()) << vehicle.error();
    for (const OutputFormat format :
         {OutputFormat::kCsv, OutputFormat::kJson}) {
      for (const UnitSystem units :
           {UnitSystem::kImperial, UnitSystem::kMetric}) {
        std::string copied;
        EXPECT_FALSE(AppendBatchRow(copied, format, *columns, c.cells, false,
                                    NumberStyle::kReport, {}, units));
        std::string formed;
        // The header has no name column, so the row to compare with is built without a name, from
        // the vehicle and its estimate.
        AppendComputedRow(formed, format, std::nullopt, *vehicle,
                          EstimateVehicle(vehicle->spec, vehicle->fixed), false,
                          NumberStyle::kReport, {}, {}, units);
        std::string row;
        // The cells are joined with '|' only for the failure message, to show which case failed.
        for (const std::string_view cell : c.cells) (row += cell) += '|';
        EXPECT_EQ(copied, formed) << c.header << row;
      }
    }
  }
}

}  // namespace
}  // namespace quorvel::formats
