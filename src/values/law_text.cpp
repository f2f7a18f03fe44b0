#include "values/law_text.h"

#include "model/road_law.h"
#include "values/number_text.h"

namespace quorvel::values {
namespace {

std::string NameOf(std::string_view name, Naming naming) {
  return naming == Naming::kOption ? "--" + std::string(name)
                                   : "column " + std::string(name);
}

}  // namespace

std::string_view LawName(Law law) {
  return law == Law::kRoad ? kRoadLawName : kClassicLawName;
}

std::expected<FixedValues, std::string> ApplyLaw(FixedValues fixed,
                                                 const LawTexts& texts,
                                                 bool densityGiven,
                                                 Naming naming) {
  if (texts.law) {
    if (*texts.law == kRoadLawName) {
      fixed.law = Law::kRoad;
    } else if (*texts.law == kClassicLawName) {
      fixed.law = Law::kClassic;
    } else {
      return std::unexpected(NameOf("law", naming) + " " + Quoted(*texts.law) +
                             " is not one of classic, road");
    }
  }
  if (texts.rollingResistance) {
    const std::string name = NameOf("rolling-resistance", naming);
    if (fixed.law != Law::kRoad) {
      return std::unexpected(name +
                             " is the road law's: the classic law has no "
                             "rolling resistance (add --law road)");
    }
    const auto value = ReadFloat(*texts.rollingResistance);
    if (!value || !(*value >= kLowestRollingResistance &&
                    *value <= kHighestRollingResistance)) {
      return std::unexpected(name + " " + Quoted(*texts.rollingResistance) +
                             " is not a number from 0 to 0.1");
    }
    fixed.rollingResistance = *value;
  }
  if (fixed.law == Law::kRoad && !densityGiven) {
    fixed.airDensityFactor = kStandardAirDensity;
  }
  return fixed;
}

}  // namespace quorvel::values
