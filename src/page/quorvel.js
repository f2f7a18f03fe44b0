// The page's script: fields for the car's values, the figures and charts
// the server computes for them, and the tools (compare, calibrate, sweep,
// batch). Every figure and every message comes from the server's API,
// which answers with what the command line writes; this script only
// gathers the values, shows the answers and keeps the page's state in its
// URL.
"use strict";

const MAX_PINNED = 8;
const SWEEP_ROWS_SHOWN = 200;
// What every table and summary on the page shows for a figure the run does
// not reach, where the answers have null or an empty cell.
const NOT_REACHED = "not reached";
// How many points of the run the chart asks for: two per column of a chart
// about 640 px wide.
const RUN_POINTS = 640;
const SVG_NS = "http://www.w3.org/2000/svg";

// The fields in groups, by option; an option the catalog adds later shows
// in the last group. The frontal area, when given, replaces the values the
// command line refuses beside it (it names them in its message).
const GROUPS = [
  ["Power and weight", ["horsepower", "weight", "drivetrain-efficiency"]],
  ["Body and air", ["drag-coefficient", "frontal-area", "grill-area", "windshield-area", "windshield-angle"]],
  ["Gearbox and launch", ["gearbox", "available-shifts", "quarter-mile-shifts", "shift-time", "wheelspin-time"]],
];
// A spec sheet's values, the command line's options of those names, replace
// the vehicle values the README's "Your car" rules fill from them.
const REPLACED_BY = {
  "frontal-area": ["grill-area", "windshield-area", "windshield-angle"],
  "curb-weight": ["weight"],
  "width": ["frontal-area", "grill-area", "windshield-area", "windshield-angle"],
  "height": ["frontal-area", "grill-area", "windshield-area", "windshield-angle"],
  "gears": ["available-shifts"],
};
// A car's spec sheet fields, by option, with an example of what each takes;
// the catalog describes only the vehicle values, so these are named by
// their options.
const SPEC_SHEET = [["curb-weight", "1650kg"], ["load", "180"], ["width", "1890mm"], ["height", "1450mm"], ["gears", "8"]];

const state = {
  units: "imperial",  // the system the fields and figures are in
  parameters: [],  // the vehicle options, from /api/parameters in `units`
  figures: [],     // the output figures, likewise
  fields: new Map(),  // option -> {parameter, input, slider, error, row}
  markColumns: [],  // the marks' figures of the latest answer: {column, label, unit}
  pinned: [],      // [{name, values: {option: text}}]
  sequence: 0,     // the latest estimate asked for
  compareSequence: 0,  // the latest comparison asked for
  chartUrls: new Map(),  // img element -> its blob: URL
  answer: null,    // estimate's latest answer, redrawn when the chart's width changes
};

const $ = (id) => document.getElementById(id);

function element(tag, properties = {}, children = []) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(properties)) {
    if (key === "dataset") Object.assign(node.dataset, value);
    else if (key in node) node[key] = value;
    else node.setAttribute(key, value);
  }
  for (const child of children) node.append(child);
  return node;
}

class ApiError extends Error {
  constructor(message, status, member = null) {
    super(message);
    this.status = status;
    this.member = member;
  }
}

// POSTs `members` as JSON to /api/v1/ and returns the answer's data; a
// refusal throws its message with the member it is about.
async function apiData(endpoint, members) {
  const response = await fetch("/api/v1/" + endpoint, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(members),
  });
  let data = null;
  try {
    data = await response.json();
  } catch (ignored) {
    // not JSON: the status text below
  }
  if (!response.ok) {
    throw new ApiError(data?.error?.message ?? response.statusText, response.status, data?.error?.member ?? null);
  }
  return data;
}

// POSTs to the API: `members` as JSON, or a CSV body with the options in
// the query string. Returns the body as text (or a Blob for a chart) and
// the notes the command line would have written on standard error.
async function api(endpoint, members, { csv = null, blob = false } = {}) {
  let url = "/api/" + endpoint;
  const init = { method: "POST", headers: {} };
  if (csv !== null) {
    url += "?" + new URLSearchParams(members).toString();
    init.headers["Content-Type"] = "text/csv";
    init.body = csv;
  } else {
    init.headers["Content-Type"] = "application/json";
    init.body = JSON.stringify(members);
  }
  const response = await fetch(url, init);
  if (!response.ok) {
    let message = response.statusText;
    try {
      message = (await response.json()).error;
    } catch (ignored) {
      // not JSON: keep the status text
    }
    throw new ApiError(message, response.status);
  }
  const notesHeader = response.headers.get("Quorvel-Notes");
  const notes = notesHeader ? decodeURIComponent(notesHeader).split("\n") : [];
  const body = blob ? await response.blob() : await response.text();
  return { body, notes };
}

// RFC 4180 records: quoted fields may hold commas, quotes and line breaks.
function parseCsv(text) {
  const rows = [];
  let row = [];
  let field = "";
  let quoted = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') { field += '"'; ++i; }
      else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ",") { row.push(field); field = ""; }
    else if (c === "\n") { row.push(field); rows.push(row); row = []; field = ""; }
    else if (c !== "\r") field += c;
  }
  if (field !== "" || row.length > 0) { row.push(field); rows.push(row); }
  return rows;
}

