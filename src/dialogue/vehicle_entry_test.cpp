/*
 * Runs the parameter dialogue in-process on typed input and checks what it leaves behind: the nine
 * fields of the vehicle, the captured output text and how often the screen was cleared. Each call
 * builds a fresh string source, reader and capturing target around a starting vehicle. The cases
 * cover blank lines that take the defaults, values at and just past the limits, lone commas that
 * keep what a field holds, the prompt and message layout, and the read or parse failures that end
 * the dialogue.
 */
#include "dialogue/vehicle_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "io/testing/console_doubles.h"

namespace quorvel::dialogue {
namespace {

using testing::CapturingTarget;
using testing::StringSource;

// The rejection line for horsepower; counting it tells how many times a horsepower answer was
// refused.
constexpr char kHorsepowerMessage[] =
    "Horsepower must be between 125 and 1000 ...";
constexpr char kMismatchMessage[] =
    "Available shifts must be larger than quarter shifts";

// The dialogue's status, the vehicle as the dialogue left it, the captured output text and the
// number of screen clears.
struct Outcome {
  IoStatus status;
  VehicleSpec vehicle;
  std::string output;
  int clears = 0;
};

// Runs the dialogue on `input`, starting from `vehicle`.
Outcome Enter(const std::string& input, VehicleSpec vehicle = {}) {
  StringSource source(input);
  LineReader reader(source);
  CapturingTarget output;
  Outcome outcome;
  // The clear callback only counts, so clears show up in Outcome and never in the output text.
  Console console{reader, output, [&outcome] { ++outcome.clears; },
                  PrinterDevice{"/nonexistent", false}};
  // Starts empty; the dialogue reads every prompt's answer into this one variable.
  TextVariable entryLine{};
  outcome.status = EnterVehicleSpec(console, vehicle, entryLine);
  // Copied after the call whatever the status, so a failing case still shows the fields set before
  // the failure.
  outcome.vehicle = vehicle;
  outcome.output = output.Text();
  return outcome;
}

// Counts matches, overlapping ones included, because each search resumes one character past the
// last match: "aaa" holds "aa" twice.
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

void ExpectVehicle(const VehicleSpec& actual, const VehicleSpec& expected) {
  EXPECT_EQ(actual.horsepower, expected.horsepower);
  EXPECT_EQ(actual.dragCoefficient, expected.dragCoefficient);
  EXPECT_EQ(actual.weightPounds, expected.weightPounds);
  EXPECT_EQ(actual.grillArea, expected.grillArea);
  EXPECT_EQ(actual.windshieldArea, expected.windshieldArea);
  EXPECT_EQ(actual.windshieldAngle, expected.windshieldAngle);
  EXPECT_EQ(actual.wheelspinTime, expected.wheelspinTime);
  EXPECT_EQ(actual.availableShifts, expected.availableShifts);
  EXPECT_EQ(actual.quarterMileShifts, expected.quarterMileShifts);
}

// The fixed prompt defaults in VehicleSpec order: the seven reals, then available shifts 5 and
// quarter-mile shifts 2.
const VehicleSpec kDefaults{345.0f, 0.29f, 3400.0f, 9.72f, 13.61f,
                            22.0f,  1.0f,  5,       2};

struct Case {
  const char* name;
  std::string input;
  VehicleSpec expected;
  int messages;  // lines that say what a value " must be "
  // Both counts rise together: each refused shift pair clears the screen once and writes two
  // message lines that each hold " must be ", so in the shift cases messages is twice clears.
  int clears;
};

TEST(EnterVehicleSpecTest, AcceptsDefaultsLimitsAndRetypedValues) {
  // In "just outside, then accepted", 124.9 and 1000.5 are refused before 300, 0.19 and 0.41
  // before the blank default, and 0.99 and 3.01 before the blank wheelspin default, giving six
  // messages. In "one available shift", the pair 1 and 2 fails, then 1 and 0, then 3 and 2 fits.
  const Case cases[] = {
      {"enter alone everywhere", std::string(9, '\n'), kDefaults, 0, 0},
      {"lower limits",
       "125\n.2\n1500\n2\n2\n20\n1\n2\n1\n",
       {125.0f, 0.2f, 1500.0f, 2.0f, 2.0f, 20.0f, 1.0f, 2, 1},
       0,
       0},
      {"upper limits",
       "1000\n.40\n4500\n20\n20\n45\n3\n5\n4\n",
       {1000.0f, 0.4f, 4500.0f, 20.0f, 20.0f, 45.0f, 3.0f, 5, 4},
       0,
       0},
      {"just outside, then accepted",
       "124.9\n1000.5\n300\n0.19\n0.41\n\n\n\n\n\n0.99\n3.01\n\n\n\n",
       {300.0f, 0.29f, 3400.0f, 9.72f, 13.61f, 22.0f, 1.0f, 5, 2},
       6,
       0},
      {"leading blanks, trailing comma, exponent, two values",
       "   400\n0.3,\n3.5e3\n10 12\n\n\n\n\n\n",
       {400.0f, 0.3f, 3500.0f, 10.0f, 13.61f, 22.0f, 1.0f, 5, 2},
       0,
       0},
      {"a real at a shift count is cut toward zero",
       "\n\n\n\n\n\n\n2.5\n1.9\n",
       {345.0f, 0.29f, 3400.0f, 9.72f, 13.61f, 22.0f, 1.0f, 2, 1},
       0,
       0},
      {"true and false are -1 and 0 and out of range",
       "t\nf\n" + std::string(9, '\n'), kDefaults, 2, 0},
      {"a number from column 18 on is never seen",
       std::string(17, ' ') + "500\n" + std::string(8, '\n'), kDefaults, 0, 0},
      {"one available shift fits no quarter-mile count",
       "\n\n\n\n\n\n\n1\n\n1\n0\n3\n\n",
       {345.0f, 0.29f, 3400.0f, 9.72f, 13.61f, 22.0f, 1.0f, 3, 2},
       4,
       2},
      {"two available shifts reject the default of two",
       "\n\n\n\n\n\n\n2\n\n2\n1\n",
       {345.0f, 0.29f, 3400.0f, 9.72f, 13.61f, 22.0f, 1.0f, 2, 1},
       2,
       1},
      {"negative values are rejected",
       "-345\n" + std::string(7, '\n') + "-1\n\n\n", kDefaults, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Enter(c.input);
    ASSERT_TRUE(outcome.status.has_value()) << outcome.status.error().number;
    ExpectVehicle(outcome.vehicle, c.expected);
    EXPECT_EQ(Count(outcome.output, " must be "), c.messages);
    EXPECT_EQ(Count(outcome.output, kMismatchMessage), c.clears);
    EXPECT_EQ(outcome.clears, c.clears);
    // Re-asking a refused shift pair clears the screen but does not write the title block again.
    EXPECT_EQ(Count(outcome.output, "Quorvel 3.0 ..."), 1)
        << "the title block is written once";
  }
}

TEST(EnterVehicleSpecTest, LineWithoutValueKeepsWhatTheFieldHolds) {
  // First pass: the field still holds zero, which is out of range.
  const Outcome first = Enter(",\n300\n" + std::string(8, '\n'));
  ASSERT_TRUE(first.status.has_value());
  EXPECT_EQ(Count(first.output, kHorsepowerMessage), 1);
  EXPECT_EQ(first.vehicle.horsepower, 300.0f);

  // A later pass: the last pass's value is kept without a message, and a
  // comma at the quarter-mile prompt keeps the previous count as well.
  VehicleSpec previous = kDefaults;
  previous.horsepower = 500.0f;
  previous.quarterMileShifts = 3;
  // The comma keeps 500; seven blank lines take the other six reals and five available shifts; the
  // last comma keeps 3, which fits below 5 without a message.
  const Outcome later = Enter(",\n\n\n\n\n\n\n\n,\n", previous);
  ASSERT_TRUE(later.status.has_value());
  EXPECT_EQ(Count(later.output, " must be "), 0);
  EXPECT_EQ(later.vehicle.horsepower, 500.0f);
  EXPECT_EQ(later.vehicle.quarterMileShifts, 3);

  // A value rejected earlier in the pass is what a comma then keeps.
  const Outcome rejected = Enter("2000\n,\n400\n" + std::string(8, '\n'));
  ASSERT_TRUE(rejected.status.has_value());
  // 2000 is stored as well as refused, so the comma that follows keeps 2000 and is refused a
  // second time before 400 is accepted.
  EXPECT_EQ(Count(rejected.output, kHorsepowerMessage), 2);
  EXPECT_EQ(rejected.vehicle.horsepower, 400.0f);
}

TEST(EnterVehicleSpecTest, PromptsShowTheFixedDefaultsAndMessagesTheirLayout) {
  VehicleSpec previous = kDefaults;
  previous.horsepower = 500.0f;
  // The field holds 500, yet the prompt must show the fixed 345.000; the 100 is refused, so the
  // horsepower prompt appears twice.
  const Outcome outcome = Enter("100\n" + std::string(9, '\n'), previous);
  ASSERT_TRUE(outcome.status.has_value());
  // Refusal layout: the prompt stays open after its trailing space, then a break, three blank
  // columns, the message, and "\r\n\r\n" before the same prompt is written again.
  EXPECT_NE(outcome.output.find("  Enter car engine horsepower:"
                                "                  345.000 \r\n   " +
                                std::string(kHorsepowerMessage) +
                                "\r\n\r\n"
                                "  Enter car engine horsepower:"),
            std::string::npos);
  EXPECT_NE(outcome.output.find("  Enter car coefficient of drag:"
                                "                  0.290 "),
            std::string::npos);
  EXPECT_NE(outcome.output.find("  Enter car windshield area in square feet:"
                                "      13.610 "),
            std::string::npos);
  EXPECT_NE(outcome.output.find("  Enter car available shifts:"
                                "                         5 "),
            std::string::npos);
}

TEST(EnterVehicleSpecTest, ReadAndParseFailuresEndTheDialogue) {
  struct Failure {
    const char* name;
    std::string input;
    IoError error;
  };
  // Running out of input at any prompt gives a console input error; a line the number reader
  // cannot take gives an internal read error. The expected numbers are compared exactly.
  const Failure failures[] = {
      {"end of input at the first prompt", "", ConsoleInputError(24)},
      {"end of input at the quarter-mile prompt", std::string(8, '\n'),
       ConsoleInputError(24)},
      {"letters in a number", "abc\n", InternalReadError(59)},
      {"a tab alone", "\t\n", InternalReadError(24)},
      {"a quoted text", "'300'\n", InternalReadError(64)},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    const Outcome outcome = Enter(f.input);
    ASSERT_FALSE(outcome.status.has_value());
    EXPECT_EQ(outcome.status.error(), f.error);
  }
}

}  // namespace
}  // namespace quorvel::dialogue
