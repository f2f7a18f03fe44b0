// The program's control flow: entry, run, top speed, report, print and
// re-run questions, pass after pass.

#ifndef QUORVEL_APP_MAIN_LOOP_H_
#define QUORVEL_APP_MAIN_LOOP_H_

#include "app/vehicle.h"
#include "io/console.h"
#include "io/io_error.h"

namespace quorvel {

// sin(windshieldAngle / 57.3f) * windshieldArea + grillArea, formed in
// double from the float inputs and rounded to float once. Square feet.
float FrontalArea(float windshieldAngle, float windshieldArea, float grillArea);

// Runs passes until the user declines a re-run (returns ok) or a read,
// parse, write or printer open fails (returns that error). `fixed` are the
// values handed to the calculations; the program always uses the defaults.
IoStatus RunMainLoop(Console& console, const FixedValues& fixed = {});

}  // namespace quorvel

#endif  // QUORVEL_APP_MAIN_LOOP_H_
