// Vehicles whose printed figures show which intermediates are float (see
// precision_test.cpp for how they were found), with the figures the report
// prints for them: for the tests of anything that must form its figures as
// the run does.

#ifndef QUORVEL_MODEL_TESTING_PRECISION_VEHICLES_H_
#define QUORVEL_MODEL_TESTING_PRECISION_VEHICLES_H_

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/vehicle.h"

namespace quorvel::testing {

// The figures in the order the report prints them.
inline constexpr std::size_t kPrintedFigureCount = 12;

// A vehicle as typed into the dialogue, in the dialogue's order. The reals
// are float literals: a typed entry is read as the float nearest to it.
constexpr VehicleSpec Typed(float horsepower, float dragCoefficient,
                            float weightPounds, float grillArea,
                            float windshieldArea, float windshieldAngle,
                            float wheelspinTime, std::int32_t availableShifts,
                            std::int32_t quarterMileShifts) {
  // Builds the spec by position, so the seven reals and then the two shift counts must follow
  // VehicleSpec's member order exactly. Swapping two float arguments here or at a call site still
  // compiles and only shows up as wrong figures. Being constexpr, it lets the whole case table
  // below be formed at compile time. Each real argument is a float, so an entry such as 2.2185f is
  // stored as the float nearest that decimal, the same value a typed entry would hold.
  return {horsepower,    dragCoefficient, weightPounds,
          grillArea,     windshieldArea,  windshieldAngle,
          wheelspinTime, availableShifts, quarterMileShifts};
}

// One test row: a vehicle and the exact text the report should print for it. The guards string is
// free prose, not a list the code parses. It names the intermediate quantities that must be kept
// in float for these figures to come out, with the printed section each one affects in
// parentheses. Rows overlap in what they guard, so one quantity held in double can make several
// rows fail at once.
struct PrecisionCase {
  // The float quantities whose rounding this row's figures show.
  const char* guards;
  // Every row builds this with Typed, so every real has already been rounded to float before any
  // calculation sees it. Passing the same decimals as doubles could move a figure in its third
  // decimal.
  VehicleSpec vehicle;
  // As the report prints them, three decimals, in the report's order.
  std::array<const char*, kPrintedFigureCount> printed;
};

// Twenty rows, declared inline constexpr so each file that includes the header shares one
// definition, with the count taken from the initializer. Each printed list needs exactly
// kPrintedFigureCount strings. A thirteenth fails to compile, while a short list leaves the
// trailing pointers null. The figures are compared as text at three decimals, and a one-thousandth
// change is exactly what a row exists to catch. In the first row, for example, its guard says that
// keeping the replay's speed in double gives zero to eighty as 9.271, while the expected third
// figure is 9.272. Four rows print 0.000 as their fourth figure, so that text is an expected
// value, not a missing one.
inline constexpr PrecisionCase kPrecisionCases[] = {
    {"the replay's speed where it meets a speed mark: kept in double it "
     "makes zero to eighty 9.271; also 3 sqrt(m) of the top speed",
     Typed(345.0f, 0.20f, 4500.0f, 20.0f, 9.72f, 45.0f, 1.0f, 5, 1),
     {"1319.990", "5.509", "9.272", "0.000", "3.063", "13.560", "98.185",
      "111.453", "45.548", "161.966", "303.286", "7584.072"}},
    {"m, R and Cs of the run (simulation distance); the top speed's "
     "massSquared, peakTime, wheelPower, peakTimeSquared, rootPower, "
     "distanceLoss, threeRootMass and distanceCoefficient (top speed "
     "distance)",
     Typed(168.5f, 0.32f, 2960.0f, 12.4f, 8.14f, 45.0f, 2.3f, 4, 1),
     {"1319.895", "8.370", "13.806", "0.000", "4.736", "16.213", "86.901",
      "94.378", "37.651", "124.283", "193.039", "4614.917"}},
    {"the replay's speed at the last step, P, M2, R and Cv, and m, Pe, k and "
     "the frontal area of the run (quarter mile speed)",
     Typed(964.0f, 0.32f, 1728.0f, 3.0f, 15.82f, 45.0f, 2.78f, 4, 2),
     {"1319.711", "4.046", "5.192", "5.779", "0.446", "10.403", "182.124",
      "323.894", "18.105", "241.336", "568.737", "3448.033"}},
    {"the top speed's wheelPower, dragTerm, speedLoss, speedCoefficient and "
     "freeSpeedTerm, and Pe there (top speed)",
     Typed(576.0f, 0.343f, 3603.0f, 13.7f, 12.2f, 21.0f, 2.7f, 5, 4),
     {"1319.938", "6.085", "9.084", "11.262", "2.299", "14.839", "123.509",
      "203.402", "31.391", "183.221", "447.616", "5265.021"}},
    {"the sixty crossing time (zero to sixty); R3; m and k of the run "
     "(quarter mile wind force)",
     Typed(944.0f, 0.21f, 1899.0f, 13.0f, 14.0f, 32.0f, 2.2185f, 5, 2),
     {"1319.950", "3.552", "4.753", "5.411", "0.501", "10.057", "177.328",
      "290.041", "20.116", "244.254", "550.285", "4011.579"}},
    {"M4 and Q (quarter mile wind force); M6 and Cs (simulation distance); k "
     "of the run; the top speed's peakTime",
     Typed(642.0f, 0.32f, 2288.0f, 7.91f, 11.0f, 22.0f, 2.18f, 4, 2),
     {"1319.756", "4.005", "5.597", "6.779", "0.892", "11.318", "149.147",
      "184.213", "26.175", "222.655", "410.543", "5383.410"}},
    {"the eighty and hundred crossing times; Pe, k and the frontal area of "
     "the top speed; distanceCoefficient",
     Typed(619.0f, 0.36f, 2954.0f, 4.0f, 8.8f, 30.0f, 1.3015f, 2, 1),
     {"1319.916", "3.157", "4.696", "6.261", "0.839", "10.468", "137.950",
      "123.786", "35.239", "238.400", "369.694", "8848.605"}},
    {"P, M6, Cs and Pe of the run (simulation distance); the top speed's "
     "massSquared, wheelPower, freeSpeedTerm, distanceLoss and "
     "threeRootMass, and k there",
     Typed(766.0f, 0.38f, 2119.0f, 17.1f, 18.00f, 38.0f, 2.2f, 3, 2),
     {"1319.995", "3.781", "5.199", "6.197", "0.718", "11.025", "144.492",
      "480.942", "13.657", "167.917", "649.521", "1792.333"}},
    {"the replay's speed at the last step and R (quarter mile speed); the "
     "top speed's dragTerm, speedLoss, rootPower, speedCoefficient and "
     "freeSpeedTerm",
     Typed(888.0f, 0.40f, 3790.0f, 2.2f, 14.84f, 35.0f, 2.5f, 2, 1),
     {"1319.807", "4.196", "5.609", "7.008", "0.713", "11.366", "142.741",
      "187.785", "33.241", "239.388", "528.164", "8012.478"}},
    {"the top speed's massSquared, peakTimeSquared, dragTerm, speedLoss, "
     "rootPower and distanceLoss",
     Typed(480.0f, 0.30f, 3704.0f, 6.9f, 13.0f, 42.0f, 2.0f, 2, 1),
     {"1319.983", "4.796", "7.110", "9.768", "1.614", "12.664", "116.725",
      "137.147", "36.592", "189.356", "360.926", "7169.795"}},
    {"the replay's speed where it meets a speed mark, P, M2 and Pe of the "
     "run (zero to eighty); peakTimeSquared",
     Typed(249.8f, 0.33f, 4481.0f, 8.7f, 19.0f, 23.0f, 1.00f, 3, 2),
     {"1319.983", "7.455", "12.984", "0.000", "4.829", "15.588", "88.308",
      "89.255", "48.926", "145.928", "243.731", "7628.444"}},
    {"the replay's speed where it meets a speed mark and Cv (zero to eighty)",
     Typed(158.54f, 0.22f, 3225.0f, 5.0f, 3.0f, 36.0f, 2.4f, 5, 4),
     {"1319.917", "10.243", "16.814", "0.000", "5.871", "18.842", "86.429",
      "23.909", "95.645", "191.772", "117.709", "19632.830"}},
    {"the replay's speed at the last step, M2 and Cv (quarter mile speed); "
     "M4 (quarter mile wind force)",
     Typed(955.0f, 0.373f, 1507.0f, 5.8f, 19.6f, 40.0f, 2.0f, 2, 1),
     {"1319.942", "2.849", "3.596", "4.126", "0.047", "8.815", "177.654",
      "465.893", "11.718", "209.624", "648.665", "1989.152"}},
    {"M4 and Q (quarter mile wind force); R3 (simulation distance)",
     Typed(563.0f, 0.22f, 3238.0f, 11.7f, 13.9f, 32.0f, 1.47f, 2, 1),
     {"1319.925", "3.638", "5.438", "7.372", "1.100", "11.207", "128.620",
      "149.262", "32.467", "207.115", "387.039", "6992.610"}},
    {"the eighty and hundred crossing times",
     Typed(230.0f, 0.38f, 1825.0f, 7.2f, 14.0f, 35.0f, 1.1455f, 5, 4),
     {"1319.937", "5.102", "8.681", "12.011", "2.879", "14.234", "108.956",
      "147.787", "22.785", "138.044", "237.229", "2856.427"}},
    {"M6 and R3 (simulation distance); the top speed's speedCoefficient",
     Typed(730.0f, 0.394f, 4106.0f, 10.8f, 10.2f, 22.0f, 1.0f, 2, 1),
     {"1319.896", "3.129", "4.899", "6.799", "1.070", "10.681", "129.171",
      "206.756", "30.256", "203.181", "511.560", "6456.317"}},
    {"all three crossing times",
     Typed(232.0f, 0.26f, 1772.4f, 7.0f, 6.0f, 41.0f, 1.8065f, 3, 1),
     {"1319.893", "4.585", "6.901", "9.605", "1.617", "12.476", "115.947",
      "82.227", "32.118", "175.448", "188.277", "5646.200"}},
    {"Q (quarter mile wind force); m and Pe of the run",
     Typed(599.0f, 0.29f, 3200.0f, 4.0f, 13.0f, 34.0f, 2.0f, 5, 3),
     {"1319.861", "4.736", "7.120", "8.882", "1.684", "12.890", "132.865",
      "124.099", "39.337", "229.780", "371.169", "8869.439"}},
    {"the sixty crossing time",
     Typed(261.0f, 0.24f, 2549.0f, 9.1f, 9.0f, 45.0f, 1.4365f, 5, 4),
     {"1319.890", "5.946", "9.885", "13.418", "3.238", "15.038", "107.303",
      "91.919", "37.599", "166.970", "222.567", "6221.271"}},
    {"the top speed's massSquared, peakTime, wheelPower, peakTimeSquared, "
     "dragTerm, speedLoss, speedCoefficient and freeSpeedTerm (top speed)",
     Typed(559.0f, 0.34f, 1676.0f, 6.0f, 4.0f, 29.0f, 1.5f, 2, 1),
     {"1319.823", "2.796", "3.892", "4.875", "0.396", "9.499", "158.334",
      "145.566", "23.501", "239.324", "332.571", "5624.117"}},
};

}  // namespace quorvel::testing

#endif  // QUORVEL_MODEL_TESTING_PRECISION_VEHICLES_H_