function csvCell(text) {
  return /[",\r\n]/.test(text) || text !== text.trim()
    ? '"' + text.replaceAll('"', '""') + '"'
    : text;
}

// A batch file of named cars: the columns of every value any of them gives.
function carsCsv(cars) {
  const options = [...state.fields.keys()]
    .filter((option) => cars.some((car) => option in car.values));
  const columns = options.map((option) => parameterOf(option)?.column ?? option);
  const lines = [["name", ...columns].join(",")];
  for (const car of cars) {
    lines.push([car.name, ...options.map((o) => car.values[o] ?? "")]
      .map(csvCell).join(","));
  }
  return lines.join("\n") + "\n";
}

function parameterOf(option) {
  return state.parameters.find((p) => p.option === option);
}

function figureOf(column) {
  return state.figures.find((f) => f.column === column);
}

// The car's values as the user gave them, in the page's units: empty
// fields take defaults.
function carValues() {
  const values = {};
  for (const [option, field] of state.fields) {
    const text = field.input.value.trim();
    if (text !== "" && !field.input.disabled) values[option] = text;
  }
  return values;
}

// What a request says of the car: its values, each with the unit it was
// written in where that is not the program's ("1542.2141kg"), and the
// system the answer is written in. `also` names options whose texts are
// given instead of the fields' (a sweep's ranges): a unit at the end of a
// range applies to all of it.
function requestMembers(values) {
  const members = {};
  for (const [option, text] of Object.entries(values)) {
    const unit = parameterOf(option)?.inputUnit ?? "";
    members[option] = unit !== "" && text !== "" ? text + unit : text;
  }
  if (state.units !== "imperial") members.units = state.units;
  return members;
}

// The marks as --marks takes them: the list typed, spaces left out
// ("0-100kmh, eighth" is "0-100kmh,eighth"); null for none.
function marksText() {
  const text = $("field-marks").value.replace(/\s+/g, "");
  return text === "" ? null : text;
}

// The unit a figure's column ends with.
function unitOfColumn(column) {
  if (column.endsWith("_kmh")) return "km/h";
  if (column.endsWith("_mph")) return "mph";
  return column.endsWith("_s") ? "s" : "";
}

// A mark's label from its column, for a mark the field does not hold
// (metric output's 0-100kmh): time_to_100_kmh_s is "0-100kmh time",
// speed_at_660_ft_mph "660ft speed"; another column is its own label.
function markLabelOfColumn(column) {
  const forms = [
    [/^time_to_(\d+)_(kmh|mph)_s$/, (m) => `0-${m[1]}${m[2]} time`],
    [/^time_(\d+)_to_(\d+)_(kmh|mph)_s$/, (m) => `${m[1]}-${m[2]}${m[3]} time`],
    [/^time_to_(\d+)_(ft|m)_s$/, (m) => `${m[1]}${m[2]} time`],
    [/^speed_at_(\d+)_(ft|m)_(kmh|mph)$/, (m) => `${m[1]}${m[2]} speed`],
  ];
  for (const [form, label] of forms) {
    const match = column.match(form);
    if (match) return label(match);
  }
  return column;
}

// The marks' figures in a header: the columns after the last figure, up to
// the columns that follow the figures; each labelled with its mark as
// typed, the time first and the speed at a distance after it.
function markColumnsOf(header) {
  const last = Math.max(...state.figures.map((f) => header.indexOf(f.column)));
  const marks = (marksText() ?? "").split(",");
  const columns = [];
  let mark = -1;
  for (const column of header.slice(last + 1)) {
    if (column === "within_model_ranges" || column.startsWith("huntington_")) break;
    const speed = column.startsWith("speed_at_");
    if (!speed) ++mark;
    const typed = marks[mark] ?? "";
    columns.push({
      column,
      label: typed !== "" ? typed + (speed ? " speed" : " time") : markLabelOfColumn(column),
      unit: unitOfColumn(column),
    });
  }
  return columns;
}

// Shows a chart the server drew; its words (title, axes, legend, marks)
// become the image's text for those who cannot see it.
async function showChart(img, blob) {
  const svg = new DOMParser().parseFromString(await blob.text(), "image/svg+xml");
  img.alt = [...svg.querySelectorAll("text")].map((t) => t.textContent).join("; ");
  const old = state.chartUrls.get(img);
  const url = URL.createObjectURL(blob);
  state.chartUrls.set(img, url);
  img.src = url;
  if (old) URL.revokeObjectURL(old);
}

function showError(node, message) {
  node.textContent = message || "";
  node.hidden = !message;
}

// The field a message is about: the first vehicle option it names.
function fieldOfMessage(message) {
  for (const match of message.matchAll(/--([a-z-]+)/g)) {
    if (state.fields.has(match[1])) return state.fields.get(match[1]);
  }
  return null;
}

function clearFieldErrors() {
  for (const field of state.fields.values()) {
    field.row.classList.remove("invalid");
    showError(field.error, "");
  }
  showError($("car-error"), "");
  $("marks-row").classList.remove("invalid");
  showError($("marks-error"), "");
}

function showCarError(message, member = null) {
  if (member === "marks" || message.startsWith("--marks")) {
    $("marks-row").classList.add("invalid");
    showError($("marks-error"), message);
    return;
  }
  const field = state.fields.get(member) ?? fieldOfMessage(message);
  if (field) {
    field.row.classList.add("invalid");
    showError(field.error, message);
  } else {
    showError($("car-error"), message);
  }
}

// A figure's text as the page shows it: the report's, or NOT_REACHED.
function figureText(figure) {
  return figure?.text ?? NOT_REACHED;
}

// The figures of estimate's answer, in the catalog's order and then the
// marks' (each labelled with its mark as typed, the time first and the
// speed at a distance after it); the summary at the top; what the answer
// says of the model's ranges and its status.
function renderFigures(answer) {
  const marks = (marksText() ?? "").split(",");
  let mark = -1;
  state.markColumns = Object.entries(answer.marks).map(([column, figure]) => {
    const speed = column.startsWith("speed_at_");
    if (!speed) ++mark;
    const typed = marks[mark] ?? "";
    return {
      column,
      label: typed !== "" ? typed + (speed ? " speed" : " time") : markLabelOfColumn(column),
      unit: figure.unit,
    };
  });
  fillMarkChoices();
  const body = $("figures").tBodies[0];
  body.replaceChildren();
  for (const figure of [...state.figures, ...state.markColumns]) {
    const shown = answer.figures[figure.column] ?? answer.marks[figure.column];
    const reached = shown?.text != null;
    body.append(element("tr", {}, [
      element("th", { textContent: figure.label, scope: "row" }),
      element("td", {
        className: "value",
        textContent: figureText(shown),
        dataset: { column: figure.column },
      }),
      element("td", { textContent: reached ? figure.unit : "" }),
    ]));
  }
  renderSummary(answer);
  fillFromAnswer(answer);
  const outside = Object.values(answer.vehicle).some((value) => value.outsideModel);
  $("status").textContent = [
    ...answer.notes,
    outside ? "Some values lie outside the ranges the model was built for: an extrapolation." : "",
  ].filter((line) => line !== "").join(" · ");
  // The frontal area's slider shows the area computed when none is given.
  const area = state.fields.get("frontal-area");
  const computed = answer.figures[area?.parameter.column];
  if (area && area.input.value.trim() === "" && computed?.value != null) {
    area.slider.value = computed.value;
  }
}

// The summary: the sprint (in metric 0-100 km/h where the answer has it,
// else 0-60 mph), the quarter mile as a time slip and the top speed.
function renderSummary(answer) {
  const sprint = (state.units === "metric" ? answer.marks.time_to_100_kmh_s : null) ?? answer.figures.zero_to_sixty_s;
  $("summary-sprint-label").textContent = sprint === answer.figures.zero_to_sixty_s
    ? sprint.label.replace(/ time$/, "") : "0–100 km/h";
  const withUnit = (figure) => figure?.text == null ? NOT_REACHED : figure.text + " " + figure.unit;
  $("summary-sprint").textContent = withUnit(sprint);
  const time = answer.figures.quarter_mile_time_s;
  const speed = answer.figures.quarter_mile_speed_mph ?? answer.figures.quarter_mile_speed_kmh;
  $("summary-slip").textContent = time?.text == null ? NOT_REACHED
    : withUnit(time) + " @ " + withUnit(speed);
  $("summary-top").textContent = withUnit(answer.figures.top_speed_mph ?? answer.figures.top_speed_kmh);
}

let pendingUpdate = null;

// Asks for the car's figures with the run's points, one request per
// change, and draws them; answers to an older request than the latest are
// dropped. Records how long the change took to show.
async function update() {
  const sequence = ++state.sequence;
  const started = performance.now();
  const values = requestMembers(carValues());
  const marks = marksText();
  writeUrl();
  try {
    const answer = await apiData("estimate", { ...values, marks, points: String(RUN_POINTS) });
    if (sequence !== state.sequence) return;
    clearFieldErrors();
    renderFigures(answer);
    state.answer = answer;
    drawRunChart($("run-svg"), $("run-chart-text"), answer, state.markColumns);
    document.querySelector("main").classList.remove("stale");
    await new Promise((resolve) => requestAnimationFrame(resolve));
    document.body.dataset.updateMs = (performance.now() - started).toFixed(1);
  } catch (error) {
    if (sequence !== state.sequence) return;
    clearFieldErrors();
    showCarError(error.message, error.member);
    document.querySelector("main").classList.add("stale");
  } finally {
    if (sequence === state.sequence) {
      document.body.dataset.updates = String(sequence);
    }
  }
}

function scheduleUpdate() {
  if (pendingUpdate !== null) return;
  pendingUpdate = requestAnimationFrame(() => {
    pendingUpdate = null;
    update();
  });
}

// A slider's step: a power of ten near a 200th of the model's range.
function sliderStep(parameter) {
  if (parameter.integer) return 1;
  const span = Number(parameter.modelHighest) - Number(parameter.modelLowest);
  return Math.pow(10, Math.floor(Math.log10(span / 200)));
}

// A catalog's number as a person reads it: four significant digits (the
// metric catalog's 3728.4994 kW reads 3728); a text of no number as it is.
function readable(text) {
  const number = Number(text);
  return text === "" || !Number.isFinite(number) ? text : String(Number(number.toPrecision(4)));
}

// A field's line of help, from the catalog: its default, what it accepts
// and what the slider spans (the ranges the model was built for).
function helpText(parameter) {
  const unit = parameter.unit ? " " + parameter.unit : "";
  const accepted = parameter.option === "quarter-mile-shifts"
    ? parameter.range : readable(parameter.lowest) + " to " + readable(parameter.highest) + unit;
  return [
    parameter.default === null ? "computed when not given" : "default " + readable(parameter.default) + unit,
    "accepted " + accepted,
    "slider " + readable(parameter.modelLowest) + " to " + readable(parameter.modelHighest),
  ].join(" · ");
}

// Keeps a slider on its field's value, and says so when the value typed
// lies beyond the slider's span.
function followField(field) {
  const { parameter, input, slider } = field;
  const number = Number(input.value);
  const typed = input.value.trim() !== "" && Number.isFinite(number);
  if (typed) slider.value = input.value;
  const beyond = typed && (number < Number(parameter.modelLowest) || number > Number(parameter.modelHighest));
  field.row.classList.toggle("beyond", beyond);
  field.help.textContent = helpText(parameter) + (beyond ? " · the value typed lies beyond the slider" : "");
}

// Disables the fields a given value replaces, and says which replaces them.
function markReplaced() {
  const replacedBy = new Map();
  for (const [option, replaced] of Object.entries(REPLACED_BY)) {
    const by = state.fields.get(option);
    if (!by || by.input.disabled || by.input.value.trim() === "") continue;
    for (const name of replaced) {
      if (!replacedBy.has(name)) replacedBy.set(name, by.parameter?.label ?? option);
    }
  }
  for (const [option, field] of state.fields) {
    if (!field.slider) continue;
    const by = replacedBy.get(option);
    field.input.disabled = by !== undefined;
    field.slider.disabled = by !== undefined;
    field.row.classList.toggle("replaced", by !== undefined);
    field.replacedBy = by;
    if (by !== undefined) field.help.textContent = "replaced by the " + by + " given";
    else if (field.help.textContent.startsWith("replaced by")) followField(field);
  }
}

// A car's spec sheet fields: what a spec sheet gives, sent as the command
// line's options of those names, which fill the vehicle values they
// replace; what they filled shows in those fields (fillFromAnswer).
function buildSpecSheet() {
  const rows = SPEC_SHEET.map(([option, example]) => {
    const id = "field-" + option;
    const input = element("input", {
      type: "text", id, name: option, autocomplete: "off", inputMode: "decimal", placeholder: example,
    });
    const error = element("p", { className: "error", hidden: true });
    const row = element("div", { className: "field", dataset: { option } }, [
      element("label", { htmlFor: id, textContent: option }), input, error,
    ]);
    input.addEventListener("input", () => {
      markReplaced();
      scheduleUpdate();
    });
    state.fields.set(option, { parameter: null, input, slider: null, error, row });
    return row;
  });
  return element("details", { id: "spec-sheet" }, [
    element("summary", { textContent: "From a spec sheet" }),
    element("p", {
      className: "hint",
      textContent: "Power in the field below, and here what the sheet gives: the weight, frontal area, "
        + "drag coefficient and shifts are filled from these by the command line's rules (\"Your car\" in "
        + "its README), and shown, greyed, in the fields they replace.",
    }),
    ...rows,
  ]);
}

// Shows, for each replaced field, the value the answer's car has there:
// as its placeholder, and in its line, since a value typed before stays.
function fillFromAnswer(answer) {
  for (const [option, field] of state.fields) {
    if (!field.slider) continue;
    const shown = answer.vehicle[option] ?? answer.figures[field.parameter.column];
    const filled = field.replacedBy !== undefined && shown?.value != null;
    field.input.placeholder = filled ? String(shown.value)
      : field.parameter.default === null ? "computed" : readable(field.parameter.default);
    if (filled) {
      field.help.textContent = `replaced by the ${field.replacedBy} given: ${shown.value}${shown.unit ? " " + shown.unit : ""}`;
    }
  }
}

function buildField(parameter) {
  const id = "field-" + parameter.option;
  const helpId = id + "-help";
  const input = element("input", {
    type: "text", id, inputMode: "decimal", autocomplete: "off",
    placeholder: parameter.default === null ? "computed" : readable(parameter.default),
    name: parameter.option,
    "aria-describedby": helpId + " " + id + "-about",
  });
  const slider = element("input", {
    type: "range",
    min: parameter.modelLowest, max: parameter.modelHighest,
    step: sliderStep(parameter),
    value: parameter.default ?? parameter.modelLowest,
    ariaLabel: parameter.label + " slider",
    tabIndex: -1,
  });
  const unit = parameter.unit && !parameter.integer ? " (" + parameter.unit + ")" : "";
  const error = element("p", { className: "error", hidden: true });
  const help = element("span", { className: "range", id: helpId, textContent: helpText(parameter) });
  // What the value is, the catalog's help: one line cut short, the whole
  // paragraph when opened.
  const about = element("details", { className: "about" }, [
    element("summary", { id: id + "-about", textContent: parameter.help }),
  ]);
  const row = element("div", { className: "field", dataset: { option: parameter.option } }, [
    element("label", { htmlFor: id, textContent: parameter.label + unit }),
    input, slider, help, about, error,
  ]);
  const field = { parameter, input, slider, error, row, help };
  input.addEventListener("input", () => {
    followField(field);
    markReplaced();
    scheduleUpdate();
  });
  slider.addEventListener("input", () => {
    input.value = slider.value;
    followField(field);
    markReplaced();
    scheduleUpdate();
  });
  state.fields.set(parameter.option, field);
  return row;
}

// The fields' rows in their groups, each a fieldset with its legend; an
// option no group names goes in the last, "Conditions".
function groupedFields(rows) {
  const byOption = new Map(rows.map((row) => [row.dataset.option, row]));
  const groups = [...GROUPS, ["Conditions", [...byOption.keys()]]];
  return groups.map(([legend, options]) => {
    const members = options.filter((option) => byOption.has(option)).map((option) => {
      const row = byOption.get(option);
      byOption.delete(option);
      return row;
    });
    return element("fieldset", {}, [element("legend", { textContent: legend }), ...members]);
  }).filter((set) => set.children.length > 1);
}

function setCar(values) {
  for (const [option, field] of state.fields) {
    const text = values[option] ?? "";
    field.input.value = text;
    if (field.slider) {
      field.slider.value = text !== "" ? text : (field.parameter.default ?? field.parameter.modelLowest);
      followField(field);
    }
  }
  markReplaced();
}

// The gearbox: a kind sets the shift time (unless that is given), and
// single-speed makes no shift; not given, the shift time is the field's.
function buildGearboxField(gearboxes) {
  const input = element("select", { id: "field-gearbox", name: "gearbox" });
  fillSelect(input, [["", "not given"], ...gearboxes.map((kind) => [
    kind.name,
    kind.name + (kind.name === "single-speed" ? " (no shift)" : " (" + kind.shiftTime + " s a shift)"),
  ])]);
  const error = element("p", { className: "error", hidden: true });
  input.setAttribute("aria-describedby", "field-gearbox-help");
  const row = element("div", { className: "field", dataset: { option: "gearbox" } }, [
    element("label", { htmlFor: input.id, textContent: "gearbox" }),
    input,
    element("span", { className: "range", id: "field-gearbox-help", textContent: "with quarter-mile shifts auto, the shifts are counted" }),
    error,
  ]);
  input.addEventListener("change", scheduleUpdate);
  state.fields.set("gearbox", { parameter: null, input, slider: null, error, row });
  return row;
}

// The page's state in its URL's fragment: the car's values by option, and
// each pinned car as pin=JSON.
function writeUrl() {
  const params = new URLSearchParams(carValues());
  if (state.units !== "imperial") params.set("units", state.units);
  const marks = $("field-marks").value.trim();
  if (marks !== "") params.set("marks", marks);
  for (const car of state.pinned) params.append("pin", JSON.stringify(car));
  const hash = params.toString();
  history.replaceState(null, "", hash ? "#" + hash : location.pathname);
}

function readUrl() {
  const params = new URLSearchParams(location.hash.slice(1));
  const values = {};
  for (const [key, value] of params) {
    if (key === "pin") {
      try {
        const car = JSON.parse(value);
        if (typeof car.name === "string" && car.values && state.pinned.length < MAX_PINNED) {
          state.pinned.push({ name: car.name, values: car.values });
        }
      } catch (ignored) {
        // a damaged pin is left out
      }
    } else if (key === "marks" || key === "units") {
      if (key === "marks") $("field-marks").value = value;
    } else if (state.fields.has(key)) {
      values[key] = value;
    }
  }
  setCar(values);
}

// --- compare -------------------------------------------------------------

// Answers to an older comparison than the latest are dropped: typing the
// marks asks for one at each key.
async function renderCompare() {
  const sequence = ++state.compareSequence;
  const table = $("compare-table");
  const chart = $("compare-chart");
  showError($("compare-error"), "");
  table.replaceChildren();
  if (state.pinned.length === 0) {
    chart.hidden = true;
    return;
  }
  const csv = carsCsv(state.pinned);
  try {
    const [rows, svg] = await Promise.all([
      api("batch", { format: "csv", ...requestMembers({}), ...(marksText() ? { marks: marksText() } : {}) }, { csv }),
      api("plot", requestMembers({}), { csv, blob: true }).catch((error) => error),
    ]);
    if (sequence !== state.compareSequence) return;
    const [header, ...cars] = parseCsv(rows.body);
    const head = element("tr", {}, [element("th", { textContent: "figure" })]);
    state.pinned.forEach((car, index) => {
      const remove = element("button", { type: "button", className: "plain", textContent: "unpin", ariaLabel: "unpin " + car.name });
      remove.addEventListener("click", () => {
        state.pinned.splice(index, 1);
        writeUrl();
        renderCompare();
      });
      head.append(element("th", {}, [car.name, " ", remove]));
    });
    table.append(element("thead", {}, [head]));
    const body = element("tbody");
    const statusIndex = header.indexOf("status");
    for (const figure of [...state.figures, ...markColumnsOf(header)]) {
      const column = header.indexOf(figure.column);
      body.append(element("tr", {}, [
        element("th", { scope: "row", textContent: figure.label + (figure.unit ? " (" + figure.unit + ")" : "") }),
        ...cars.map((row) => element("td", { textContent: row[column] ?? "", dataset: { column: figure.column } })),
      ]));
    }
    body.append(element("tr", {}, [
      element("th", { scope: "row", textContent: "status" }),
      ...cars.map((row) => element("td", { textContent: row[statusIndex] ?? "" })),
    ]));
    table.append(body);
    if (svg instanceof ApiError) {
      showError($("compare-error"), svg.message);
      chart.hidden = true;
    } else {
      await showChart(chart.querySelector("img"), svg.body);
      chart.hidden = false;
    }
  } catch (error) {
    if (sequence === state.compareSequence) showError($("compare-error"), error.message);
  }
}

function pinCar(event) {
  event.preventDefault();
  if (state.pinned.length >= MAX_PINNED) {
    showError($("compare-error"), "at most " + MAX_PINNED + " cars can be pinned: unpin one first");
    return;
  }
  const nameInput = $("pin-name");
  const name = nameInput.value.trim() || "car " + (state.pinned.length + 1);
  state.pinned.push({ name, values: carValues() });
  nameInput.value = "";
  writeUrl();
  renderCompare();
}

// --- calibrate -----------------------------------------------------------

// The parameters to solve for: one for one figure; for a time slip's two,
// a pair of one solved first (power, weight, drag, efficiency) and one
// solved from the second figure (shift or wheelspin time).
function fillSolve() {
  const select = $("match-solve");
  const solvable = state.parameters.filter((p) => p.solvable);
  select.replaceChildren();
  if ($("match-figure-2").value === "") {
    fillSelect(select, solvable.map((p) => [p.column, p.label]));
    return;
  }
  const pairs = [];
  for (const first of solvable.filter((p) => p.solvedFirst)) {
    for (const second of solvable.filter((p) => !p.solvedFirst)) {
      pairs.push([first.column + "," + second.column, first.label + " and " + second.label]);
    }
  }
  fillSelect(select, pairs);
  select.value = parameterOf("horsepower").column + "," + parameterOf("shift-time").column;
}

async function calibrate(event) {
  event.preventDefault();
  const solve = $("match-solve").value;
  const values = carValues();
  // The solved values are the answer: the fields' own are not given, nor
  // the gearbox when it would set a solved shift time.
  for (const column of solve.split(",")) {
    delete values[state.parameters.find((p) => p.column === column).option];
    if (column === parameterOf("shift-time").column) delete values.gearbox;
  }
  const target = [$("match-figure").value + "=" + $("match-value").value.trim()];
  if ($("match-figure-2").value !== "") {
    target.push($("match-figure-2").value + "=" + $("match-value-2").value.trim());
  }
  showError($("match-error"), "");
  $("match-answer").hidden = true;
  try {
    const answer = await apiData("match", { ...requestMembers(values), target, solve });
    showMatch(answer);
  } catch (error) {
    showError($("match-error"), error.message);
  }
}

// match's answer: its plain line, each value solved (its range on demand)
// and the calibrated car's figures; "use these values" puts the values
// into the car.
function showMatch(answer) {
  $("match-summary").textContent = answer.summary;
  const solved = $("match-solved");
  solved.replaceChildren(solved.caption);
  solved.append(element("thead", {}, [element("tr", {}, ["value", "solved", "for", "status"].map(
    (name) => element("th", { scope: "col", textContent: name })))]));
  solved.append(element("tbody", {}, answer.solved.map((value) => {
    const parameter = parameterOf(value.member);
    const unit = value.unit ? " " + value.unit : "";
    return element("tr", {}, [
      element("th", { scope: "row", textContent: parameter?.label ?? value.member }),
      element("td", { dataset: { member: value.member } }, [
        element("details", {}, [
          element("summary", { textContent: value.value + unit }),
          `every value from ${value.low} to ${value.high}${unit} gives the target`,
        ]),
      ]),
      element("td", { textContent: (figureOf(value.target.column)?.label ?? value.target.column) + " " + value.target.value }),
      element("td", { textContent: value.status }),
    ]);
  })));
  const use = $("match-use");
  use.onclick = () => {
    for (const value of answer.solved) {
      const field = state.fields.get(value.member);
      if (!field) continue;
      field.input.value = String(value.value);
      followField(field);
    }
    markReplaced();
    scheduleUpdate();
  };
  $("match-figures").tBodies[0].replaceChildren(...Object.entries({ ...answer.figures, ...answer.marks }).map(
    ([column, figure]) => element("tr", {}, [
      element("th", {
        scope: "row",
        textContent: figureOf(column)?.label ?? state.markColumns.find((m) => m.column === column)?.label ?? figure.label,
      }),
      element("td", { textContent: figureText(figure), dataset: { column } }),
      element("td", { textContent: figure.text == null ? "" : figure.unit }),
    ])));
  $("match-answer").hidden = false;
}

// --- sweep ---------------------------------------------------------------

function renderTable(table, rows, limit) {
  table.replaceChildren();
  if (rows.length === 0) return;
  const [header, ...body] = rows;
  table.append(element("thead", {}, [element("tr", {}, header.map((name) => element("th", { textContent: name })))]));
  table.append(element("tbody", {}, body.slice(0, limit).map((row) =>
    element("tr", {}, row.map((cell) => element("td", { textContent: cell }))))));
}

function downloadLink(link, text, type) {
  if (link.href) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(new Blob([text], { type }));
  link.hidden = false;
}

async function sweep(event) {
  event.preventDefault();
  const x = $("sweep-x").value;
  const lines = $("sweep-lines").value;
  const values = carValues();
  delete values[x];
  if (lines) delete values[lines];
  // The option given last varies fastest and is the x axis; the first of
  // two is the lines'.
  if (lines) values[lines] = $("sweep-lines-values").value.trim();
  values[x] = $("sweep-x-values").value.trim();
  const members = requestMembers(values);
  const figures = [...$("sweep-y").selectedOptions].map((o) => o.value);
  members.marks = marksText();
  showError($("sweep-error"), "");
  $("sweep-note").textContent = "";
  try {
    const [rows, chart] = await Promise.all([
      api("sweep", { ...members, format: "csv" }),
      api("sweep", { ...members, plot: true, y: figures.join(",") || null }, { blob: true }),
    ]);
    const parsed = parseCsv(rows.body);
    renderTable($("sweep-table"), parsed, SWEEP_ROWS_SHOWN);
    const count = parsed.length - 1;
    $("sweep-note").textContent = [
      count + (count === 1 ? " row" : " rows") + (count > SWEEP_ROWS_SHOWN ? ", the first " + SWEEP_ROWS_SHOWN + " shown" : ""),
      ...rows.notes,
    ].join("; ");
    downloadLink($("sweep-download"), rows.body, "text/csv");
    await showChart($("sweep-chart").querySelector("img"), chart.body);
    $("sweep-chart").hidden = false;
  } catch (error) {
    showError($("sweep-error"), error.message);
  }
}

// The marks' figures among the sweep's figures and calibrate's targets,
// after the report's: those of the latest answer, the ones chosen kept
// chosen. A time between two speeds is no target, as on the command line.
function fillMarkChoices() {
  const targets = state.markColumns.filter((m) => /^(time_to_|speed_at_)/.test(m.column));
  for (const [id, marks] of [["sweep-y", state.markColumns], ["match-figure", targets], ["match-figure-2", targets]]) {
    const select = $(id);
    const chosen = new Set([...select.selectedOptions].map((o) => o.value));
    for (const option of [...select.options]) {
      if (option.dataset.mark) option.remove();
    }
    for (const mark of marks) {
      select.append(element("option", {
        value: mark.column,
        textContent: id === "sweep-y" ? mark.label : mark.label + " (" + mark.unit + ")",
        selected: chosen.has(mark.column),
        dataset: { mark: "true" },
      }));
    }
  }
}

// --- batch ---------------------------------------------------------------

async function runBatch(file) {
  showError($("batch-error"), "");
  $("batch-note").textContent = "";
  const csv = await file.text();
  try {
    const [rows, lines] = await Promise.all([
      api("batch", { format: "csv" }, { csv }),
      api("batch", { format: "json" }, { csv }),
    ]);
    renderTable($("batch-table"), parseCsv(rows.body), Infinity);
    $("batch-note").textContent = [file.name, ...rows.notes].join(": ");
    downloadLink($("batch-csv"), rows.body, "text/csv");
    downloadLink($("batch-json"), lines.body, "application/x-ndjson");
  } catch (error) {
    showError($("batch-error"), error.message);
  }
}

function setUpBatch() {
  const drop = $("drop");
  $("batch-file").addEventListener("change", (event) => {
    if (event.target.files.length) runBatch(event.target.files[0]);
  });
  drop.addEventListener("dragover", (event) => {
    event.preventDefault();
    drop.classList.add("over");
  });
  drop.addEventListener("dragleave", () => drop.classList.remove("over"));
  drop.addEventListener("drop", (event) => {
    event.preventDefault();
    drop.classList.remove("over");
    if (event.dataTransfer.files.length) runBatch(event.dataTransfer.files[0]);
  });
}

// --- the page ------------------------------------------------------------

// The tabs, and the header's links to them: a link opens its tab and
// scrolls to it.
function setUpTabs() {
  const tabs = document.querySelectorAll("nav [role=tab]");
  for (const tab of tabs) {
    tab.addEventListener("click", () => {
      for (const other of tabs) {
        const selected = other === tab;
        other.setAttribute("aria-selected", String(selected));
        $(other.dataset.panel).hidden = !selected;
      }
    });
  }
  for (const link of document.querySelectorAll("header .tools a")) {
    link.addEventListener("click", (event) => {
      event.preventDefault();
      document.querySelector(`nav [data-panel=${link.dataset.tab}]`).click();
      $("tools").scrollIntoView();
    });
  }
}

function fillSelect(select, items) {
  for (const [value, text] of items) select.append(element("option", { value, textContent: text }));
}

// The catalog in `units` ("imperial" or "metric"): the fields and every
// choice of a figure or an option are built from it, so that each names
// the columns and units the answers will have.
async function loadCatalog(units) {
  const response = await fetch("/api/parameters?units=" + units);
  const catalog = await response.json();
  state.units = catalog.units;
  state.parameters = catalog.parameters;
  state.figures = catalog.figures;
  state.fields.clear();
  $("fields").replaceChildren(buildSpecSheet(),
    ...groupedFields([...state.parameters.map(buildField), buildGearboxField(catalog.gearboxes)]));
  $("units").value = state.units;

  const matchable = state.figures.filter((f) => f.matchable).map((f) => [f.column, f.label + " (" + f.unit + ")"]);
  const labelled = (label) => state.figures.find((f) => f.label === label).column;
  $("match-figure").replaceChildren();
  $("match-figure-2").replaceChildren();
  fillSelect($("match-figure"), matchable);
  fillSelect($("match-figure-2"), [["", "none"], ...matchable]);
  $("match-figure").value = labelled("quarter-mile speed");
  $("match-figure-2").value = labelled("quarter-mile time");
  fillSolve();
  const frontalArea = parameterOf("frontal-area").column;
  $("sweep-y").replaceChildren();
  fillSelect($("sweep-y"), state.figures.filter((f) => f.column !== frontalArea).map((f) => [f.column, f.label]));
  $("sweep-y").value = labelled("quarter-mile time");
}

// A value's text in another unit, through the program's unit, rounded as a
// person would type it: to as many significant digits as the text had, at
// least three (3600 lb is 1633 kg, 420 hp 313 kW); what the field then
// shows is what is sent.
function convertedText(text, fromPerProgram, toPerProgram) {
  const number = Number(text);
  if (text === "" || !Number.isFinite(number) || number === 0 || fromPerProgram === toPerProgram) return text;
  const digits = text.replace(/[eE].*$/, "").replace(/\D/g, "").replace(/^0+/, "").length;
  return String(Number((number / fromPerProgram * toPerProgram).toPrecision(Math.max(3, digits))));
}

// What a switch converted, so that switching back untouched gives the text
// that was typed, not its conversion there and back: for the fields, and
// for each pinned car, option -> {shown, original, units}.
const conversions = { fields: new Map(), pinned: new WeakMap() };

function convertedValues(values, before, fromUnits, memory) {
  const converted = {};
  for (const [option, text] of Object.entries(values)) {
    const parameter = parameterOf(option);
    const earlier = memory.get(option);
    if (earlier && earlier.shown === text && earlier.units === state.units) {
      converted[option] = earlier.original;
      memory.delete(option);
      continue;
    }
    converted[option] = parameter
      ? convertedText(text, Number(before.get(option) ?? 1), Number(parameter.perProgramUnit))
      : text;
    if (converted[option] !== text) {
      memory.set(option, { shown: converted[option], original: text, units: fromUnits });
    }
  }
  return converted;
}

// The units switch: the fields and the pinned cars keep their values,
// shown in the other system's units.
async function switchUnits() {
  const before = new Map(state.parameters.map((p) => [p.option, p.perProgramUnit]));
  const fromUnits = state.units;
  const values = carValues();
  await loadCatalog($("units").value);
  setCar(convertedValues(values, before, fromUnits, conversions.fields));
  for (const car of state.pinned) {
    if (!conversions.pinned.has(car)) conversions.pinned.set(car, new Map());
    car.values = convertedValues(car.values, before, fromUnits, conversions.pinned.get(car));
  }
  scheduleUpdate();
  renderCompare();
}

async function start() {
  const units = new URLSearchParams(location.hash.slice(1)).get("units");
  await loadCatalog(units === "metric" ? "metric" : "imperial");
  const sweepable = state.parameters.map((p) => [p.option, p.label]);
  fillSelect($("sweep-x"), sweepable);
  fillSelect($("sweep-lines"), sweepable);

  $("units").addEventListener("change", switchUnits);
  $("match-figure-2").addEventListener("change", fillSolve);
  $("field-marks").addEventListener("input", () => {
    scheduleUpdate();
    renderCompare();
  });
  $("pin-form").addEventListener("submit", pinCar);
  $("match-form").addEventListener("submit", calibrate);
  $("sweep-form").addEventListener("submit", sweep);
  setUpTabs();
  setUpBatch();

  readUrl();
  let drawnWidth = 0;
  new ResizeObserver(() => {
    const width = $("run-svg").clientWidth;
    if (state.answer && width !== drawnWidth) {
      drawnWidth = width;
      drawRunChart($("run-svg"), $("run-chart-text"), state.answer, state.markColumns);
    }
  }).observe($("run-chart"));
  await Promise.all([update(), renderCompare()]);
  document.body.dataset.ready = "true";
}

start();
