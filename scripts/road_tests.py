#!/usr/bin/env python3
"""How close quorvel comes to measured cars, and how its gearbox presets
were found.

Runs the program on the road tests in data/road-tests.csv, given to
`quorvel batch` as they are: its spec-sheet columns (hp_sae_net, curb_lb,
width_in, height_in, trans) enter each car by the input rules the README's
"Your car" gives (SAE net horsepower, curb weight plus 180 lb, frontal area
0.84 x width x height, drag coefficient 0.30 up to 60 in tall else 0.35,
gears - 1 available shifts, wheelspin at its default), and prints:

  table  the README's accuracy table (bias, MAE and RMS of 0-60, quarter-mile
         time and trap speed for each way of entering a car)
  fit    the gearbox presets fitted on all the cars, as the program's
         gearbox table must hold them; then the road law's power-in-gears
         factor (on the trap speed alone) and its presets

The road law (--law road) scales its power by a factor f fitted here; the
script tries other factors through the drivetrain efficiency, which
multiplies the power alike: f' runs as an efficiency of 90 f' / f.

Every figure comes from the program; this script only enters the cars,
chooses among the program's answers and counts the errors.

Usage: road_tests.py QUORVEL ROAD_TESTS_CSV {table|fit}
"""

import csv
import io
import math
import subprocess
import sys

# The gearbox kinds by their code in the column trans ("8AT"): the fit
# finds one shift time for each.
KINDS = {"MT": "manual", "AT": "automatic", "DCT": "dual-clutch"}
# The road tests' columns that enter a car; the others are what was measured.
SPEC_COLUMNS = ["name", "hp_sae_net", "curb_lb", "width_in", "height_in",
                "trans"]
# The grids the fit searches: shift times in hundredths of a second, and
# the gear spread (first gear's top speed is the top speed over the spread).
SHIFT_TIMES = [t / 100 for t in range(0, 201)]
SPREADS = [s / 20 for s in range(22, 121)]  # 1.1 to 6.0


def run(quorvel, args, rows=None):
    """The program's CSV output as dicts; rows (dicts) go in as a file."""
    given = None
    if rows is not None:
        out = io.StringIO()
        writer = csv.DictWriter(out, fieldnames=list(rows[0].keys()),
                                lineterminator="\n")
        writer.writeheader()
        writer.writerows(rows)
        given = out.getvalue()
    done = subprocess.run([quorvel] + args, input=given, capture_output=True,
                          text=True)
    if done.returncode not in (0, 1):
        sys.exit("road_tests: %s failed: %s" % (" ".join(args), done.stderr))
    return list(csv.DictReader(io.StringIO(done.stdout)))


INPUT_COLUMNS = ["horsepower", "weight_lb", "frontal_area_sqft",
                 "drag_coefficient", "available_shifts"]


def read_cars(quorvel, path):
    """The road tests as the program enters them from the file as it is:
    the inputs batch computed, its figures with the gearbox presets, and
    what was measured."""
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    entered = run(quorvel, ["batch", path])
    cars = []
    for row, program in zip(rows, entered):
        if program["status"] != "ok":
            sys.exit("road_tests: %s: %s" % (row["name"], program["status"]))
        car = {column: program[column] for column in INPUT_COLUMNS}
        car.update({
            "row": {column: row[column] for column in SPEC_COLUMNS},
            "gears": int(program["available_shifts"]) + 1,
            "kind": KINDS[row["trans"].lstrip("0123456789")],
            "zero_to_sixty_s": float(row["zero_to_60_s"]),
            "quarter_mile_time_s": float(row["quarter_mile_s"]),
            "quarter_mile_speed_mph": float(row["trap_mph"]),
        })
        cars.append(car)
    return cars


def shifts_before(gears, trap, top, spread):
    """The gear-spacing rule: the gears' top speeds grow geometrically from
    the top speed / spread in first gear to the top speed in the last; the
    car shifts out of each gear whose top speed lies below the trap speed."""
    if gears < 2:
        return 0
    count = 0
    for gear in range(1, gears):
        gear_top = top * spread ** ((gear - gears) / (gears - 1))
        if gear_top < trap:
            count += 1
    return count


# The road law's power-in-gears factor as the program holds it, and the
# grid the fit searches for it.
POWER_IN_GEARS = 0.855
# (0.70 to 0.94: an efficiency above 100 % is refused.)
FACTORS = [f / 200 for f in range(140, 189)]


def road_columns(factor):
    """The columns that run a car under the road law with factor f."""
    return {"law": "road",
            "drivetrain_efficiency_pct": repr(90 * factor / POWER_IN_GEARS)}


