#!/usr/bin/env python3
"""The page of `quorvel serve` in a real browser (headless Chromium driven by
Selenium): values typed and slid give the figures `quorvel estimate` gives,
an out-of-range value shows the program's message beside its field, typed
marks show the figures `quorvel estimate --marks` gives (and a malformed
one its message), two pinned cars are compared, a time slip is calibrated, a CSV file is uploaded,
a sweep is drawn, the URL brings the same state back, and the page asks no
other host for anything. Screenshots of each state, at laptop and phone
widths, are saved in the folder given.

Every state screenshot is also checked with axe-core, injected from its npm
package: no accessibility violation at any state, at any width, in light
and in dark mode.

Usage: page_test.py QUORVEL SCREENSHOT_DIR AXE_MIN_JS
"""

import csv
import gzip
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

QUORVEL = sys.argv[1]
SHOTS = sys.argv[2]
with open(sys.argv[3]) as axe_file:
    AXE = axe_file.read()
WIDTHS = {"laptop": (1366, 768), "tablet": (768, 1024), "phone": (390, 844)}

results = {"passed": 0, "failed": 0}


def check(condition, what):
    if condition:
        results["passed"] += 1
    else:
        results["failed"] += 1
        print("FAILED:", what, flush=True)


def quorvel(*arguments):
    return subprocess.run([QUORVEL, *arguments], capture_output=True,
                          text=True, check=False)


def match_of_cli(*options):
    """`quorvel match`'s plain first line, and its CSV row."""
    report = quorvel("match", *options).stdout
    out = quorvel("match", *options, "--format", "csv").stdout
    header, row = list(csv.reader(io.StringIO(out)))
    return report.splitlines()[0].strip(), dict(zip(header, row))


def shown_match(page):
    """The calibration shown: its plain line and each solved value's text
    by option."""
    page.wait.until(lambda d: not d.find_element(
        By.ID, "match-answer").get_attribute("hidden"))
    return page.js("""
        const solved = {};
        for (const cell of document.querySelectorAll('#match-solved td[data-member]'))
          solved[cell.dataset.member] = cell.querySelector('summary').textContent;
        return [document.getElementById('match-summary').textContent, solved];""")


def figures_of_cli(*options):
    """The figure columns of `quorvel estimate` for the options."""
    out = quorvel("estimate", *options, "--format", "csv").stdout
    header, row = list(csv.reader(io.StringIO(out)))
    return dict(zip(header, row))


