/*
 * Table-driven tests of unit_text.h. They cover where SplitUnit puts the boundary between number
 * and unit, which unit each spelling names in any case, the exact error phrases UnitFor returns,
 * and KnownUnit's lookup across every quantity. Each table row is checked on its own, with
 * SCOPED_TRACE naming the input.
 */
#include "values/unit_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::values {
namespace {

// Each row gives the expected number and unit as text. An empty unit means none was split off.
TEST(UnitTextTest, SplitsTheUnitFromTheNumber) {
  const struct {
    std::string text;
    std::string number;
    std::string unit;
  } cases[] = {
      {"1540kg", "1540", "kg"},
      {"1540 kg", "1540", "kg"},
      {"1540   kg", "1540", "kg"},
      {".5kg", ".5", "kg"},
      {"-2.5e-3 kW", "-2.5e-3", "kW"},
      {"1E5lb", "1E5", "lb"},
      {"9.72 sq ft", "9.72", "sq ft"},
      {"0.0024slug/ft3", "0.0024", "slug/ft3"},
      {"85%", "85", "%"},
      {"22\xC2\xB0", "22", "\xC2\xB0"},
      {"1.2m\xC2\xB2", "1.2", "m\xC2\xB2"},
      // An 'e' not followed by the exponent's digits begins a unit.
      {"1e", "1", "e"},
      {"12abc", "12", "abc"},
      {"0x1A", "0", "x1A"},
      // A trailing space is the unit's, which then matches no spelling.
      {"1540 kg ", "1540", "kg "},
      // No unit: the whole text is the number, which its reader judges.
      {"3400", "3400", ""},
      {"1e5", "1e5", ""},
      {"12,5", "12,5", ""},
      {"1 500", "1 500", ""},
      {"", "", ""},
      // No digit before the letters: no number to carry a unit.
      {"nan", "nan", ""},
      {"-inf", "-inf", ""},
      {"kg", "kg", ""},
      // Only a number that looks like one carries a unit.
      {" 1540kg", " 1540kg", ""},
      {"1,5kg", "1,5kg", ""},
      {"1.5.2kg", "1.5.2", "kg"},
      {"\x1B]0;owned", "\x1B]0;owned", ""},
  };
  // SCOPED_TRACE attaches the input text to any failure, so a failing row can be identified in the
  // list.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const UnitSplit split = SplitUnit(c.text);
    EXPECT_EQ(split.number, c.number);
    EXPECT_EQ(split.unit, c.unit);
  }
}

