// A vehicle file with a car's spec sheet's columns: data/road-tests.csv as it
// is, whose cars batch computes as the options --width, --height and the rest
// compute them, and the refusals of a value given both ways, for the whole file
// when its header gives both and for a row when its cells do.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/testing/lines.h"
#include "program_runner.h"

namespace quorvel::testing {
namespace {

const std::string kRoadTests =
    std::string(QUORVEL_GOLDEN_DIR) + "/../../data/road-tests.csv";

// Line `index` (0: the header) of `text`.
std::string LineAt(const std::string& text, std::size_t index) {
  const std::vector<std::string> lines = Lines(text);
  return index < lines.size() ? lines[index] : "";
}

TEST(SpecSheetColumnsCliTest, RoadTestsThroughBatchEqualTheOptions) {
  // Cars of the file (its line, counting the header as 0) with their
  // columns as options: an automatic, a dual-clutch, a manual.
  const struct {
    std::size_t line;
    std::vector<std::string> options;
  } cars[] = {
      {1,
       {"--horsepower", "280", "--gearbox", "8AT", "--width", "74.9",
        "--height", "66.0", "--curb-weight", "4037"}},
      {3,
       {"--horsepower", "400", "--gearbox", "7DCT", "--width", "72.1",
        "--height", "52.9", "--curb-weight", "3270"}},
      {5,
       {"--horsepower", "645", "--gearbox", "6MT", "--width", "76.4",
        "--height", "49.1", "--curb-weight", "3400"}},
  };
  for (const std::string format : {"csv", "json"}) {
    for (const bool formulas : {false, true}) {
      std::vector<std::string> extra = {"--format", format};
      if (formulas) extra.push_back("--formulas");
      std::vector<std::string> batch = {"batch", kRoadTests};
      batch.insert(batch.end(), extra.begin(), extra.end());
      const ProgramResult file = RunQuorvel(batch);
      ASSERT_EQ(file.exitStatus, 0) << file.stderrText;
      EXPECT_EQ(Lines(file.stdoutText).size(), format == "csv" ? 80u : 79u);
      for (const auto& car : cars) {
        SCOPED_TRACE(format + (formulas ? " formulas " : " ") + car.options[3]);
        std::vector<std::string> estimate = {"estimate"};
        estimate.insert(estimate.end(), car.options.begin(), car.options.end());
        estimate.insert(estimate.end(), extra.begin(), extra.end());
        const ProgramResult one = RunQuorvel(estimate);
        ASSERT_EQ(one.exitStatus, 0) << one.stderrText;
        // Batch's row is the name and the columns it copies (article, ...,
        // the measured top_speed_mph), then estimate's row: its CSV line,
        // or its JSON object's members.
        const std::vector<std::string> lines = Lines(one.stdoutText);
        // Appended in steps: g++ 12 warns, wrongly, of an overlap in "," +.
        std::string row = ",";
        row += format == "csv" ? std::string_view(lines.back())
                               : std::string_view(lines.back()).substr(1);
        const std::string line =
            LineAt(file.stdoutText, format == "csv" ? car.line : car.line - 1);
        EXPECT_TRUE(line.ends_with(row)) << line << "\n" << row;
        if (format == "csv") {
          EXPECT_TRUE(
              LineAt(file.stdoutText, 0).ends_with("," + lines.front()));
        }
      }
    }
  }
}

TEST(SpecSheetColumnsCliTest, AValueGivenBothWaysIsRefused) {
  // The header gives both: the whole file, status 2, naming both.
  const struct {
    std::string file;
    std::string message;
  } files[] = {
      {"name,curb_lb,Weight (lb)\nA,3000,3200\n",
       "weight_lb cannot be given with curb_lb, whose sum with load_lb is the "
       "weight: give one of them"},
      {"name,Width (mm),Height (mm),frontal_area_sqft\nA,1800,1400,22\n",
       "Width (mm) and Height (mm) give the frontal area, so "
       "frontal_area_sqft cannot be given with them"},
      {"gears,available_shifts\n6,5\n",
       "gears gives the available shifts, so available_shifts cannot be "
       "given with it"},
      {"hp,Width (in)\n300,70\n",
       "Width (in) needs height_in: the frontal area is 0.84 x width x "
       "height"},
      {"hp,Width (cm)\n300,70\n",
       "column 'Width (cm)': a length takes in or mm"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    const ProgramResult result = RunQuorvel({"batch", "-"}, f.file);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.stdoutText, "");
    EXPECT_NE(result.stderrText.find(f.message), std::string::npos)
        << result.stderrText;
  }
  // A row gives both: that row rejected with the reason, the others
  // computed, status 1.
  const ProgramResult rows =
      RunQuorvel({"batch", "-", "--columns", "name,available_shifts,status"},
                 "name,trans,gears,curb_lb,load_lb\n"
                 "ok,8AT,8,3000,\n"
                 "unlike,8AT,6,3000,\n"
                 "load alone,8AT,,,200\n");
  EXPECT_EQ(rows.exitStatus, 1);
  EXPECT_EQ(rows.stdoutText,
            "name,available_shifts,status\n"
            "ok,7,ok\n"
            "unlike,5,\"rejected: trans 8AT has 8 gears, but gears is 6: "
            "give one of them\"\n"
            "load alone,5,rejected: load_lb is what the car carries beyond "
            "curb_lb: give that too\n");
  EXPECT_EQ(rows.stderrText, "quorvel: 2 of 3 rows rejected\n");
  const ProgramResult shifts =
      RunQuorvel({"batch", "-", "--columns", "name,available_shifts,status"},
                 "name,Transmission,available_shifts\n"
                 "kind alone,manual,5\n"
                 "twice,6MT,5\n");
  EXPECT_EQ(shifts.exitStatus, 1);
  EXPECT_EQ(shifts.stdoutText,
            "name,available_shifts,status\n"
            "kind alone,5,ok\n"
            "twice,5,\"rejected: Transmission's gears give the available "
            "shifts, so available_shifts cannot be given with them\"\n");
}

// estimate says where a frontal area from --width and --height came from;
// batch says it once for a file whose columns give them, however many rows
// do, with the drag coefficient by the height where the file gives none.
TEST(SpecSheetColumnsCliTest, AFrontalAreaFromTheSizeIsSaidOncePerFile) {
  const ProgramResult estimate = RunQuorvel(
      {"estimate", "--width", "73.5", "--height", "58.2", "--format", "csv"});
  ASSERT_EQ(estimate.exitStatus, 0) << estimate.stderrText;
  EXPECT_EQ(estimate.stderrText,
            "quorvel: frontal area 24.953 sq ft from 0.84 x width x height, "
            "drag coefficient 0.30 by the height\n");
  const struct {
    std::string file;
    std::string note;
  } files[] = {
      {"name,width_in,height_in\nA,73.5,58.2\nB,70,60\nC,,\n",
       "quorvel: frontal area from 0.84 x width x height, drag coefficient by "
       "the height, in the rows that give them\n"},
      {"Width (mm),Height (mm),drag_coefficient\n1867,1478,0.28\n",
       "quorvel: frontal area from 0.84 x width x height, in the rows that "
       "give them\n"},
      {"name,horsepower\nA,300\n", ""},
  };
  for (const auto& f : files) {
    const ProgramResult batch = RunQuorvel({"batch"}, f.file);
    ASSERT_EQ(batch.exitStatus, 0) << batch.stderrText;
    EXPECT_EQ(batch.stderrText, f.note) << f.file;
  }
}

}  // namespace
}  // namespace quorvel::testing