class Page:
    def __init__(self, url, width, height):
        self.url = url
        options = webdriver.ChromeOptions()
        self.profile = tempfile.mkdtemp(prefix="quorvel-chromium-")
        for flag in ["--headless", "--no-sandbox", "--disable-gpu",
                     "--disable-quic", "--no-first-run",
                     "--disable-background-networking",
                     "--disable-component-update", "--disable-sync",
                     "--disable-dev-shm-usage",
                     "--user-data-dir=" + self.profile]:
            options.add_argument(flag)
        options.binary_location = "/usr/bin/chromium"
        options.set_capability("goog:loggingPrefs",
                               {"performance": "ALL", "browser": "ALL"})
        self.driver = webdriver.Chrome(
            service=Service("/usr/bin/chromedriver"), options=options)
        # The viewport itself, as DevTools sets it, not the window's outer
        # size: the screenshots are then exactly the widths named.
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1,
            "mobile": width < 600})
        self.wait = WebDriverWait(self.driver, 15)

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def load(self, url=None):
        self.driver.get(url or self.url)
        self.wait.until(lambda d: d.execute_script(
            "return document.body.dataset.ready === 'true'"))

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def updates(self):
        return int(self.js("return document.body.dataset.updates || '0'"))

    def settle(self, before):
        """Waits until an update after `before` has been shown."""
        self.wait.until(lambda d: self.updates() > before)
        # A change may schedule one more update; wait until none is pending.
        time.sleep(0.15)
        last = self.updates()
        self.wait.until(lambda d: self.updates() == last)

    def field(self, option):
        return self.driver.find_element(By.ID, "field-" + option)

    def type_value(self, option, text):
        before = self.updates()
        element = self.field(option)
        element.clear()
        element.send_keys(text)
        self.settle(before)

    def clear_value(self, option):
        before = self.updates()
        self.field(option).send_keys(Keys.CONTROL + "a", Keys.BACKSPACE)
        self.settle(before)

    def shown_figures(self):
        return self.js("""
            const shown = {};
            for (const cell of document.querySelectorAll('#figures td[data-column]'))
              shown[cell.dataset.column] = cell.textContent;
            return shown;""")

    def dark(self, on):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme",
                          "value": "dark" if on else "light"}]})

    def run_chart(self):
        """The run chart's caption, its marks' labels and its speed line's
        number of points."""
        return self.js("""
            const svg = document.getElementById('run-svg');
            const line = svg.querySelector('polyline.speed');
            return {
              caption: document.getElementById('run-chart-text').textContent,
              marks: [...svg.querySelectorAll('.marks text')].map(t => t.textContent),
              points: line ? line.getAttribute('points').split(' ').length : 0,
            };""")

    def summary(self):
        return self.js("""
            return ['summary-sprint', 'summary-slip', 'summary-top']
              .map(id => document.getElementById(id).textContent);""")

    def chart_text(self, figure_id):
        """The words of a shown chart (its image's text), once loaded."""
        return self.js("""
            const img = document.querySelector('#' + arguments[0] + ' img');
            return img.complete && img.naturalWidth > 0 ? img.alt : '';""",
                       figure_id)

    def shot(self, name, width_name, element_id=None):
        """Saves a screenshot of the state, and checks it with axe-core."""
        if element_id:
            self.js("document.getElementById(arguments[0]).scrollIntoView()",
                    element_id)
        path = os.path.join(SHOTS, f"{name}-{width_name}.png")
        self.driver.save_screenshot(path)
        violations = self.axe()
        check(violations == [],
              f"{name}-{width_name}: accessibility violations {violations}")

    def axe(self):
        """axe-core's violations on the page as it is: each rule's id and
        the elements it found."""
        if not self.js("return typeof axe !== 'undefined'"):
            self.js(AXE)
        self.driver.set_script_timeout(30)
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            axe.run(document).then(
              (r) => done(r.violations.map((v) => [v.id,
                v.nodes.map((n) => n.target.join(' '))])),
              (e) => done([['axe failed', String(e)]]));""")

    def tab(self, name):
        self.driver.find_element(
            By.CSS_SELECTOR, f"nav [data-panel={name}]").click()

    def foreign_requests(self):
        """Requests the page made anywhere but its own server, and any
        request at all to another host over the network (the browser's own
        chrome:// pages are neither)."""
        origin = self.url.rstrip("/")
        own = (origin + "/", "blob:" + origin + "/", "data:")
        foreign = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] != "Network.requestWillBeSent":
                continue
            url = message["params"]["request"]["url"]
            document = message["params"].get("documentURL", "")
            from_page = document.startswith(origin + "/")
            network = re.match(r"(https?|wss?|ftp):", url) is not None
            if (from_page or network) and not url.startswith(own):
                foreign.append(url)
        return foreign


def compare_figures(page, options, what, marks=None):
    """The figures shown are estimate's for the options, and with `marks`
    its marks' figures too."""
    expected = figures_of_cli(*options, *(["--marks", marks] if marks else []))
    mark_columns = set(expected) - set(figures_of_cli(*options))
    shown = page.shown_figures()
    check(len(shown) == 13 + len(mark_columns),
          f"{what}: 13 figures and {len(mark_columns)} of marks shown")
    check(mark_columns <= set(shown), f"{what}: every mark's figure shown")
    for column, value in shown.items():
        want = expected[column] if expected[column] != "" else "not reached"
        # A frontal area given is written as typed in the CSV ("22"), with
        # the report's three decimals on the page.
        same = value == want or (column == "frontal_area_sqft"
                                 and float(value) == float(want))
        check(same, f"{what}: {column} shows {value!r}, "
              f"quorvel estimate gives {want!r}")