def grid(quorvel, cars, extra=None):
    """Each car's quarter-mile and 0-60 times for every shift count it can
    make and every shift time of the grid, and its trap and top speeds
    (which no shift changes); with the columns `extra` (the road law's)
    when given, the results kept under car["grid"] or car[extra's key]."""
    rows = []
    for car in cars:
        for shifts in range(0, car["gears"]):
            for time in SHIFT_TIMES:
                row = dict(car["row"], **(extra or {}))
                row["quarter_mile_shifts"] = str(shifts)
                row["shift_time_s"] = "%.2f" % time
                rows.append(row)
    out = iter(run(quorvel, ["batch", "-"], rows))
    for car in cars:
        found = {}
        for shifts in range(0, car["gears"]):
            for index, _ in enumerate(SHIFT_TIMES):
                result = next(out)
                found[(shifts, index)] = (
                    float(result["quarter_mile_time_s"]),
                    float(result["zero_to_sixty_s"]))
        speeds = (float(result["quarter_mile_speed_mph"]),
                  float(result["top_speed_mph"]))
        if extra is None:
            car["grid"] = found
            car["trap"], car["top"] = speeds
        else:
            car["road"] = {"grid": found, "trap": speeds[0], "top": speeds[1]}


def squared_errors(car, spread):
    """The car's squared quarter-mile error at each shift time of the grid
    with the count the rule gives at `spread`."""
    shifts = shifts_before(car["gears"], car["trap"], car["top"], spread)
    measured = car["quarter_mile_time_s"]
    return [(car["grid"][(shifts, i)][0] - measured) ** 2
            for i in range(len(SHIFT_TIMES))]


def road_traps(quorvel, cars):
    """Each car's trap speed under the road law at every factor of the
    grid (the shifts do not change it)."""
    rows = [dict(car["row"], **road_columns(f), quarter_mile_shifts="0")
            for car in cars for f in FACTORS]
    out = iter(run(quorvel, ["batch", "-"], rows))
    for car in cars:
        car["road_traps"] = [float(next(out)["quarter_mile_speed_mph"])
                             for _ in FACTORS]


def fit_factor(cars, left_out=None):
    """The factor (grid index) with the least sum of squared trap-speed
    errors over `cars` but `left_out`."""
    def total(i):
        return sum((car["road_traps"][i] - car["quarter_mile_speed_mph"]) ** 2
                   for car in cars if car is not left_out)
    return min(range(len(FACTORS)), key=total)


def road_view(cars, factor_index, quorvel, cache):
    """The cars as the preset fit sees them under the road law at a factor:
    grid, trap and top speed and squared errors, run once per factor."""
    if factor_index not in cache:
        grid(quorvel, cars, road_columns(FACTORS[factor_index]))
        views = []
        for car in cars:
            view = dict(car, **car["road"])
            view["errors"] = [squared_errors(view, s) for s in SPREADS]
            views.append(view)
        cache[factor_index] = views
    return cache[factor_index]


def fit(cars, left_out=None):
    """The spread and each kind's shift time (grid indices) that give the
    least sum of squared quarter-mile errors over `cars` but `left_out`."""
    best = None
    for spread_index, spread in enumerate(SPREADS):
        total = 0.0
        times = {}
        for kind in KINDS.values():
            sums = [0.0] * len(SHIFT_TIMES)
            for car in cars:
                if car is left_out or car["kind"] != kind:
                    continue
                for i, e in enumerate(car["errors"][spread_index]):
                    sums[i] += e
            i = min(range(len(sums)), key=sums.__getitem__)
            times[kind] = i
            total += sums[i]
        if best is None or total < best[0]:
            best = (total, spread_index, times)
    return best[1], best[2]


def predicted(car, spread_index, time_index):
    shifts = shifts_before(car["gears"], car["trap"], car["top"],
                           SPREADS[spread_index])
    return car["grid"][(shifts, time_index)]


def stats(errors):
    n = len(errors)
    return (sum(errors) / n, sum(abs(e) for e in errors) / n,
            math.sqrt(sum(e * e for e in errors) / n))


def prepare(quorvel, cars):
    grid(quorvel, cars)
    for car in cars:
        car["errors"] = [squared_errors(car, s) for s in SPREADS]


