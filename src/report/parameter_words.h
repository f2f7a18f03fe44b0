// The words the dialogue and the report show for each vehicle parameter: the
// dialogue's prompt and its answer to a value out of range, and the report's
// line. The model keeps the numbers and what they mean; the words are the
// faces', kept here in one row per ParameterId so that the prompt, the
// rejection and the report line of a parameter are read side by side.

#ifndef QUORVEL_REPORT_PARAMETER_WORDS_H_
#define QUORVEL_REPORT_PARAMETER_WORDS_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "model/command_line_parameters.h"
#include "model/parameters.h"

namespace quorvel::report {

struct ParameterWords {
  ParameterId id;
  std::string_view promptLabel;  // the dialogue's prompt
  std::string_view reportLabel;  // the report's line
  // The dialogue's answer to a value out of range. The quarter-mile shifts
  // are tested only against the available shifts (kShiftPairMessages).
  std::string_view rejection;
};

// The dialogue's two lines when the shift counts do not fit together.
inline constexpr std::string_view kShiftPairMessages[2] = {
    "Available shifts must be larger than quarter shifts",
    "Quarter shifts must be between 1 and available shifts - 1"};

// Every parameter of the command line, in ParameterId order (checked in
// parameter_words.cpp). The dialogue asks for the nine only, so the
// command line's further parameters have a report line but neither a prompt
// nor a rejection.
inline constexpr std::array<ParameterWords, kCommandLineParameterCount>
    kParameterWords = {{
        {ParameterId::kHorsepower,
         "Enter car engine horsepower:", "Car engine horsepower:",
         "Horsepower must be between 125 and 1000 ..."},
        {ParameterId::kDragCoefficient,
         "Enter car coefficient of drag:", "Car coefficient of drag:",
         "Coefficient of drag must be between .20 and .40 ..."},
        {ParameterId::kWeight,
         "Enter car weight in pounds:", "Car weight in pounds:",
         "Car weight must be between 1500 and 4500 ..."},
        {ParameterId::kGrillArea, "Enter car grill area in square feet:",
         "Car grill area in square feet:",
         "Grill area must be between 2.0 and 20.0 ..."},
        {ParameterId::kWindshieldArea,
         "Enter car windshield area in square feet:",
         "Car windshield area in square feet:",
         "Windshield area must be between 2.0 and 20.0 ..."},
        {ParameterId::kWindshieldAngle,
         "Enter car windshield angle in degrees:",
         "Car windshield angle in degrees:",
         "Windshield angle must be between 20.0 and 45.0 ..."},
        {ParameterId::kWheelspinTime, "Enter car wheelspin time in seconds:",
         "Car wheelspin time in seconds:",
         "Wheelspin must be between 1.0 and 3.0 ..."},
        {ParameterId::kAvailableShifts,
         "Enter car available shifts:", "Car available shifts:",
         "Available shifts must be between 1 and 5 ..."},
        {ParameterId::kQuarterMileShifts, "Enter car quarter mile shifts:",
         "Car quarter mile shifts:", kShiftPairMessages[1]},
        {ParameterId::kShiftTime, "", "Car shift time in seconds:", ""},
        {ParameterId::kDrivetrainEfficiency, "",
         "Car drivetrain efficiency in percent:", ""},
        {ParameterId::kAirDensity, "",
         "Air density in slugs per cubic foot:", ""},
        {ParameterId::kFrontalArea, "",
         "Car frontal area in square feet (given):", ""},
    }};

// The words of `id`.
const ParameterWords& WordsOf(ParameterId id);

}  // namespace quorvel::report

#endif  // QUORVEL_REPORT_PARAMETER_WORDS_H_