# The command line's metric output and values with units, which the
# page's metric mode asks for: checked where this build has them.
METRIC_AVAILABLE = quorvel("estimate", "--units", "metric", "--weight",
                           "1500kg").returncode == 0


def switch_units(page, units):
    before = page.updates()
    Select(page.driver.find_element(By.ID, "units")).select_by_value(units)
    page.settle(before)


def compare_metric_figures(page):
    """The figures shown in metric are estimate --units metric's for the
    values the page sends, each with its unit."""
    members = page.js("return requestMembers(carValues())")
    options = [word for key, value in members.items()
               for word in ("--" + key, value)]
    expected = figures_of_cli(*options)
    shown = page.shown_figures()
    # Metric adds the 0-100 km/h mark when no marks are typed.
    check(len(shown) == 14 and "time_to_100_kmh_s" in shown,
          f"metric: 13 figures and 0-100 km/h shown: {sorted(shown)}")
    for column, value in shown.items():
        want = expected.get(column)
        want = "not reached" if want == "" else want
        check(value == want, f"metric: {column} shows {value!r}, "
              f"quorvel estimate --units metric gives {want!r}")


def check_compressed(url):
    """Each of the page's files is sent compressed with gzip to a client
    that accepts it, and as it is to one that does not or refuses it, with
    Vary: Accept-Encoding either way; unpacked, the two are the same."""
    for path in ["", "quorvel.css", "quorvel.js", "run_chart.js",
                 "favicon.svg"]:
        answers = {}
        for accepted in ["gzip, deflate, br", None, "gzip;q=0"]:
            request = urllib.request.Request(url + path)
            if accepted:
                request.add_header("Accept-Encoding", accepted)
            with urllib.request.urlopen(request) as response:
                answers[accepted] = (response.headers.get("Content-Encoding"),
                                     response.headers.get("Vary"),
                                     response.read())
        packed, plain, refused = (answers["gzip, deflate, br"], answers[None],
                                  answers["gzip;q=0"])
        check(packed[:2] == ("gzip", "Accept-Encoding")
              and plain[:2] == (None, "Accept-Encoding") and refused == plain,
              f"/{path}: gzip when accepted only: {packed[:2]} {plain[:2]} "
              f"{refused[:2]}")
        check(gzip.decompress(packed[2]) == plain[2]
              and len(packed[2]) < len(plain[2]),
              f"/{path}: the gzip body is the file, smaller")


