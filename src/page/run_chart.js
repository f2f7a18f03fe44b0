// The run chart, drawn by the page from estimate's answer: the speed and the
// distance against time up to the quarter mile, the marks asked for on the
// curve, and a text alternative built from the figures.
//
// The time axis is the run's own clock, the clock of the answer's points;
// the figures add the wheelspin time and a share of the shift time that
// grows with the mark, so no one shift of the axis would agree with every
// figure. Each mark is therefore drawn where the run passes it and labelled
// with its name, and its figure (allowances included) is in the text.
"use strict";

const RUN_CHART_NS = "http://www.w3.org/2000/svg";
// The chart's height for its width: flatter on a wide screen.
const runChartHeight = (width) => Math.round(Math.min(320, Math.max(220, width * 0.5)));
// Miles per hour in km/h, and feet in metres, for the marks written in the
// other system's unit than the points' (both are definitions).
const KMH_PER_MPH = 1.609344;
const M_PER_FT = 0.3048;

function svgElement(tag, attributes = {}, text = null) {
  const node = document.createElementNS(RUN_CHART_NS, tag);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
  if (text !== null) node.textContent = text;
  return node;
}

// Round ticks from 0 to at least `highest`: 1, 2 or 5 times a power of ten
// apart, about `count` of them.
function ticksUpTo(highest, count) {
  const raw = Math.max(highest, 1e-9) / count;
  const power = Math.pow(10, Math.floor(Math.log10(raw)));
  const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= raw);
  const ticks = [];
  for (let value = 0; value < highest + step * 0.999; value += step) ticks.push(Number(value.toPrecision(12)));
  return ticks;
}

// The time at which column `index` of the points first reaches `target`,
// between the two points around it; null when it never does.
function timeAt(rows, index, target) {
  for (let i = 1; i < rows.length; ++i) {
    const [t0, a] = [rows[i - 1][0], rows[i - 1][index]];
    const [t1, b] = [rows[i][0], rows[i][index]];
    if (b >= target && a < target) return t0 + (t1 - t0) * (target - a) / (b - a);
  }
  return null;
}

// Where a mark's figure column says the run passes it, in the points'
// units: {index: 1 for a speed, 2 for a distance, value}; null for a
// column of another form.
function markTarget(column, speedUnit, distanceUnit) {
  const speed = (value, unit) => ({
    index: 1,
    value: unit === speedUnit ? value : unit === "mph" ? value * KMH_PER_MPH : value / KMH_PER_MPH,
  });
  let match = column.match(/^time_(?:\d+_)?to_(\d+)_(kmh|mph)_s$/);
  if (match) return speed(Number(match[1]), match[2]);
  match = column.match(/^time_to_(\d+)_(ft|m)_s$/);
  if (match) {
    const value = Number(match[1]);
    return {
      index: 2,
      value: match[2] === distanceUnit ? value : match[2] === "ft" ? value * M_PER_FT : value / M_PER_FT,
    };
  }
  return null;
}

// The marks to draw: 0-60 mph, the marks typed (their time columns) and the
// quarter mile at the run's end, each {label, time, text}.
function chartMarks(answer, markColumns, rows, speedUnit, distanceUnit) {
  const marks = [];
  const sixty = answer.figures.zero_to_sixty_s;
  const sixtyTime = timeAt(rows, 1, speedUnit === "mph" ? 60 : 60 * KMH_PER_MPH);
  if (sixty && sixtyTime !== null) {
    marks.push({ label: sixty.label.replace(/ time$/, ""), time: sixtyTime, text: sixty.text + " s" });
  }
  for (const mark of markColumns) {
    const target = markTarget(mark.column, speedUnit, distanceUnit);
    const figure = answer.marks[mark.column];
    if (!target || figure?.text == null) continue;
    const time = timeAt(rows, target.index, target.value);
    if (time !== null) marks.push({ label: mark.label.replace(/ time$/, ""), time, text: figure.text + " s" });
  }
  const quarter = answer.figures.quarter_mile_time_s;
  if (quarter?.text != null) {
    marks.push({ label: "¼ mile", time: rows[rows.length - 1][0], text: quarter.text + " s" });
  }
  return marks;
}

