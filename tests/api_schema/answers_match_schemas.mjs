// Starts `quorvel serve` on a free port of the loopback, checks its
// GET /api/v1/openapi.json with an OpenAPI 3.1 validator, then sends every
// endpoint requests (random cars in both systems of units, the outputs of
// "format", refusals of every kind, the server's own included) and checks
// each answer against the description: its status and content type are
// among those the path lists, and a JSON answer is valid against the
// path's schema for them and against the answer's own component schema. A
// request the server accepts is valid against its request schema; one it
// refuses for a member's value or name is not.
// Usage: node answers_match_schemas.mjs QUORVEL
import { spawn } from "node:child_process";
import http from "node:http";
import { createInterface } from "node:readline";
import { Validator } from "@seriousme/openapi-schema-validator";
import Ajv2020 from "ajv/dist/2020.js";
import addFormats from "ajv-formats";

const quorvel = process.argv[2];
let failures = 0;
let checks = 0;
function check(ok, what) {
  ++checks;
  if (!ok) {
    ++failures;
    console.error("FAIL: " + what);
  }
}

function startServer() {
  const child = spawn(quorvel, ["serve", "--listen", "127.0.0.1:0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  return new Promise((resolve, reject) => {
    const lines = createInterface({ input: child.stdout });
    lines.once("line", (line) => resolve({ child, base: new URL(line.trim()) }));
    child.once("exit", (code) => reject(new Error("serve ended: " + code)));
  });
}

function send(base, { method = "POST", path, type, body, headers = {} }) {
  return new Promise((resolve, reject) => {
    const all = { ...headers };
    if (type) all["Content-Type"] = type;
    const request = http.request(
      { host: base.hostname, port: base.port, method, path, headers: all },
      (response) => {
        const parts = [];
        response.on("data", (part) => parts.push(part));
        response.on("end", () =>
          resolve({
            status: response.statusCode,
            type: (response.headers["content-type"] || "").split(";")[0],
            body: Buffer.concat(parts).toString("utf8"),
          }),
        );
      },
    );
    request.on("error", reject);
    if (body !== undefined) request.write(body);
    request.end();
  });
}

