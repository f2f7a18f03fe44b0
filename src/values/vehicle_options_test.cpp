/*
 * Checks that every parameter of the command line is found again through its own option name, by
 * address, and that a column name such as weight_lb finds no parameter.
 */
#include "values/vehicle_options.h"

#include <gtest/gtest.h>

#include <string>

#include "model/command_line_parameters.h"

namespace quorvel::values {
namespace {

TEST(VehicleOptionsTest, OptionsFindTheirParameter) {
  for (const Parameter& parameter : kCommandLineParameters) {
    // Addresses are compared, so this passes only if ParameterOf returns the entry in
    // kCommandLineParameters itself.
    EXPECT_EQ(FindParameterByOption(OptionName(parameter.id)), &parameter)
        << parameter.column;
  }
  EXPECT_EQ(FindParameterByOption("weight")->id, ParameterId::kWeight);
  EXPECT_EQ(FindParameterByOption("frontal-area")->id,
            ParameterId::kFrontalArea);
  // A column is no option.
  EXPECT_EQ(FindParameterByOption("weight_lb"), nullptr);
}

}  // namespace
}  // namespace quorvel::values