// Draws `answer`'s run into `svg` at the width it is shown, and writes the
// chart's words into `caption`; an answer without points empties both.
function drawRunChart(svg, caption, answer, markColumns) {
  svg.replaceChildren();
  const points = answer.points;
  if (!points || points.rows.length < 2) {
    caption.textContent = "The run does not reach the quarter mile: no chart.";
    return;
  }
  const rows = points.rows;
  const speedUnit = points.columns[1].endsWith("_kmh") ? "km/h" : "mph";
  const distanceUnit = points.columns[2].endsWith("_m") ? "m" : "ft";
  const width = Math.max(280, Math.round(svg.clientWidth || 640));
  const height = runChartHeight(width);
  svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
  svg.setAttribute("height", String(height));
  // Above the plot: the axes' titles, then three rows of marks' labels.
  const box = { left: 44, right: width - 52, top: 66, bottom: height - 34 };
  const times = ticksUpTo(rows[rows.length - 1][0], width < 500 ? 4 : 8);
  const speeds = ticksUpTo(Math.max(...rows.map((r) => r[1])), 5);
  const distances = ticksUpTo(Math.max(...rows.map((r) => r[2])), 5);
  const x = (t) => box.left + (box.right - box.left) * t / times[times.length - 1];
  const ySpeed = (v) => box.bottom - (box.bottom - box.top) * v / speeds[speeds.length - 1];
  const yDistance = (d) => box.bottom - (box.bottom - box.top) * d / distances[distances.length - 1];

  const axes = svgElement("g", { class: "axes" });
  for (const t of times) {
    axes.append(svgElement("line", { class: "grid", x1: x(t), x2: x(t), y1: box.top, y2: box.bottom }));
    axes.append(svgElement("text", { x: x(t), y: box.bottom + 16, "text-anchor": "middle" }, String(t)));
  }
  for (const v of speeds) {
    axes.append(svgElement("line", { class: "grid", x1: box.left, x2: box.right, y1: ySpeed(v), y2: ySpeed(v) }));
    axes.append(svgElement("text", { x: box.left - 6, y: ySpeed(v) + 4, "text-anchor": "end" }, String(v)));
  }
  distances.forEach((d, i) => {
    const y = box.bottom - (box.bottom - box.top) * i / (distances.length - 1);
    axes.append(svgElement("text", { class: "distance-label", x: box.right + 6, y: y + 4 }, String(d)));
  });
  axes.append(svgElement("text", { x: (box.left + box.right) / 2, y: height - 4, "text-anchor": "middle" }, "time on the run's clock (s)"));
  axes.append(svgElement("text", { x: 4, y: 14 }, "speed (" + speedUnit + ")"));
  axes.append(svgElement("text", { class: "distance-label", x: width - 4, y: 14, "text-anchor": "end" }, "distance (" + distanceUnit + ")"));
  svg.append(axes);

  const line = (index, y) => rows.map((r) => x(r[0]).toFixed(1) + "," + y(r[index]).toFixed(1)).join(" ");
  svg.append(svgElement("polyline", { class: "distance", points: line(2, yDistance) }));
  svg.append(svgElement("polyline", { class: "speed", points: line(1, ySpeed) }));

  const marks = chartMarks(answer, markColumns, rows, speedUnit, distanceUnit);
  const labelled = svgElement("g", { class: "marks" });
  // Each label in the first of three rows where it clears the labels
  // before it, in the order of time; its width guessed from its length.
  const rowEnds = [-Infinity, -Infinity, -Infinity];
  for (const mark of [...marks].sort((a, b) => a.time - b.time)) {
    const at = x(mark.time);
    const half = mark.label.length * 3.6;
    const anchor = at + half > width - 4 ? "end" : at - half < 4 ? "start" : "middle";
    const [start, end] = anchor === "end" ? [at - 2 * half, at] : anchor === "start" ? [at, at + 2 * half] : [at - half, at + half];
    let row = rowEnds.findIndex((rowEnd) => rowEnd + 6 <= start);
    if (row < 0) row = rowEnds.indexOf(Math.min(...rowEnds));
    rowEnds[row] = end;
    const y = 32 + row * 12;
    labelled.append(svgElement("line", { x1: at, x2: at, y1: y + 3, y2: box.bottom }));
    labelled.append(svgElement("text", { x: at, y, "text-anchor": anchor }, mark.label));
  }
  svg.append(labelled);

  caption.textContent = "Speed (solid line, left axis) and distance (dashed, right axis) against time on the run's "
    + "own clock up to the quarter mile; each mark is drawn where the run passes it, and its figure adds the "
    + "wheelspin and shift allowances: " + marks.map((m) => m.label + " " + m.text).join(", ") + ".";
}