const { child, base } = await startServer();
try {
  const described = await send(base, { method: "GET", path: "/api/v1/openapi.json" });
  check(described.status === 200, "openapi.json answers 200");
  check(described.type === "application/json", "openapi.json is JSON");
  const doc = JSON.parse(described.body);
  const verdict = await new Validator().validate(doc);
  check(verdict.valid, "the description is valid OpenAPI 3.1: " +
        JSON.stringify(verdict.errors));
  check(doc.openapi.startsWith("3.1"), "the description is OpenAPI 3.1");
  for (const endpoint of ["estimate", "trace", "match", "sweep", "batch",
                          "plot", "parameters", "openapi.json"]) {
    check(`/api/v1/${endpoint}` in doc.paths, `the description has ${endpoint}`);
  }

  // The components as one schema that every other reaches by its URI.
  const id = "https://quorvel.invalid/api";
  const retarget = (value) =>
    JSON.parse(JSON.stringify(value).replaceAll('"#/components/schemas/',
                                                `"${id}#/$defs/`));
  const ajv = new Ajv2020({ strict: true, strictTypes: false,
                            allowUnionTypes: true, allErrors: true });
  addFormats(ajv);
  ajv.addKeyword("x-unit");
  ajv.addSchema({ $id: id, $defs: retarget(doc.components.schemas) });
  const component = (name) => ajv.getSchema(`${id}#/$defs/${name}`);
  const compiled = new Map();
  const validatorOf = (schema) => {
    const key = JSON.stringify(schema);
    if (!compiled.has(key)) compiled.set(key, ajv.compile(retarget(schema)));
    return compiled.get(key);
  };

  // Sends `request` and checks its answer; `answer` names the component
  // schema a JSON answer must meet, `requestValid` whether the request
  // body must meet the path's request schema (true, false or undefined for
  // no check).
  async function exchange(what, request, status, answer, requestValid) {
    const got = await send(base, request);
    check(got.status === status,
          `${what}: status ${got.status}, not ${status}: ${got.body.slice(0, 300)}`);
    const path = request.path.split("?")[0];
    const operation = doc.paths[path]?.[(request.method || "POST").toLowerCase()];
    const responses = operation?.responses ?? {};
    const key = String(got.status) in responses ? String(got.status)
                                                : `${String(got.status)[0]}XX`;
    // A path or method the API has not (an unknown endpoint, a GET of a
    // subcommand) is described by no operation: its refusal is the Error
    // component alone.
    const content = responses[key]?.content?.[got.type];
    check(content !== undefined || (operation === undefined && answer === "Error"),
          `${what}: ${got.status} ${got.type} is not described for ${path}`);
    if (got.type === "application/json") {
      const body = JSON.parse(got.body);
      if (content) {
        const valid = validatorOf(content.schema);
        check(valid(body), `${what}: the path's schema refuses the answer: ` +
              ajv.errorsText(valid.errors));
      }
      if (answer) {
        const valid = component(answer);
        check(valid(body), `${what}: ${answer} refuses the answer: ` +
              ajv.errorsText(valid.errors) + " in " + got.body.slice(0, 300));
      }
    }
    if (requestValid !== undefined) {
      const schema = operation?.requestBody?.content?.["application/json"]?.schema;
      check(schema !== undefined, `${what}: ${path} has a JSON request schema`);
      if (schema) {
        const valid = validatorOf(schema);
        check(valid(JSON.parse(request.body)) === requestValid,
              `${what}: the request schema ${requestValid ? "refuses" : "accepts"} ` +
              request.body + " " + ajv.errorsText(valid.errors));
      }
    }
    return got;
  }
  const post = (endpoint, members) => ({
    path: `/api/v1/${endpoint}`,
    type: "application/json",
    body: JSON.stringify(members),
  });

  // Random cars, as numbers in their system's units or as texts with one.
  let seed = 20261214;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  const between = (low, high, decimals) =>
    Number((low + random() * (high - low)).toFixed(decimals));
  function randomCar(metric) {
    const car = metric
      ? { units: "metric", horsepower: between(40, 800, 1), weight: between(600, 3000, 0) }
      : { horsepower: between(60, 1100, 1), weight: between(1300, 6500, 0) };
    car["drag-coefficient"] = between(0.2, 0.6, 3);
    if (random() < 0.5) car["available-shifts"] = 3 + Math.floor(random() * 5);
    if (random() < 0.3) car["air-density"] = metric ? "1.1 kg/m3" : "0.0021";
    return car;
  }
  for (let i = 0; i < 24; ++i) {
    const metric = i % 2 === 1;
    const car = randomCar(metric);
    const marks = ["eighth", "0-100kmh,60ft", "30-70mph", "0-200kmh"][i % 4];
    await exchange(`estimate ${i}`, post("estimate", { ...car, marks, points: 40 }),
                   200, "EstimateAnswer", true);
    await exchange(`trace ${i}`, post("trace", { ...car, every: 2, marks }),
                   200, "TraceAnswer", true);
    await exchange(`sweep ${i}`,
                   post("sweep", { ...car, "shift-time": "0.3:0.9:0.3", formulas: true, marks }),
                   200, "RowsAnswer", true);
    await exchange(`match ${i}`,
                   post("match", { ...car, horsepower: undefined, target: metric ? "quarter_mile_time_s=13.5"
                                                          : "zero_to_sixty_s=5.5" }),
                   200, "MatchAnswer", true);
  }

  const cases = [
    ["estimate in report", post("estimate", { format: "report" }), 200, null, true],
    ["estimate in JSON", post("estimate", { format: "json" }), 200, "CommandLineObject", true],
    ["estimate in metric, a number in kg", post("estimate", { units: "metric", weight: 9000 }),
     200, "EstimateAnswer", true],
    ["estimate with its points", post("estimate", { points: true }), 200, "EstimateAnswer", true],
    ["spec sheet", post("estimate", { width: 74, height: 56 }), 200, "EstimateAnswer", true],
    ["estimate under the road law with its bands",
     post("estimate", { law: "road", intervals: true, altitude: "1600m" }), 200, "EstimateAnswer", true],
    ["trace in CSV", post("trace", { format: "csv" }), 200, null, true],
    ["trace in JSON Lines", post("trace", { format: "json" }), 200, null, true],
    ["trace without a solution",
     post("trace", { horsepower: "1", weight: "20000", "drag-coefficient": "1.5",
                     "grill-area": "100", "windshield-area": "100",
                     "windshield-angle": "90", every: "10", "available-shifts": "0",
                     "quarter-mile-shifts": "0", "air-density": "0.003" }),
     200, "TraceAnswer", true],
    ["match with two targets",
     post("match", { target: ["quarter_mile_time_s=12.9", "quarter_mile_speed_mph=108"] }),
     200, "MatchAnswer", true],
    ["match out of reach", post("match", { target: "top_speed_mph=400" }), 200, "MatchAnswer", true],
    ["sweep counted", post("sweep", { horsepower: "200:400:1", count: true }), 200, "CountAnswer", true],
    ["sweep counted in JSON", post("sweep", { horsepower: "200,300", count: true, format: "json" }),
     200, "CommandLineObject", true],
    ["sweep with none fitting", post("sweep", { "available-shifts": 1, "quarter-mile-shifts": 3 }),
     200, "RowsAnswer", true],
    ["sweep's chart", post("sweep", { horsepower: "200:400:100", plot: true }), 200, null, true],
    ["sweep in CSV", post("sweep", { horsepower: "200,300", format: "csv" }), 200, null, true],
    ["plot", post("plot", { horsepower: 300 }), 200, null, true],
    ["batch", { path: "/api/v1/batch?formulas&marks=eighth", type: "text/csv",
                body: "name,horsepower,weight_kg\na,300,1500\nb,abc,\n" }, 200, "RowsAnswer"],
    ["batch of no car", { path: "/api/v1/batch?units=metric", type: "text/csv",
                          body: "name,horsepower\n" }, 200, "RowsAnswer"],
    ["batch in CSV", { path: "/api/v1/batch?format=csv", type: "text/csv",
                       body: "horsepower\n300\n" }, 200, null],
    ["plot of a file", { path: "/api/v1/plot", type: "text/csv",
                         body: "horsepower\n300\n400\n" }, 200, null],
    ["the catalog", { method: "GET", path: "/api/v1/parameters?units=metric" }, 200, "Catalog"],

    ["an unknown member", post("estimate", { horse: 300 }), 400, "Error", false],
    ["a member given twice", { path: "/api/v1/estimate", type: "application/json",
                               body: '{"weight": 3000, "weight": 3100}' }, 400, "Error"],
    ["a value out of range", post("estimate", { weight: 30000 }), 400, "Error", false],
    ["a metric number out of range", post("estimate", { units: "metric", weight: 9500 }),
     400, "Error", false],
    ["a unit of another quantity", post("estimate", { weight: "3400 hp" }), 400, "Error"],
    ["a flag with a value", post("estimate", { formulas: "yes" }), 400, "Error", false],
    ["a refused option", post("estimate", { output: "x.csv" }), 400, "Error", false],
    ["bad points", post("estimate", { points: 900 }), 400, "Error", false],
    ["a sweep's bad range", post("sweep", { horsepower: "400:200:50" }), 400, "Error", true],
    ["a sweep past its cap", post("sweep", { horsepower: "100:1000:1", weight: "2000:2100:1" }),
     413, "Error", true],
    ["a bad interval", post("trace", { every: "0" }), 400, "Error", true],
    ["a match without a target", post("match", {}), 400, "Error", true],
    ["not JSON", { path: "/api/v1/estimate", type: "application/json", body: "{" }, 400, "Error"],
    ["an unknown endpoint", post("nothing", {}), 404, "Error"],
    ["a GET of a subcommand", { method: "GET", path: "/api/v1/estimate" }, 405, "Error"],
    ["a POST of the catalog", { method: "POST", path: "/api/v1/parameters", type: "application/json",
                                body: "{}" }, 405, "Error"],
    ["another body", { path: "/api/v1/estimate", type: "text/plain", body: "x" }, 415, "Error"],
    ["batch as JSON", post("batch", {}), 415, "Error"],
    ["the catalog in another system", { method: "GET", path: "/api/v1/parameters?units=si" },
     400, "Error"],
    ["a foreign host", { ...post("estimate", {}), headers: { Host: "example.com" } }, 421, "Error"],
    ["a foreign origin", { ...post("estimate", {}), headers: { Origin: "http://example.com" } },
     403, "Error"],
  ];
  for (const [what, request, status, answer, requestValid] of cases) {
    await exchange(what, request, status, answer, requestValid);
  }
} finally {
  child.kill("SIGTERM");
}
console.log(`${checks} checks, ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