def run(url, width_name, width, height, timings):
    page = Page(url, width, height)
    try:
        page.load()
        compare_figures(page, [], "defaults")
        page.shot("1-defaults", width_name)

        # Each field explains its value with its option's help from the
        # catalog: one line, cut short, until opened; then all of it.
        with urllib.request.urlopen(url + "api/v1/parameters") as response:
            catalog = json.load(response)
        for parameter in catalog["parameters"]:
            about = page.driver.find_element(
                By.ID, "field-" + parameter["option"] + "-about")
            check(parameter["help"] != ""
                  and about.get_attribute("textContent") == parameter["help"],
                  f"{parameter['option']} is explained by its help")
        about = page.driver.find_element(By.ID, "field-frontal-area-about")
        closed = page.js("const s = arguments[0]; return [s.scrollWidth > "
                         "s.clientWidth, s.getBoundingClientRect().height]",
                         about)
        page.js("arguments[0].click()", about)
        opened = page.js("const s = arguments[0]; return [s.scrollWidth > "
                         "s.clientWidth, s.getBoundingClientRect().height]",
                         about)
        check(closed[0] and not opened[0] and opened[1] > closed[1],
              f"the explanation is one line cut short until opened, then "
              f"whole: {closed} {opened}")
        page.js("arguments[0].closest('.field').scrollIntoView()", about)
        page.shot("1-explained", width_name)
        page.js("arguments[0].click()", about)

        # Typed values.
        page.type_value("horsepower", "420")
        page.type_value("weight", "3100")
        compare_figures(page, ["--horsepower", "420", "--weight", "3100"],
                        "typed")

        # A slider moved: its value lands in the field, and the figures and
        # chart follow it.
        slider = page.driver.find_element(
            By.CSS_SELECTOR, "[data-option=drag-coefficient] input[type=range]")
        before = page.updates()
        ActionChains(page.driver).click_and_hold(slider).move_by_offset(
            25, 0).release().perform()
        page.settle(before)
        drag = page.field("drag-coefficient").get_attribute("value")
        check(re.fullmatch(r"0\.\d+", drag) is not None and drag != "0.29",
              f"the slider set the drag coefficient ({drag!r})")
        options = ["--horsepower", "420", "--weight", "3100",
                   "--drag-coefficient", drag]
        compare_figures(page, options, "slid")
        slid = figures_of_cli(*options)
        chart = page.run_chart()
        check(f"¼ mile {slid['quarter_mile_time_s']} s" in chart["caption"]
              and f"0–60 mph {slid['zero_to_sixty_s']} s" in chart["caption"],
              f"the run chart's text is the slid car's: {chart['caption']!r}")
        check(chart["marks"] == ["0–60 mph", "¼ mile"] and chart["points"] > 100,
              f"the run chart draws the run and its marks: {chart}")
        summary = page.summary()
        check(summary == [slid["zero_to_sixty_s"] + " s",
                          f"{slid['quarter_mile_time_s']} s @ "
                          f"{slid['quarter_mile_speed_mph']} mph",
                          slid["top_speed_mph"] + " mph"],
              f"the summary is the slid car's: {summary}")
        # The time from a value change to its figures and chart drawn: the
        # horsepower slider stepped with the arrow key, one change at a time.
        power = page.driver.find_element(
            By.CSS_SELECTOR, "[data-option=horsepower] input[type=range]")
        for _ in range(8):
            before = page.updates()
            power.send_keys(Keys.ARROW_RIGHT)
            page.settle(before)
            timings.append(float(page.js("return document.body.dataset.updateMs")))
        check(page.field("horsepower").get_attribute("value") == "428",
              "eight slider steps of 1 hp from 420")
        compare_figures(page, ["--horsepower", "428"] + options[2:],
                        "stepped with the slider")
        page.type_value("horsepower", "420")

        # An out-of-range value: the program's message beside its field.
        page.type_value("weight", "90000")
        refused = quorvel("estimate", "--weight", "90000")
        message = re.sub(r"^quorvel: | \(see 'quorvel estimate --help'\)\n$",
                         "", refused.stderr)
        shown = page.driver.find_element(
            By.CSS_SELECTOR, "[data-option=weight] .error").text
        check(shown == message, f"out of range: {shown!r} == {message!r}")
        check("stale" in page.driver.find_element(By.TAG_NAME, "main")
              .get_attribute("class"), "the figures are marked stale")
        page.shot("2-out-of-range", width_name, "car")
        page.type_value("weight", "3100")

        # The frontal area replaces grill, windshield and angle: they are
        # disabled and left out of the request, which the command line
        # would refuse with them.
        page.type_value("frontal-area", "22")
        disabled = [page.field(o).get_attribute("disabled") is not None
                    for o in ("grill-area", "windshield-area",
                              "windshield-angle", "drag-coefficient")]
        check(disabled == [True, True, True, False],
              f"grill, windshield and angle replaced: {disabled}")
        compare_figures(page, options + ["--frontal-area", "22"],
                        "the frontal area given")
        page.clear_value("frontal-area")
        check(page.field("grill-area").get_attribute("disabled") is None,
              "the grill area is back when the frontal area is cleared")

        # From a spec sheet: the curb weight, width, height and gears fill
        # the weight, the frontal area and the shifts by the command line's
        # rules, shown greyed in the fields they replace.
        page.driver.find_element(By.CSS_SELECTOR, "#spec-sheet summary").click()
        sheet = [("curb-weight", "3300"), ("width", "74"), ("height", "56"),
                 ("gears", "8")]
        for option, text in sheet:
            page.type_value(option, text)
        replaced = {o: (page.field(o).get_attribute("disabled") is not None,
                        page.field(o).get_attribute("placeholder"))
                    for o in ("weight", "frontal-area", "available-shifts")}
        line = page.driver.find_element(By.ID, "field-weight-help").text
        check(line == "replaced by the curb-weight given: 3480 lb",
              f"the weight filled from the car's spec sheet: {line!r}")
        check(replaced == {"weight": (True, "3480"),
                           "frontal-area": (True, str(float(figures_of_cli(
                               "--width", "74", "--height", "56")
                               ["frontal_area_sqft"]))),
                           "available-shifts": (True, "7")},
              f"the car's spec sheet fills weight, area and shifts: {replaced}")
        sheet_options = [word for option, text in sheet
                         for word in ("--" + option, text)]
        compare_figures(page, ["--horsepower", "420", "--drag-coefficient",
                               drag] + sheet_options, "from a spec sheet")
        page.shot("12-spec-sheet", width_name, "car")
        for option, _ in sheet:
            page.clear_value(option)
        check(page.field("weight").get_attribute("value") == "3100"
              and page.field("weight").get_attribute("disabled") is None,
              "the typed weight is back when the car's spec sheet is cleared")

        # A car too weak for 100 mph: its figure says "not reached", in the
        # table as in the chart's text, with no unit after it.
        page.type_value("horsepower", "60")
        compare_figures(page, ["--horsepower", "60"] + options[2:], "weak")
        unit = page.js("""
            return document.querySelector(
              '#figures td[data-column=zero_to_hundred_s] + td').textContent""")
        check(unit == "", f"no unit after 'not reached': {unit!r}")
        page.type_value("horsepower", "420")

        # Compare: two pinned cars side by side, both runs on one chart.
        page.driver.find_element(By.ID, "pin-name").send_keys("Coupe")
        page.driver.find_element(By.ID, "pin").click()
        page.type_value("weight", "3600")
        page.driver.find_element(By.ID, "pin-name").send_keys("Heavy, loaded")
        page.driver.find_element(By.ID, "pin").click()
        page.wait.until(lambda d: not d.find_element(
            By.ID, "compare-chart").get_attribute("hidden"))
        page.wait.until(lambda d: "Heavy, loaded" in page.chart_text(
            "compare-chart"))
        chart = page.chart_text("compare-chart")
        check("Coupe" in chart and "Heavy, loaded" in chart,
              "the compare chart shows both runs")
        cells = page.js("""
            return [...document.querySelectorAll(
              '#compare-table td[data-column=quarter_mile_time_s]')]
              .map(c => c.textContent);""")
        light = figures_of_cli(*options)["quarter_mile_time_s"]
        heavy_options = options[:3] + ["3600"] + options[4:]
        heavy = figures_of_cli(*heavy_options)["quarter_mile_time_s"]
        check(cells == [light, heavy],
              f"pinned quarter-mile times {cells} == {[light, heavy]}")
        page.shot("3-compare", width_name, "tools")

        # The state in the URL: reloaded, the same cars come back.
        address = page.driver.current_url
        page.driver.get("about:blank")
        page.load(address)
        check(page.field("weight").get_attribute("value") == "3600",
              "reloaded: the weight is back")
        check(page.field("drag-coefficient").get_attribute("value") == drag,
              "reloaded: the slid drag coefficient is back")
        page.wait.until(lambda d: len(d.find_elements(
            By.CSS_SELECTOR, "#compare-table td[data-column=quarter_mile_time_s]")) == 2)
        compare_figures(page, heavy_options, "reloaded")

        # Marks typed as a driver quotes them: each mark's time, and at a
        # distance its speed, after the figures, as estimate --marks gives
        # them; the pinned cars and the sweep's choices have them too.
        typed = "0-100kmh, eighth, 60ft"
        page.type_value("marks", typed)
        compare_figures(page, heavy_options, "marks", "0-100kmh,eighth,60ft")
        labels = page.js("""
            return [...document.querySelectorAll('#figures th')]
              .map(t => t.textContent);""")
        check(labels[-5:] == ["0-100kmh time", "eighth time", "eighth speed",
                              "60ft time", "60ft speed"],
              f"the marks' labels {labels[-5:]}")
        page.wait.until(lambda d: len(d.find_elements(
            By.CSS_SELECTOR, "#compare-table td[data-column=speed_at_660_ft_mph]")) == 2)
        cells = page.js("""
            return [...document.querySelectorAll(
              '#compare-table td[data-column=time_to_100_kmh_s]')]
              .map(c => c.textContent);""")
        marked = [figures_of_cli(*o, "--marks", "0-100kmh")["time_to_100_kmh_s"]
                  for o in (options, heavy_options)]
        check(cells == marked, f"pinned 0-100 km/h times {cells} == {marked}")
        choices = page.js("""
            return [...document.querySelectorAll('#sweep-y option')]
              .map(o => o.value);""")
        check({"time_to_100_kmh_s", "time_to_660_ft_s", "speed_at_660_ft_mph",
               "time_to_60_ft_s"} <= set(choices),
              f"the sweep offers the marks' figures: {choices}")
        marks_drawn = page.run_chart()["marks"]
        check(marks_drawn == ["60ft", "0–60 mph", "0-100kmh", "eighth", "¼ mile"],
              f"the run chart marks the marks typed: {marks_drawn}")
        page.shot("7-marks", width_name, "results")
        # An eighth-mile slip calibrates from the marks' columns.
        page.tab("calibrate")
        Select(page.driver.find_element(By.ID, "match-figure")) \
            .select_by_value("speed_at_660_ft_mph")
        value = page.driver.find_element(By.ID, "match-value")
        value.clear()
        value.send_keys("85")
        Select(page.driver.find_element(By.ID, "match-figure-2")) \
            .select_by_value("time_to_660_ft_s")
        value = page.driver.find_element(By.ID, "match-value-2")
        value.clear()
        value.send_keys("8.4")
        page.driver.find_element(By.ID, "match-run").click()
        line, row = match_of_cli("--target", "speed_at_660_ft_mph=85",
                                 "--target", "time_to_660_ft_s=8.4",
                                 *heavy_options[2:])
        summary, solved = shown_match(page)
        check(summary == line and solved == {
                  "horsepower": row["value"] + " hp",
                  "shift-time": row["value_2"] + " s"},
              f"calibrate from the eighth shows match's values: {summary!r} "
              f"{solved} == {line!r} {row['value']} {row['value_2']}")
        marks_in_targets = page.js("""
            return [...document.querySelectorAll('#match-figure option')]
              .map(o => o.value);""")
        check("time_to_100_kmh_s" in marks_in_targets
              and "time_to_60_ft_s" in marks_in_targets,
              f"calibrate offers the marks: {marks_in_targets}")
        page.driver.find_element(By.ID, "match-value").clear()
        page.driver.find_element(By.ID, "match-value-2").clear()
        address = page.driver.current_url
        page.driver.get("about:blank")
        page.load(address)
        check(page.field("marks").get_attribute("value") == typed,
              "reloaded: the marks are back")
        compare_figures(page, heavy_options, "marks reloaded",
                        "0-100kmh,eighth,60ft")
        # A mark of no accepted form: the program's message beside the field.
        page.type_value("marks", "0-100, eighth")
        refused = quorvel("estimate", "--marks", "0-100,eighth")
        message = re.sub(r"^quorvel: | \(see 'quorvel estimate --help'\)\n$",
                         "", refused.stderr)
        shown = page.driver.find_element(By.ID, "marks-error").text
        check(refused.returncode == 2 and shown == message,
              f"a malformed mark: {shown!r} == {message!r}")
        page.shot("8-malformed-mark", width_name, "marks-row")
        page.clear_value("marks")
        compare_figures(page, heavy_options, "marks cleared")

        # The units switch: the fields show their values in the other
        # system's units, and the way back gives the same car.
        switch_units(page, "metric")
        check(page.field("weight").get_attribute("value") == "1633",
              "3600 lb shown as 1633 kg, rounded as typed")
        check(page.field("horsepower").get_attribute("value") == "313",
              "420 hp shown as 313 kW")
        label = page.js(
            "return document.querySelector('label[for=field-weight]').textContent")
        check(label == "weight (kg)", f"the weight's label in metric: {label!r}")
        check("units=metric" in page.driver.current_url, "the URL keeps the units")
        if METRIC_AVAILABLE:
            compare_metric_figures(page)
        page.shot("9-metric", width_name, "car")
        switch_units(page, "imperial")
        check(page.field("weight").get_attribute("value") == "3600",
              "back in imperial: 3600 lb")
        check(page.field("horsepower").get_attribute("value") == "420",
              "back in imperial: 420 hp")
        compare_figures(page, heavy_options, "back in imperial")

        # Calibrate from a whole time slip: the power from the trap speed,
        # then the shift time from the elapsed time.
        page.tab("calibrate")
        Select(page.driver.find_element(By.ID, "match-figure")) \
            .select_by_value("quarter_mile_speed_mph")
        page.driver.find_element(By.ID, "match-value").send_keys("108")
        Select(page.driver.find_element(By.ID, "match-figure-2")) \
            .select_by_value("quarter_mile_time_s")
        page.driver.find_element(By.ID, "match-value-2").send_keys("12.9")
        Select(page.driver.find_element(By.ID, "match-solve")) \
            .select_by_value("horsepower,shift_time_s")
        page.driver.find_element(By.ID, "match-run").click()
        without_power = heavy_options[2:]
        line, row = match_of_cli("--target", "quarter_mile_speed_mph=108",
                                 "--target", "quarter_mile_time_s=12.9",
                                 *without_power)
        summary, solved = shown_match(page)
        check(summary == line and line.startswith("about "),
              f"calibrate opens with match's plain line: {summary!r}")
        check(solved == {"horsepower": row["value"] + " hp",
                         "shift-time": row["value_2"] + " s"},
              f"calibrate shows the values solved: {solved}")
        calibrated = page.js("""
            return [...document.querySelectorAll('#match-figures td[data-column]')]
              .map(c => [c.dataset.column, c.textContent]);""")
        check(dict(calibrated)["quarter_mile_time_s"] == row["quarter_mile_time_s"],
              f"the calibrated car's figures: {calibrated[:3]}")
        page.shot("4-calibrate", width_name, "tools")
        # The solved values put into the car: its figures are match's.
        before = page.updates()
        page.driver.find_element(By.ID, "match-use").click()
        page.settle(before)
        check(page.field("horsepower").get_attribute("value") == row["value"]
              and page.field("shift-time").get_attribute("value")
              == row["value_2"], "the solved values are in the car")
        compare_figures(page, ["--horsepower", row["value"], "--shift-time",
                               row["value_2"]] + without_power, "calibrated")
        page.type_value("horsepower", "420")
        page.clear_value("shift-time")

        # A gearbox kind: its shift time, the shifts counted.
        page.type_value("quarter-mile-shifts", "auto")
        before = page.updates()
        Select(page.driver.find_element(By.ID, "field-gearbox")) \
            .select_by_value("dual-clutch")
        page.settle(before)
        compare_figures(page, heavy_options + [
            "--gearbox", "dual-clutch", "--quarter-mile-shifts", "auto"],
            "a dual-clutch gearbox, the shifts counted")
        # Sweep takes numbers only: back to the car without them.
        page.type_value("quarter-mile-shifts", "2")
        before = page.updates()
        Select(page.driver.find_element(By.ID, "field-gearbox")) \
            .select_by_value("")
        page.settle(before)

        # Batch: a CSV file uploaded, its table read.
        page.tab("batch")
        folder = tempfile.mkdtemp(prefix="quorvel-batch-")
        path = os.path.join(folder, "cars.csv")
        with open(path, "w") as f:
            f.write('name,horsepower,weight_lb\n"Coupe, 2 door",400,2900\n'
                    'Wagon,250,12abc\nTruck,300,5200\n')
        page.driver.find_element(By.ID, "batch-file").send_keys(path)
        page.wait.until(lambda d: len(d.find_elements(
            By.CSS_SELECTOR, "#batch-table tbody tr")) == 3)
        table = page.js("""
            return [...document.querySelectorAll('#batch-table tr')]
              .map(r => [...r.cells].map(c => c.textContent));""")
        expected = list(csv.reader(io.StringIO(quorvel("batch", path).stdout)))
        check(table == expected, "the batch table is batch's output")
        note = page.driver.find_element(By.ID, "batch-note").text
        check("1 of 3 rows rejected" in note, f"batch note {note!r}")
        shutil.rmtree(folder)
        page.shot("5-batch", width_name, "tools")

        # Sweep: chart and table.
        page.tab("sweep")
        values = page.driver.find_element(By.ID, "sweep-x-values")
        values.clear()
        values.send_keys("200:600:100")
        Select(page.driver.find_element(By.ID, "sweep-lines")) \
            .select_by_value("weight")
        page.driver.find_element(By.ID, "sweep-lines-values").send_keys(
            "2500,3500")
        page.driver.find_element(By.ID, "sweep-run").click()
        page.wait.until(lambda d: len(d.find_elements(
            By.CSS_SELECTOR, "#sweep-table tbody tr")) == 10)
        page.wait.until(lambda d: not d.find_element(
            By.ID, "sweep-chart").get_attribute("hidden"))
        check("weight 2500 lb" in page.chart_text("sweep-chart"),
              "the sweep chart has a line per weight")
        page.shot("6-sweep", width_name, "tools")

        # The system's dark mode: the page follows it, still legible.
        page.dark(True)
        page.driver.get("about:blank")
        page.load(address)
        page.js("window.scrollTo(0, 0)")
        page.shot("10-dark", width_name)
        page.tab("compare")
        page.shot("11-dark-compare", width_name, "tools")
        page.dark(False)

        foreign = page.foreign_requests()
        check(foreign == [], f"no request to another host: {foreign}")
        errors = [e for e in page.driver.get_log("browser")
                  if e["level"] == "SEVERE"
                  and "status of 4" not in e["message"]]
        check(errors == [], f"no errors in the console: {errors}")
    finally:
        page.close()


def main():
    os.makedirs(SHOTS, exist_ok=True)
    server = subprocess.Popen([QUORVEL, "serve", "--listen", "127.0.0.1:0"],
                              stdout=subprocess.PIPE, text=True)
    try:
        url = server.stdout.readline().strip()
        check(re.fullmatch(r"http://127\.0\.0\.1:\d+/", url) is not None,
              f"the URL line {url!r}")
        check_compressed(url)
        timings = []
        for name, (width, height) in WIDTHS.items():
            run(url, name, width, height, timings)
        timings.sort()
        if not METRIC_AVAILABLE:
            print("SKIPPED: the metric figures (this build has no "
                  "--units metric or values with units)")
        print(f"value change to redrawn figures and chart: median "
              f"{timings[len(timings) // 2]:.1f} ms, max {timings[-1]:.1f} ms "
              f"over {len(timings)} changes")
    finally:
        server.terminate()
        check(server.wait(timeout=10) == 0, "the server stops with status 0")
    print(f"{results['passed']} passed, {results['failed']} failed")
    return 1 if results["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