def road_left_out(quorvel, cars):
    """Each car predicted by the road law with the factor and the presets
    fitted on the other cars: its 0-60, quarter-mile time and trap speed."""
    road_traps(quorvel, cars)
    cache = {}
    predictions = []
    for index, car in enumerate(cars):
        views = road_view(cars, fit_factor(cars, car), quorvel, cache)
        view = views[index]
        spread_index, times = fit(views, view)
        quarter, sixty = predicted(view, spread_index, times[car["kind"]])
        predictions.append((sixty, quarter, view["trap"]))
    return predictions


# The figures the road law gives a band for, by their columns; the road
# tests measure the 0-100 km/h time of none of them, so its band is the
# 0-60 mph time's.
BAND_COLUMNS = ["zero_to_sixty_s", "quarter_mile_time_s",
                "quarter_mile_speed_mph"]


def quantile(values, q):
    """The q quantile of `values`, linear between the order statistics."""
    ordered = sorted(values)
    position = q * (len(ordered) - 1)
    low = int(math.floor(position))
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (position - low)


def relative_errors(cars, predictions, index, column):
    """Each car's error relative to the figure: (figure - measured) /
    figure, the figure predicted with the car left out."""
    return [(p[index] - car[column]) / p[index]
            for car, p in zip(cars, predictions)]


def band(errors):
    """The 80 % band's relative errors: their 10th and 90th percentiles."""
    return quantile(errors, 0.1), quantile(errors, 0.9)


def band_coverage(cars, predictions):
    """How many cars' measured figures lie within the band of the figure
    predicted without them, the band's quantiles taken without them too."""
    held = []
    for index, column in enumerate(BAND_COLUMNS):
        errors = relative_errors(cars, predictions, index, column)
        count = 0
        for i, car in enumerate(cars):
            low, high = band(errors[:i] + errors[i + 1:])
            figure = predictions[i][index]
            if figure * (1 - high) <= car[column] <= figure * (1 - low):
                count += 1
        held.append(count)
    return held


def print_fit(quorvel, cars):
    spread_index, times = fit(cars)
    print("spread %.2f" % SPREADS[spread_index])
    for kind in KINDS.values():
        print("%s %.2f" % (kind, SHIFT_TIMES[times[kind]]))
    predictions = road_left_out(quorvel, cars)
    for index, column in enumerate(BAND_COLUMNS):
        low, high = band(relative_errors(cars, predictions, index, column))
        print("road band %s %.4f %.4f" % (column, low, high))
    factor_index = fit_factor(cars)
    print("road power in gears %.3f" % FACTORS[factor_index])
    views = road_view(cars, factor_index, quorvel, {})
    spread_index, times = fit(views)
    print("road spread %.2f" % SPREADS[spread_index])
    for kind in KINDS.values():
        print("road %s %.2f" % (kind, SHIFT_TIMES[times[kind]]))


def check_presets(quorvel, cars):
    """Stops unless the program's presets are the fit over all the cars."""
    spread_index, times = fit(cars)
    for kind, index in times.items():
        row = run(quorvel, ["estimate", "--gearbox", kind, "--format", "csv"])
        if float(row[0]["shift_time_s"]) != SHIFT_TIMES[index]:
            sys.exit("road_tests: the program's %s shift time %s is not the "
                     "fit's %.2f" % (kind, row[0]["shift_time_s"],
                                     SHIFT_TIMES[index]))


def check_road_presets(quorvel, cars):
    """Stops unless the program's road law holds the factor and presets
    fitted over all the cars."""
    road_traps(quorvel, cars)
    factor_index = fit_factor(cars)
    if FACTORS[factor_index] != POWER_IN_GEARS:
        sys.exit("road_tests: the power-in-gears factor %s is not the fit's "
                 "%.3f" % (POWER_IN_GEARS, FACTORS[factor_index]))
    views = road_view(cars, factor_index, quorvel, {})
    spread_index, times = fit(views)
    for kind, index in times.items():
        row = run(quorvel, ["estimate", "--law", "road", "--gearbox", kind,
                            "--format", "csv"])
        if float(row[0]["shift_time_s"]) != SHIFT_TIMES[index]:
            sys.exit("road_tests: the road law's %s shift time %s is not the "
                     "fit's %.2f" % (kind, row[0]["shift_time_s"],
                                     SHIFT_TIMES[index]))


def errors_of(cars, predictions, column):
    return [p - car[column] for car, p in zip(cars, predictions)
            if p is not None]


def row_text(name, columns):
    cells = [name]
    for errors in columns:
        if errors is None:
            cells += ["", "", ""]
        else:
            # Rounded first, so that a bias of -0.001 reads +0.00.
            cells += ["%+.2f" % (round(v, 2) + 0.0) if i == 0 else "%.2f" % v
                      for i, v in enumerate(stats(errors))]
    return "| " + " | ".join(cells) + " |"