// Each spelling is checked for the unit it resolves to and for the spelling messages show. Rows
// such as "ps" and "m2" with a superscript show that alternatives and other cases come back in the
// first spelling.
TEST(UnitTextTest, NamesTheUnitsOfEachQuantityInAnyCase) {
  const Unit& kilowatt = UnitOf(Quantity::kPower, UnitSystem::kMetric);
  const Unit& kilogram = UnitOf(Quantity::kMass, UnitSystem::kMetric);
  const Unit& squareMetre = UnitOf(Quantity::kArea, UnitSystem::kMetric);
  const Unit& kilogramPerCubicMetre =
      UnitOf(Quantity::kDensity, UnitSystem::kMetric);
  const struct {
    std::string spelling;
    Quantity quantity;
    const Unit* unit;
    std::string shown;
  } cases[] = {
      {"hp", Quantity::kPower, &UnitOf(Quantity::kPower), "hp"},
      {"HP", Quantity::kPower, &UnitOf(Quantity::kPower), "hp"},
      {"PS", Quantity::kPower, &kMetricHorsepower, "PS"},
      {"ps", Quantity::kPower, &kMetricHorsepower, "PS"},
      {"kW", Quantity::kPower, &kilowatt, "kW"},
      {"KW", Quantity::kPower, &kilowatt, "kW"},
      {"kw", Quantity::kPower, &kilowatt, "kW"},
      {"lb", Quantity::kMass, &UnitOf(Quantity::kMass), "lb"},
      {"lbs", Quantity::kMass, &UnitOf(Quantity::kMass), "lb"},
      {"LBS", Quantity::kMass, &UnitOf(Quantity::kMass), "lb"},
      {"kg", Quantity::kMass, &kilogram, "kg"},
      {"Kg", Quantity::kMass, &kilogram, "kg"},
      {"sqft", Quantity::kArea, &UnitOf(Quantity::kArea), "sqft"},
      {"ft2", Quantity::kArea, &UnitOf(Quantity::kArea), "sqft"},
      {"sq ft", Quantity::kArea, &UnitOf(Quantity::kArea), "sqft"},
      {"m2", Quantity::kArea, &squareMetre, "m2"},
      {"M2", Quantity::kArea, &squareMetre, "m2"},
      {"m\xC2\xB2", Quantity::kArea, &squareMetre, "m2"},
      {"s", Quantity::kTime, &UnitOf(Quantity::kTime), "s"},
      {"deg", Quantity::kAngle, &UnitOf(Quantity::kAngle), "deg"},
      {"degrees", Quantity::kAngle, &UnitOf(Quantity::kAngle), "deg"},
      {"\xC2\xB0", Quantity::kAngle, &UnitOf(Quantity::kAngle), "deg"},
      {"%", Quantity::kPercentage, &UnitOf(Quantity::kPercentage), "%"},
      {"slug/ft3", Quantity::kDensity, &UnitOf(Quantity::kDensity), "slug/ft3"},
      {"slug/cu ft", Quantity::kDensity, &UnitOf(Quantity::kDensity),
       "slug/ft3"},
      {"kg/m3", Quantity::kDensity, &kilogramPerCubicMetre, "kg/m3"},
      {"KG/M3", Quantity::kDensity, &kilogramPerCubicMetre, "kg/m3"},
      {"kg/m\xC2\xB3", Quantity::kDensity, &kilogramPerCubicMetre, "kg/m3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spelling);
    const auto written = UnitFor(c.spelling, c.quantity);
    // A fatal assertion, because `written->` must not be reached without a value. Printing the
    // error shows why the spelling was refused. The fatal failure also ends the test, which skips
    // the remaining rows.
    ASSERT_TRUE(written.has_value()) << written.error();
    EXPECT_EQ(written->unit, c.unit);
    EXPECT_EQ(written->spelling, c.shown);
  }
}

// The rows cover a known unit of the wrong quantity, unknown spellings with and without a close
// match, one-letter units in the wrong case, and quantities that take no unit. Each expects the
// full phrase, including the absence of commas.
TEST(UnitTextTest, RefusesAUnitThatDoesNotFitWithWhatFits) {
  const struct {
    std::string spelling;
    Quantity quantity;
    std::string error;
  } cases[] = {
      {"kW", Quantity::kMass, "kW is a unit of power; a weight takes lb or kg"},
      {"kg", Quantity::kPower,
       "kg is a unit of weight; a power takes hp or PS or kW"},
      {"m2", Quantity::kTime, "m2 is a unit of area; a time takes s"},
      {"mph", Quantity::kMass,
       "mph is a unit of speed; a weight takes lb or kg"},
      {"m", Quantity::kArea,
       "m is a unit of distance; an area takes sqft or ft2 or m2"},
      {"kg/m3", Quantity::kMass,
       "kg/m3 is a unit of density; a weight takes lb or kg"},
      {"ps", Quantity::kTime, "PS is a unit of power; a time takes s"},
      {"kgs", Quantity::kMass,
       "unknown unit 'kgs'; a weight takes lb or kg; did you mean 'kg'?"},
      // The one-letter units are read only in their own case.
      {"S", Quantity::kTime,
       "unknown unit 'S'; a time takes s; did you mean 's'?"},
      {"M", Quantity::kMass, "unknown unit 'M'; a weight takes lb or kg"},
      {"n", Quantity::kMass, "unknown unit 'n'; a weight takes lb or kg"},
      {"stone", Quantity::kMass,
       "unknown unit 'stone'; a weight takes lb or kg"},
      {"kg ", Quantity::kMass,
       "unknown unit 'kg '; a weight takes lb or kg; did you mean 'kg'?"},
      {"slug/ft^3", Quantity::kDensity,
       "unknown unit 'slug/ft^3'; a density takes slug/ft3 or kg/m3; did you "
       "mean 'slug/ft3'?"},
      {"kg", Quantity::kDragCoefficient,
       "write the number alone, without a unit"},
      {"s", Quantity::kShiftCount, "write the number alone, without a unit"},
  };
  // Every row must fail, and its error must match the phrase exactly, down to the separators and
  // quotes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spelling);
    const auto written = UnitFor(c.spelling, c.quantity);
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error(), c.error);
  }
}

// KnownUnit also finds spellings that no vehicle value takes, such as km/h and N, and it reports
// "KG" by its first spelling, "kg".
TEST(UnitTextTest, KnowsUnitsOfEveryQuantityAndNothingElse) {
  EXPECT_EQ(KnownUnit("km/h")->unit,
            &UnitOf(Quantity::kSpeed, UnitSystem::kMetric));
  EXPECT_EQ(KnownUnit("KG")->spelling, "kg");
  EXPECT_EQ(KnownUnit("N")->unit,
            &UnitOf(Quantity::kForce, UnitSystem::kMetric));
  // Plain numbers, words outside the table and empty text name no unit.
  EXPECT_FALSE(KnownUnit("1500"));
  EXPECT_FALSE(KnownUnit("fast"));
  EXPECT_FALSE(KnownUnit(""));
}

}  // namespace
}  // namespace quorvel::values