def number(text):
    return float(text) if text else None


def batch_figures(quorvel, path, cars, extra):
    """The program's figures for the road tests, with the classic rules':
    the file as it is, or with the columns `extra` gives each car."""
    if extra is None:
        return run(quorvel, ["batch", "--formulas", path])
    rows = [dict(car["row"], **extra) for car in cars]
    return run(quorvel, ["batch", "--formulas", "-"], rows)


OPTIONS = {"weight_lb": "--weight", "frontal_area_sqft": "--frontal-area",
           "drag_coefficient": "--drag-coefficient",
           "available_shifts": "--available-shifts"}


def calibrated(quorvel, car):
    """The car matched to its trap speed and time (power and shift time
    solved, the shifts counted): its figures, or None."""
    args = ["match", "--format", "csv", "--quarter-mile-shifts", "auto",
            "--target", "quarter_mile_speed_mph=%s" %
            car["quarter_mile_speed_mph"],
            "--target", "quarter_mile_time_s=%s" % car["quarter_mile_time_s"]]
    for column, option in OPTIONS.items():
        args += [option, car[column]]
    rows = run(quorvel, args)
    return rows[0] if rows else None


def print_table(quorvel, path, cars):
    check_presets(quorvel, cars)
    check_road_presets(quorvel, cars)
    columns = ["zero_to_sixty_s", "quarter_mile_time_s",
               "quarter_mile_speed_mph"]
    # Fixed values: the program's default shift time, which a shift time
    # given beside the gearbox takes the place of.
    default = run(quorvel, ["estimate", "--format", "csv"])[0]["shift_time_s"]
    fixed = batch_figures(quorvel, path, cars, {"shift_time_s": default})
    presets = batch_figures(quorvel, path, cars, None)
    print("| entered as | 0-60 bias | MAE | RMS | quarter-mile bias | MAE "
          "| RMS | trap bias | MAE | RMS |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for name, rows in (("fixed values: 0.7 s a shift", fixed),
                       ("gearbox presets, fitted on these cars", presets)):
        print(row_text(name, [errors_of(cars, [number(r[c]) for r in rows], c)
                              for c in columns]))
    left_out = []
    for car in cars:
        spread_index, times = fit(cars, car)
        left_out.append(predicted(car, spread_index, times[car["kind"]]))
    trap = errors_of(cars, [number(r["quarter_mile_speed_mph"])
                            for r in presets], "quarter_mile_speed_mph")
    print(row_text("gearbox presets, each car left out of the fit",
                   [errors_of(cars, [p[1] for p in left_out], columns[0]),
                    errors_of(cars, [p[0] for p in left_out], columns[1]),
                    trap]))
    road = road_left_out(quorvel, cars)
    print(row_text("road law, its factor and presets each car left out of "
                   "the fit",
                   [errors_of(cars, [p[i] for p in road], c)
                    for i, c in enumerate(columns)]))
    matched = [calibrated(quorvel, car) for car in cars]
    sixty = [number(m["zero_to_sixty_s"]) if m else None for m in matched]
    print(row_text("calibrated from trap speed and time",
                   [errors_of(cars, sixty, columns[0]), None, None]))
    for rule in ("huntington", "fox", "hale"):
        print(row_text(rule.capitalize() + " rule",
                       [None] + [errors_of(cars, [
                           number(r["%s_%s" % (rule, c)]) for r in fixed], c)
                           for c in columns[1:]]))
    unmatched = sum(1 for m in sixty if m is None)
    held = band_coverage(cars, road)
    print()
    print("The road law's 80 %% bands held for %s of the %d cars (0-60, "
          "quarter-mile time, trap speed), each car left out of the fit and "
          "of the band's quantiles." % (", ".join(str(h) for h in held),
                                        len(cars)))
    print()
    print("%d cars; errors in s and mph, the program's figure less the "
          "measured one%s." % (len(cars), "" if not unmatched else
                                "; %d cars could not be calibrated" %
                                unmatched))


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in ("table", "fit"):
        sys.exit(__doc__.rsplit("Usage: ", 1)[1].strip())
    quorvel, path, what = sys.argv[1:]
    cars = read_cars(quorvel, path)
    prepare(quorvel, cars)
    if what == "fit":
        print_fit(quorvel, cars)
    else:
        print_table(quorvel, path, cars)


if __name__ == "__main__":
    main()
