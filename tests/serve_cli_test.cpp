// quorvel serve as a client sees it: a server started on a free port, asked
// over HTTP on loopback, each answer compared with what the command line
// writes for the same options; the checks that keep other sites and
// oversized requests out; and how the server starts and stops.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "program_runner.h"
#include "server/testing/loopback_socket.h"

namespace quorvel::testing {
namespace {

using ::testing::ContainsRegex;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

struct HttpAnswer {
  int status = 0;
  std::string head;  // the status line and headers
  std::string body;

  // The value of header `name` (as sent), empty when absent.
  std::string Header(const std::string& name) const {
    const std::regex line("\r\n" + name + ": ([^\r]*)\r\n", std::regex::icase);
    std::smatch match;
    return std::regex_search(head, match, line) ? match[1].str() : "";
  }
};

// One request on a connection of its own; the raw request text is sent
// as given. `firstBytes`, when given, is called once the answer's first
// bytes have come, before the rest is read.
HttpAnswer Exchange(int port, const std::string& request,
                    const std::function<void()>& firstBytes = {}) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A server that stopped answering fails the test rather than hanging it.
  const timeval patience = {15, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  HttpAnswer answer;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return answer;
  }
  std::size_t sent = 0;
  while (sent < request.size()) {
    const ssize_t n =
        send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  std::string reply;
  char buffer[65536];
  ssize_t n = 0;
  while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) {
    if (reply.empty() && firstBytes) firstBytes();
    reply.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  const std::size_t end = reply.find("\r\n\r\n");
  if (end == std::string::npos || reply.size() < 12) return answer;
  answer.head = reply.substr(0, end + 2);
  answer.body = reply.substr(end + 4);
  answer.status = std::stoi(reply.substr(9, 3));
  return answer;
}

std::string Request(const std::string& method, const std::string& path,
                    int port, const std::string& contentType = "",
                    const std::string& body = "",
                    const std::string& extraHeaders = "") {
  std::string request = method + " " + path +
                        " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                        "\r\nConnection: close\r\n" + extraHeaders;
  if (!contentType.empty()) {
    request += "Content-Type: " + contentType + "\r\n";
  }
  if (method == "POST") {
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  }
  return request + "\r\n" + body;
}

// A server on a free port of 127.0.0.1, stopped with SIGTERM at the end.
class Server {
 public:
  // `wrapper`: a program that runs quorvel, and its arguments before it.
  explicit Server(std::vector<std::string> options = {},
                  std::vector<std::string> wrapper = {}) {
    ProgramOptions program;
    program.argv = wrapper;
    for (const std::string word :
         {QUORVEL_BINARY, "serve", "--listen", "127.0.0.1:0"}) {
      program.argv.push_back(word);
    }
    program.argv.insert(program.argv.end(), options.begin(), options.end());
    child_ = std::make_unique<ChildProcess>(program);
    if (child_->WaitForOutput("\n")) {
      url_ = child_->StdoutSoFar();
      std::smatch match;
      if (std::regex_search(url_, match, std::regex(":([0-9]+)/"))) {
        port_ = std::stoi(match[1].str());
      }
    }
  }
  ~Server() {
    if (child_) Stop();
  }

  ProgramResult Stop(int signal = SIGTERM) {
    child_->Signal(signal);
    ProgramResult result = child_->Finish();
    child_.reset();
    return result;
  }

  int port() const { return port_; }
  const std::string& url() const { return url_; }
  pid_t pid() const { return child_->pid(); }

  HttpAnswer Post(const std::string& endpoint, const std::string& json) const {
    return Exchange(port_, Request("POST", "/api/" + endpoint, port_,
                                   "application/json", json));
  }
  HttpAnswer PostCsv(const std::string& path, const std::string& csv) const {
    return Exchange(port_, Request("POST", path, port_, "text/csv", csv));
  }
  HttpAnswer Get(const std::string& path,
                 const std::string& extraHeaders = "") const {
    return Exchange(port_, Request("GET", path, port_, "", "", extraHeaders));
  }

 private:
  std::unique_ptr<ChildProcess> child_;
  std::string url_;
  int port_ = 0;
};

class ServeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new Server(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  static Server* server_;
};
Server* ServeTest::server_ = nullptr;

// The command line's line on standard error without the program's name
// and the pointer to --help, as the API's error gives it.
std::string CommandLineMessage(const ProgramResult& result) {
  std::string line = result.stderrText;
  if (line.starts_with("quorvel: ")) line.erase(0, 9);
  if (const std::size_t pointer = line.find(" (see 'quorvel");
      pointer != std::string::npos) {
    line.erase(pointer);
  }
  while (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

TEST_F(ServeTest, PrintsTheUrlWithThePortItGot) {
  EXPECT_THAT(server_->url(),
              ::testing::MatchesRegex("http://127\\.0\\.0\\.1:[0-9]+/\n"));
  EXPECT_GT(server_->port(), 0);
  EXPECT_NE(server_->port(), 8040);
}

struct SameAsCommandLine {
  std::string endpoint;
  std::string json;
  std::vector<std::string> arguments;
  std::string contentType;
};

TEST_F(ServeTest, EachEndpointAnswersWhatTheCommandLineWrites) {
  const SameAsCommandLine cases[] = {
      {"estimate",
       R"({"horsepower":"300","weight":3000,"format":"csv"})",
       {"estimate", "--horsepower", "300", "--weight", "3000", "--format",
        "csv"},
       "text/csv; charset=utf-8"},
      {"estimate",
       R"({"horsepower":116,"weight":2200,"formulas":true})",
       {"estimate", "--horsepower", "116", "--weight", "2200", "--formulas"},
       "text/plain; charset=utf-8"},
      {"estimate",
       R"({"drag-coefficient":"0.31","frontal-area":"22.5","shift-time":"0.25","format":"json","exact":true})",
       {"estimate", "--drag-coefficient", "0.31", "--frontal-area", "22.5",
        "--shift-time", "0.25", "--format", "json", "--exact"},
       "application/json"},
      {"trace",
       R"({"every":"0.5","format":"csv","weight":"2800"})",
       {"trace", "--every", "0.5", "--format", "csv", "--weight", "2800"},
       "text/csv; charset=utf-8"},
      {"trace",
       R"({"every":"1"})",
       {"trace", "--every", "1"},
       "text/plain; charset=utf-8"},
      {"match",
       R"({"target":"quarter_mile_time_s=12.9","weight":"3300","format":"csv"})",
       {"match", "--target", "quarter_mile_time_s=12.9", "--weight", "3300",
        "--format", "csv"},
       "text/csv; charset=utf-8"},
      {"match",
       R"({"target":["quarter_mile_speed_mph=108","quarter_mile_time_s=12.9"],"weight":"3300","format":"json"})",
       {"match", "--target", "quarter_mile_speed_mph=108", "--target",
        "quarter_mile_time_s=12.9", "--weight", "3300", "--format", "json"},
       "application/json"},
      {"estimate",
       R"({"gearbox":"dual-clutch","available-shifts":"7","quarter-mile-shifts":"auto","format":"csv"})",
       {"estimate", "--gearbox", "dual-clutch", "--available-shifts", "7",
        "--quarter-mile-shifts", "auto", "--format", "csv"},
       "text/csv; charset=utf-8"},
      {"match",
       R"({"target":"zero_to_sixty_s=5","solve":"weight_lb"})",
       {"match", "--target", "zero_to_sixty_s=5", "--solve", "weight_lb"},
       "text/plain; charset=utf-8"},
      {"sweep",
       R"({"weight":"2500,3500","horsepower":"200:400:50","format":"json"})",
       {"sweep", "--weight", "2500,3500", "--horsepower", "200:400:50",
        "--format", "json"},
       "application/x-ndjson"},
      {"sweep",
       R"({"available-shifts":"0:3:1","quarter-mile-shifts":"2"})",
       {"sweep", "--available-shifts", "0:3:1", "--quarter-mile-shifts", "2"},
       "text/csv; charset=utf-8"},
      // A value with its unit is a string member, as the option's value.
      {"estimate",
       R"({"horsepower":"250kW","weight":"1540 kg","format":"csv"})",
       {"estimate", "--horsepower", "250kW", "--weight", "1540 kg", "--format",
        "csv"},
       "text/csv; charset=utf-8"},
      {"sweep",
       R"({"weight":"1000:1500:250kg","grill-area":"0.9,1.1m2"})",
       {"sweep", "--weight", "1000:1500:250kg", "--grill-area", "0.9,1.1m2"},
       "text/csv; charset=utf-8"},
      {"sweep",
       R"({"horsepower":"100:5000:0.5","count":true})",
       {"sweep", "--horsepower", "100:5000:0.5", "--count"},
       "text/csv; charset=utf-8"},
      {"estimate",
       R"({"units":"metric","weight":"2900"})",
       {"estimate", "--units", "metric", "--weight", "2900"},
       "text/plain; charset=utf-8"},
      {"trace",
       R"({"units":"metric","every":"1","format":"json"})",
       {"trace", "--units", "metric", "--every", "1", "--format", "json"},
       "application/x-ndjson"},
      {"sweep",
       R"({"horsepower":"200,300","columns":"top_speed_mph,horsepower"})",
       {"sweep", "--horsepower", "200,300", "--columns",
        "top_speed_mph,horsepower"},
       "text/csv; charset=utf-8"},
      {"estimate",
       R"({"units":"metric","format":"json","columns":"status,weight_lb"})",
       {"estimate", "--units", "metric", "--format", "json", "--columns",
        "status,weight_lb"},
       "application/json"},
  };
  for (const SameAsCommandLine& c : cases) {
    SCOPED_TRACE(c.endpoint + " " + c.json);
    const ProgramResult expected = RunQuorvel(c.arguments);
    const HttpAnswer answer = server_->Post(c.endpoint, c.json);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, expected.stdoutText);
    EXPECT_EQ(answer.Header("Content-Type"), c.contentType);
    EXPECT_EQ(answer.Header("Quorvel-Exit-Status"),
              std::to_string(expected.exitStatus));
  }
}

TEST_F(ServeTest, NotesAreTheCommandLinesLinesOnStandardError) {
  // Combinations left out, a target out of reach: the answer is still
  // written, and the line the command line writes beside it comes in a
  // header.
  const std::vector<std::string> sweep = {
      "sweep", "--available-shifts", "1:3:1", "--quarter-mile-shifts", "2"};
  const ProgramResult expected = RunQuorvel(sweep);
  const HttpAnswer answer = server_->Post(
      "sweep", R"({"available-shifts":"1:3:1","quarter-mile-shifts":"2"})");
  EXPECT_EQ(answer.body, expected.stdoutText);
  EXPECT_EQ(answer.Header("Quorvel-Notes"),
            "1 of 3 combinations left out: their quarter-mile shifts do not "
            "fit the available shifts");
  EXPECT_EQ(CommandLineMessage(expected), answer.Header("Quorvel-Notes"));

  const ProgramResult far = RunQuorvel(
      {"match", "--target", "quarter_mile_time_s=1", "--format", "csv"});
  const HttpAnswer farAnswer = server_->Post(
      "match", R"({"target":"quarter_mile_time_s=1","format":"csv"})");
  EXPECT_EQ(farAnswer.status, 200);
  EXPECT_EQ(farAnswer.body, far.stdoutText);
  EXPECT_EQ(farAnswer.Header("Quorvel-Exit-Status"), "1");
  EXPECT_EQ(farAnswer.Header("Quorvel-Notes"), CommandLineMessage(far));
}

TEST_F(ServeTest, BatchAndPlotReadTheirFileFromTheBody) {
  const std::string csv =
      "name,horsepower,weight_lb,year\n"
      "\"Coupe, 2 door\",400,2900,1999\n"
      "Wagon,250,12abc,2001\n";
  const auto folder = std::filesystem::temp_directory_path() /
                      ("quorvel-serve-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "cars.csv").string();
  {
    std::FILE* out = std::fopen(file.c_str(), "w");
    std::fputs(csv.c_str(), out);
    std::fclose(out);
  }
  for (const std::string format : {"csv", "json"}) {
    const ProgramResult expected =
        RunQuorvel({"batch", file, "--format", format});
    const HttpAnswer answer =
        server_->PostCsv("/api/batch?format=" + format, csv);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, expected.stdoutText);
    EXPECT_EQ(answer.Header("Quorvel-Exit-Status"), "1");
    // The copied column's note, then the rejected rows'.
    EXPECT_EQ(answer.Header("Quorvel-Notes"),
              "column not read, copied to the output: 'year'%0A1 of 2 rows "
              "rejected");
  }

  // A spreadsheet's semicolons, decimal commas and a blank row go through
  // the same reader.
  const HttpAnswer semicolons = server_->PostCsv(
      "/api/batch", "Name;HP;Weight (lb)\nCoupe;400,5;2900\n;;\n");
  EXPECT_EQ(semicolons.status, 200);
  EXPECT_EQ(semicolons.body, server_
                                 ->PostCsv("/api/batch",
                                           "name,horsepower,weight_lb\n"
                                           "Coupe,400.5,2900\n")
                                 .body);
  EXPECT_EQ(semicolons.Header("Quorvel-Exit-Status"), "0");
  EXPECT_EQ(semicolons.Header("Quorvel-Notes"), "1 blank row skipped");

  // A chart of the good rows; the rejected one named in a note.
  const std::string chart = (folder / "cars.svg").string();
  const ProgramResult plotted =
      RunQuorvel({"plot", "--batch", file, "--output", chart});
  const HttpAnswer drawn = server_->PostCsv("/api/plot", csv);
  EXPECT_EQ(drawn.status, 200);
  EXPECT_EQ(drawn.Header("Content-Type"), "image/svg+xml");
  EXPECT_EQ(drawn.body, ReadFile(chart));
  EXPECT_EQ(drawn.Header("Quorvel-Exit-Status"),
            std::to_string(plotted.exitStatus));

  // One car's chart from options, as plot writes it.
  const ProgramResult one = RunQuorvel(
      {"plot", "--horsepower", "420", "--weight", "3100", "--output", chart});
  ASSERT_EQ(one.exitStatus, 0);
  EXPECT_EQ(
      server_->Post("plot", R"({"horsepower":"420","weight":"3100"})").body,
      ReadFile(chart));

  // A sweep's chart is the answer to plot: true.
  const ProgramResult swept = RunQuorvel(
      {"sweep", "--weight", "2500,3500", "--horsepower", "200:600:100",
       "--plot", chart, "--y", "quarter_mile_time_s,zero_to_sixty_s"});
  ASSERT_EQ(swept.exitStatus, 0);
  const HttpAnswer sweepChart = server_->Post(
      "sweep",
      R"({"weight":"2500,3500","horsepower":"200:600:100","plot":true,"y":"quarter_mile_time_s,zero_to_sixty_s"})");
  EXPECT_EQ(sweepChart.Header("Content-Type"), "image/svg+xml");
  EXPECT_EQ(sweepChart.body, ReadFile(chart));
  std::filesystem::remove_all(folder);
}

struct Refusal {
  std::string endpoint;
  std::string contentType;
  std::string body;
  int status;
  std::string message;
};

TEST_F(ServeTest, RefusesWithTheCommandLinesMessagesAsJson) {
  const Refusal cases[] = {
      {"estimate", "application/json", R"({"horsepower":"6000"})", 400,
       "--horsepower 6000 is outside the accepted range 1 to 5000"},
      {"estimate", "application/json", R"({"weight":"300kW"})", 400,
       "--weight '300kW': kW is a unit of power; a weight takes lb or kg"},
      {"estimate", "application/json", R"({"hp":"300"})", 400,
       "unknown member 'hp'; did you mean 'horsepower'?"},
      {"estimate", "application/json", R"({"horsepower":"12,5"})", 400, ""},
      {"estimate", "application/json", R"({"horsepower": 300,})", 400,
       "bad JSON at byte 20: syntax error while parsing object key - "
       "unexpected '}'; expected string literal"},
      {"estimate", "application/json", R"([1,2])", 400,
       "bad JSON the request body is not a JSON object"},
      {"estimate", "application/json", R"({"weight":{"lb":3000}})", 400,
       "bad JSON member 'weight' holds an object or an array of arrays; "
       "values are strings, numbers, true, false, null or an array of them"},
      {"estimate", "application/json", R"({"horsepower":["300","400"]})", 400,
       "member 'horsepower' is a list; only target takes more than one "
       "value"},
      {"estimate", "application/json", R"({"output":"/tmp/x"})", 400,
       "--output writes a file, and the server touches none: the answer is "
       "the response"},
      {"plot", "application/json", R"({"batch":"/etc/passwd"})", 400,
       "--batch reads a file, and the server touches none: send the CSV as "
       "the request body (Content-Type: text/csv)"},
      {"sweep", "application/json",
       R"({"horsepower":"300,400","plot":"x.svg"})", 400,
       "plot is true or false: the chart is the answer, not a file"},
      {"sweep", "application/json", R"({"jobs":"2"})", 400,
       "--jobs is the server's: each request is computed on one thread"},
      {"estimate", "application/json", R"({"formulas":"yes"})", 400,
       "'formulas' takes no value: give it true or false"},
      {"estimate", "application/json", R"({"horsepower":true,"weight":"1"})",
       400, "option '--horsepower' needs a value"},
      {"estimate", "application/json", R"({"help":true})", 400,
       "--help is the command line's; the API is described in the README"},
      {"estimate", "text/csv", "horsepower\n300\n", 415,
       "estimate reads no file: send its options as a JSON object with "
       "Content-Type application/json"},
      {"trace", "application/json",
       R"({"horsepower":"1","weight":"20000",)"
       R"("drag-coefficient":"1.5","grill-area":"100","windshield-area":"100",)"
       R"("windshield-angle":"90","every":"10","available-shifts":"0",)"
       R"("quarter-mile-shifts":"0","air-density":"0.003"})",
       400, "no solution: the run does not pass the quarter mile"},
      {"batch", "application/json", R"({})", 415,
       "batch reads a CSV file: send it as the request body with "
       "Content-Type text/csv, the options in the query string"},
      {"estimate", "text/plain", "horsepower=300", 415,
       "a request's body is JSON (Content-Type application/json) or, for "
       "batch and plot, CSV (text/csv)"},
      {"estimate", "application/x-www-form-urlencoded", "horsepower=300", 415,
       "a request's body is JSON (Content-Type application/json) or, for "
       "batch and plot, CSV (text/csv)"},
      {"nothing", "application/json", "{}", 404,
       "no endpoint 'nothing' under /api/ (accepted: estimate, trace, match, "
       "sweep, batch, plot, and GET parameters)"},
      {"trace", "application/json",
       R"({"horsepower":"1","weight":"20000","every":"0.001"})", 413,
       "the trace has about 135301 rows, more than the server writes for one "
       "request (100000); take a longer --every"},
      // A step for each mark is counted.
      {"trace", "application/json",
       R"({"horsepower":"1","weight":"20000","every":"0.001",)"
       R"("marks":"60ft,eighth"})",
       413,
       "the trace has about 135303 rows, more than the server writes for one "
       "request (100000); take a longer --every"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.endpoint + " " + c.body);
    const HttpAnswer answer = Exchange(
        server_->port(), Request("POST", "/api/" + c.endpoint, server_->port(),
                                 c.contentType, c.body));
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.Header("Content-Type"), "application/json");
    if (!c.message.empty()) {
      EXPECT_EQ(answer.body, "{\"error\":\"" + c.message + "\"}\n");
    }
  }
  // The message of a value the command line refuses is its own, byte for
  // byte, without the pointer to --help.
  const ProgramResult refused =
      RunQuorvel({"estimate", "--horsepower", "12,5"});
  EXPECT_EQ(server_->Post("estimate", R"({"horsepower":"12,5"})").body,
            "{\"error\":\"" + CommandLineMessage(refused) + "\"}\n");
}

TEST_F(ServeTest, CapsAnswer413) {
  const HttpAnswer sweep =
      server_->Post("sweep", R"({"horsepower":"1:5000:0.1"})");
  EXPECT_EQ(sweep.status, 413);
  EXPECT_EQ(sweep.body,
            "{\"error\":\"the sweep has 49991 combinations, more than the "
            "server computes for one request (10000); the command line has no "
            "such limit\"}\n");

  std::string rows = "horsepower\n";
  for (int i = 0; i < 10001; ++i) rows += "300\n";
  const HttpAnswer batch = server_->PostCsv("/api/batch", rows);
  EXPECT_EQ(batch.status, 413);
  EXPECT_THAT(batch.body, HasSubstr("more than 10000 rows"));

  // A body past 1 MiB is refused before it is read.
  const std::string big = "{\"name\":\"" + std::string(1 << 20, 'x') + "\"}";
  const HttpAnswer oversized = server_->Post("estimate", big);
  EXPECT_EQ(oversized.status, 413);
  // The server still answers afterwards.
  EXPECT_EQ(server_->Post("estimate", "{}").status, 200);
}

// The answer's cells, rows times columns with the marks' columns, are
// capped as its rows are: past the cap a 413 before any row is computed,
// on both paths in their error shape; within it the columns counted are
// the columns written.
TEST_F(ServeTest, CapsAnswerCellsMarksIncluded) {
  std::string marks;  // 40 distances, a time and a speed column each
  for (int feet = 10; feet <= 400; feet += 10) {
    if (!marks.empty()) marks += ',';
    marks += std::to_string(feet);
    marks += "ft";
  }
  const std::string wide =
      R"({"horsepower":"200:299:1","weight":"3000:3099:1","marks":")" + marks +
      "\"}";
  std::string header = "horsepower";
  for (int i = 0; i < 1'000; ++i) header += ",c" + std::to_string(i);
  header += '\n';
  std::string rows = header;
  for (int i = 0; i < 1'000; ++i) rows += "300\n";
  const struct {
    std::string endpoint;
    std::string contentType;
    std::string body;
    std::string error;
    std::string member;
  } cases[] = {
      {"sweep", "application/json", wide,
       "the answer has 10000 rows of 107 columns (the marks' included), "
       "1070000 cells, more than the server writes for one request "
       "(1000000); take fewer marks, rows or --columns; the command line "
       "has no such limit",
       "marks"},
      // Short rows, but a copied column each for a wide header.
      {"batch", "text/csv", rows,
       "the answer has 1000 rows of 1027 columns, 1027000 cells, more than "
       "the server writes for one request (1000000); take fewer rows or "
       "--columns; the command line has no such limit",
       "columns"},
  };
  for (const auto& c : cases) {
    for (const std::string path : {"/api/", "/api/v1/"}) {
      SCOPED_TRACE(path + c.endpoint);
      const auto start = std::chrono::steady_clock::now();
      const HttpAnswer answer = Exchange(
          server_->port(), Request("POST", path + c.endpoint, server_->port(),
                                   c.contentType, c.body));
      // Refused before the work: a tenth of a second of rows would show.
      EXPECT_LT(std::chrono::steady_clock::now() - start,
                std::chrono::seconds(2));
      EXPECT_EQ(answer.status, 413);
      EXPECT_EQ(answer.body, path == "/api/"
                                 ? "{\"error\":\"" + c.error + "\"}\n"
                                 : "{\"error\":{\"message\":\"" + c.error +
                                       "\",\"member\":\"" + c.member +
                                       "\",\"code\":\"too_large\"}}\n");
    }
  }
  // The same marks on a hundred rows: the columns counted are written.
  const HttpAnswer within = server_->Post(
      "sweep",
      R"({"horsepower":"200:299:1","weight":3000,"marks":")" + marks + "\"}");
  ASSERT_EQ(within.status, 200) << within.body;
  const std::string firstRow = within.body.substr(0, within.body.find('\n'));
  EXPECT_EQ(std::ranges::count(firstRow, ',') + 1, 107) << firstRow;
  const HttpAnswer few = server_->PostCsv("/api/batch", header + "300\n");
  ASSERT_EQ(few.status, 200) << few.body;
  const std::string fewHeader = few.body.substr(0, few.body.find('\n'));
  EXPECT_EQ(std::ranges::count(fewHeader, ',') + 1, 1027);
}

TEST_F(ServeTest, RefusesForeignHostsAndOrigins) {
  const int port = server_->port();
  const std::string local = "127.0.0.1:" + std::to_string(port);
  struct HostCase {
    std::string headers;  // replacing the Host header
    int status;
  };
  const HostCase cases[] = {
      {"Host: " + local + "\r\n", 200},
      {"Host: localhost:" + std::to_string(port) + "\r\n", 200},
      {"Host: LOCALHOST\r\n", 200},
      {"Host: attacker.example:" + std::to_string(port) + "\r\n", 421},
      {"Host: 127.0.0.2:" + std::to_string(port) + "\r\n", 421},
      {"Host: \r\n", 421},
      {"Host: " + local + "\r\nOrigin: http://" + local + "\r\n", 200},
      {"Host: " + local + "\r\nOrigin: http://attacker.example\r\n", 403},
      {"Host: " + local + "\r\nOrigin: null\r\n", 403},
      {"Host: " + local + "\r\nOrigin: https://" + local + "\r\n", 403},
      // The port, when given, is the listening one; a bad one is malformed.
      {"Host: 127.0.0.1:1\r\n", 421},
      {"Host: 127.0.0.1\r\n", 200},
      {"Host: 127.0.0.1:99999999999999999999\r\n", 400},
      {"Host: 127.0.0.1:+" + std::to_string(port) + "\r\n", 400},
      {"Host: [127.0.0.1]:" + std::to_string(port) + "\r\n", 400},
      {"Host: [127.0.0.1]\r\n", 400},
      // A header the server reads is given once: the first must not win
      // silently.
      {"Host: " + local + "\r\nHost: attacker.example\r\n", 400},
      {"Host: " + local + "\r\nOrigin: http://" + local +
           "\r\nOrigin: http://attacker.example\r\n",
       400},
  };
  for (const HostCase& c : cases) {
    SCOPED_TRACE(c.headers);
    const std::string body = "{}";
    const std::string request =
        "POST /api/estimate HTTP/1.1\r\n" + c.headers +
        "Connection: close\r\nContent-Type: application/json\r\n"
        "Content-Length: 2\r\n\r\n" +
        body;
    const HttpAnswer answer = Exchange(port, request);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.Header("Access-Control-Allow-Origin"), "");
  }
  // HTTP/1.0 without a Host header names no host.
  EXPECT_EQ(Exchange(port, "GET /api/parameters HTTP/1.0\r\n\r\n").status, 421);
  // Content-Length given twice, or with a sign, is refused whole.
  for (const std::string lengths :
       {"Content-Length: 2\r\nContent-Length: 2\r\n",
        "Content-Length: +2\r\n"}) {
    SCOPED_TRACE(lengths);
    const HttpAnswer answer =
        Exchange(port, "POST /api/estimate HTTP/1.1\r\nHost: " + local +
                           "\r\nConnection: close\r\nContent-Type: "
                           "application/json\r\n" +
                           lengths + "\r\n{}");
    EXPECT_EQ(answer.status, 400);
    EXPECT_THAT(answer.body, HasSubstr("Content-Length"));
  }
}

// Under /api/v1/ every refusal is data, the server's own checks of Host,
// Origin, method and content type included; the unversioned paths keep
// their message alone.
TEST_F(ServeTest, VersionedRefusalsAreDataWithACode) {
  const int port = server_->port();
  const std::string local = "127.0.0.1:" + std::to_string(port);
  const struct {
    std::string request;
    int status;
    std::string code;
  } cases[] = {
      {"POST /api/v1/estimate HTTP/1.1\r\nHost: attacker.example\r\n"
       "Connection: close\r\nContent-Type: application/json\r\n"
       "Content-Length: 2\r\n\r\n{}",
       421, "host_refused"},
      {"POST /api/v1/estimate HTTP/1.1\r\nHost: " + local +
           "\r\nOrigin: http://attacker.example\r\nConnection: close\r\n"
           "Content-Type: application/json\r\nContent-Length: 2\r\n\r\n{}",
       403, "origin_refused"},
      {Request("GET", "/api/v1/estimate", port), 405, "method_not_allowed"},
      {Request("POST", "/api/v1/parameters", port, "application/json", "{}"),
       405, "method_not_allowed"},
      {Request("POST", "/api/v1/openapi.json", port, "application/json", "{}"),
       405, "method_not_allowed"},
      {Request("POST", "/api/v1/estimate", port, "text/plain", "{}"), 415,
       "unsupported_media_type"},
      {Request("POST", "/api/v1/estimat", port, "application/json", "{}"), 404,
       "not_found"},
      {Request("POST", "/api/v1/", port, "application/json", "{}"), 404,
       "not_found"},
      {Request("POST", "/api/v1/sweep", port, "application/json",
               R"({"horsepower":"1:5000:0.1"})"),
       413, "too_large"},
      // The strict headers' refusals are data too.
      {"POST /api/v1/estimate HTTP/1.1\r\nHost: 127.0.0.1:1\r\n"
       "Connection: close\r\nContent-Type: application/json\r\n"
       "Content-Length: 2\r\n\r\n{}",
       421, "host_refused"},
      {"POST /api/v1/estimate HTTP/1.1\r\nHost: [127.0.0.1]\r\n"
       "Connection: close\r\nContent-Type: application/json\r\n"
       "Content-Length: 2\r\n\r\n{}",
       400, "bad_request"},
      {"POST /api/v1/estimate HTTP/1.1\r\nHost: " + local +
           "\r\nHost: " + local +
           "\r\nConnection: close\r\nContent-Type: application/json\r\n"
           "Content-Length: 2\r\n\r\n{}",
       400, "bad_request"},
      {"POST /api/v1/estimate HTTP/1.1\r\nHost: " + local +
           "\r\nConnection: close\r\nContent-Type: application/json\r\n"
           "Content-Length: +2\r\n\r\n{}",
       400, "bad_request"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    const HttpAnswer answer = Exchange(port, c.request);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.Header("Content-Type"), "application/json");
    EXPECT_THAT(answer.body,
                ::testing::MatchesRegex(R"(\{"error":\{"message":"[^"]+",)"
                                        R"("member":null,"code":")" +
                                        c.code + "\"\\}\\}\n"));
    EXPECT_EQ(answer.Header("Quorvel-Exit-Status"), "2");
  }
  const HttpAnswer old =
      Exchange(port,
               "POST /api/estimate HTTP/1.1\r\nHost: attacker.example\r\n"
               "Connection: close\r\nContent-Type: application/json\r\n"
               "Content-Length: 2\r\n\r\n{}");
  EXPECT_EQ(old.status, 421);
  EXPECT_THAT(old.body, StartsWith("{\"error\":\"the Host header"));
}

// The versioned estimate's figures are the command line's, figure by
// figure, for the same options: the numbers of its JSON row, in either
// system, marks included.
TEST_F(ServeTest, VersionedEstimateHasTheCommandLinesFigures) {
  const struct {
    std::vector<std::string> options;
    std::string json;
  } cases[] = {
      {{"--horsepower", "310", "--weight", "3100"},
       R"({"horsepower": 310, "weight": 3100})"},
      {{"--horsepower", "220kW", "--weight", "1400kg", "--units", "metric",
        "--marks", "0-100kmh,eighth"},
       R"({"horsepower": "220kW", "weight": "1400kg", "units": "metric",
           "marks": "0-100kmh,eighth"})"},
      {{"--horsepower", "95", "--weight", "4300", "--marks", "0-150mph"},
       R"({"horsepower": 95, "weight": 4300, "marks": "0-150mph"})"},
  };
  const std::regex figure(
      R"re("([a-z0-9_]+_(s|mph|kmh|ft|m|lb|n|sqft|m2))":(-?[0-9.]+|null))re");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> words = {"estimate"};
    words.insert(words.end(), c.options.begin(), c.options.end());
    words.insert(words.end(), {"--format", "json"});
    const std::string row = RunQuorvel(words).stdoutText;
    const HttpAnswer answer = Exchange(
        server_->port(), Request("POST", "/api/v1/estimate", server_->port(),
                                 "application/json", c.json));
    ASSERT_EQ(answer.status, 200) << answer.body;
    int compared = 0;
    for (auto it = std::sregex_iterator(row.begin(), row.end(), figure);
         it != std::sregex_iterator(); ++it) {
      const std::string column = (*it)[1].str();
      // Inputs (weight_lb, wheelspin_time_s) are in the vehicle part.
      if (answer.body.find("\"" + column + "\":{\"label\"") ==
          std::string::npos) {
        continue;
      }
      EXPECT_THAT(answer.body, HasSubstr("\"" + column + "\":{\"label\":"))
          << column;
      const std::regex value(
          "\"" + column + R"(":\{"label":"[^"]*","value":)" +
          std::regex_replace((*it)[3].str(), std::regex(R"(\.)"), R"(\.)") +
          ",");
      EXPECT_TRUE(std::regex_search(answer.body, value)) << column;
      ++compared;
    }
    EXPECT_GE(compared, 13);
  }
}

// The members of a request are read in time linear in its size, and past
// the stated caps refused with 413 before any is read as an option, on
// both paths in their error shape; a NUL in a name is refused rather than
// cutting it.
TEST_F(ServeTest, RequestReadingIsBoundedAndExact) {
  std::string targets = R"({"target":[)";
  for (int i = 0; i < 100'000; ++i) targets += i ? ",1" : "1";
  targets += "]}";
  std::string marks = R"({"marks":")";
  for (int i = 0; i < 101; ++i) marks += i ? ",60ft" : "60ft";
  marks += "\"}";
  const struct {
    std::string endpoint;
    std::string body;
    int status;
    std::string error;
    std::string member;  // /api/v1/'s, its start
    std::string code;
  } cases[] = {
      {"match", targets, 413,
       "the request gives more than 1000 members, the most one request may "
       "give",
       "target", "too_large"},
      {"estimate", marks, 413,
       "--marks lists more than 100 marks, the most one request may list",
       "marks", "too_large"},
      {"estimate", "{\"" + std::string(200'000, 'h') + "\":1}", 400,
       "unknown member 'hhhhh", "hhhhh", "unknown_member"},
      {"estimate", R"({"horsepower\u0000x":300})", 400,
       "bad JSON member 'horsepower\\\\x00x' holds a NUL byte",
       "horsepower\\u0000x", "bad_request"},
  };
  for (const auto& c : cases) {
    for (const std::string path : {"/api/", "/api/v1/"}) {
      SCOPED_TRACE(path + c.endpoint + " " + c.body.substr(0, 40));
      const auto start = std::chrono::steady_clock::now();
      const HttpAnswer answer = Exchange(
          server_->port(), Request("POST", path + c.endpoint, server_->port(),
                                   "application/json", c.body));
      // Far inside the 10 s the client is given; once it took minutes.
      EXPECT_LT(std::chrono::steady_clock::now() - start,
                std::chrono::seconds(5));
      EXPECT_EQ(answer.status, c.status);
      if (path == "/api/") {
        EXPECT_THAT(answer.body, StartsWith("{\"error\":\"" + c.error));
        continue;
      }
      EXPECT_THAT(answer.body,
                  StartsWith("{\"error\":{\"message\":\"" + c.error));
      EXPECT_THAT(answer.body, HasSubstr("\"member\":\"" + c.member));
      EXPECT_THAT(answer.body, HasSubstr("\"code\":\"" + c.code + "\"}}"));
    }
  }
  // "?%00&name=secret" once read as "--" and an operand.
  for (const std::string path : {"/api/batch", "/api/v1/batch"}) {
    const HttpAnswer nul =
        server_->PostCsv(path + "?%00&name=secret", "horsepower\n300\n");
    EXPECT_EQ(nul.status, 400) << path;
    EXPECT_THAT(nul.body, HasSubstr("holds a NUL byte")) << path;
  }
}

// Notes past the header's 4096 bytes are counted, not sent: a client reads
// the header whatever the request made.
TEST_F(ServeTest, NotesHeaderIsBounded) {
  std::string header = "horsepower";
  for (int i = 0; i < 1023; ++i) {
    header += ",unknown_" + std::to_string(1000 + i) + std::string(287, 'c');
  }
  const HttpAnswer answer = server_->PostCsv(
      "/api/batch", header + "\n300" + std::string(1023, ',') + "\n");
  EXPECT_EQ(answer.status, 200);
  const std::string notes = answer.Header("Quorvel-Notes");
  EXPECT_FALSE(notes.empty());
  EXPECT_LE(notes.size(), 4096u);
  EXPECT_TRUE(notes.ends_with("more notes)") || notes.ends_with("more note)") ||
              notes.ends_with("..."))
      << notes.substr(notes.size() > 200 ? notes.size() - 200 : 0);
}

TEST(ServeAllowHost, AcceptsTheNamesGiven) {
  Server server({"--allow-host", "quorvel.test, cars.internal:80"});
  const std::string port = std::to_string(server.port());
  const struct {
    std::string host;
    int status;
  } cases[] = {
      {"quorvel.test", 200},
      {"quorvel.test:" + port, 200},
      {"CARS.internal:80", 200},
      {"cars.internal:" + port, 200},
      // a port belongs to the name it was given with
      {"quorvel.test:80", 421},
      {"127.0.0.1:80", 421},
      {"other.test", 421},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Exchange(server.port(), "GET / HTTP/1.1\r\nHost: " + c.host +
                                          "\r\nConnection: close\r\n\r\n")
                  .status,
              c.status)
        << c.host;
  }
}

TEST(ServeAllowHost, ABadPortIsAUsageError) {
  ProgramOptions program;
  program.argv = {QUORVEL_BINARY, "serve",        "--listen",
                  "127.0.0.1:0",  "--allow-host", "cars.test:70000"};
  const ProgramResult result = RunProgram(program);
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_THAT(result.stderrText,
              StartsWith("quorvel: --allow-host 'cars.test:70000' is no NAME "
                         "or NAME:PORT"));
  EXPECT_EQ(result.stdoutText, "");
}

TEST_F(ServeTest, ServesThePageWithItsPolicy) {
  const HttpAnswer page = server_->Get("/");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.Header("Content-Type"), "text/html; charset=utf-8");
  EXPECT_THAT(page.body, HasSubstr("<script src=\"/quorvel.js\" defer>"));
  EXPECT_EQ(page.Header("Content-Security-Policy"),
            "default-src 'self'; img-src 'self' blob:; object-src 'none'; "
            "base-uri 'none'; form-action 'self'; frame-ancestors 'none'");
  EXPECT_EQ(page.Header("X-Content-Type-Options"), "nosniff");
  // No inline script or style the policy would have to allow, and nothing
  // from another host.
  EXPECT_THAT(page.body, Not(HasSubstr("<script>")));
  EXPECT_THAT(page.body, Not(HasSubstr("style=")));
  EXPECT_THAT(page.body, Not(HasSubstr("http")));
  for (const std::string asset :
       {"/quorvel.js", "/quorvel.css", "/favicon.svg"}) {
    const HttpAnswer answer = server_->Get(asset);
    EXPECT_EQ(answer.status, 200) << asset;
    EXPECT_FALSE(answer.body.empty()) << asset;
    EXPECT_THAT(answer.body, Not(HasSubstr("https:"))) << asset;
  }
  EXPECT_EQ(server_->Get("/quorvel.js").Header("Content-Type"),
            "text/javascript; charset=utf-8");
  EXPECT_EQ(server_->Get("/../etc/passwd").status, 404);
  EXPECT_EQ(server_->Get("/api/estimate").status, 405);
  for (const std::string method : {"DELETE", "PUT", "OPTIONS"}) {
    const HttpAnswer answer = Exchange(
        server_->port(), Request(method, "/api/estimate", server_->port()));
    EXPECT_EQ(answer.status, 405) << method;
    EXPECT_EQ(answer.Header("Access-Control-Allow-Origin"), "") << method;
  }
}

TEST_F(ServeTest, ParametersDescribeTheCommandLinesOptions) {
  const HttpAnswer catalog = server_->Get("/api/parameters");
  EXPECT_EQ(catalog.status, 200);
  EXPECT_THAT(
      catalog.body,
      HasSubstr(
          R"({"option":"weight","column":"weight_lb","label":"weight",)"
          R"("help":"The car as it runs: the kerb weight (fluids and fuel included) plus the driver and anything carried.",)"
          R"("unit":"lb","inputUnit":"","perProgramUnit":"1",)"
          R"("integer":false,"default":"3400","lowest":"200",)"
          R"("highest":"20000","modelLowest":"1500","modelHighest":"4500",)"
          R"("range":"200 to 20000","solvable":true,"solvedFirst":true})"));
  EXPECT_THAT(
      catalog.body,
      HasSubstr(R"("gearboxes":[{"name":"manual","shiftTime":"0.53"},)"));
  EXPECT_THAT(
      catalog.body,
      ContainsRegex(R"(\{"option":"frontal-area","column":"frontal_area_sqft",)"
                    R"("label":"frontal area","help":"[^"]+","unit":"sq ft",)"
                    R"("inputUnit":"","perProgramUnit":"1","integer":false,)"
                    R"("default":null,)"));
  EXPECT_THAT(catalog.body,
              HasSubstr(R"({"column":"quarter_mile_time_s","label":)"
                        R"("quarter-mile time","unit":"s","matchable":true,)"
                        R"("byRoadLaw":true})"));
  // The laws, and the figures the road law does not give.
  EXPECT_THAT(catalog.body, HasSubstr(R"(,"laws":["classic","road"]})"));
  EXPECT_THAT(catalog.body,
              HasSubstr(R"("column":"top_speed_time_s","label":)"));
  EXPECT_THAT(catalog.body,
              HasSubstr(R"("unit":"s","matchable":false,"byRoadLaw":false})"));
}

// The API's OpenAPI description is served under /api/v1/ alone (the
// api_schema test validates it and the answers against it).
TEST_F(ServeTest, ServesTheOpenApiDescription) {
  const HttpAnswer described = server_->Get("/api/v1/openapi.json");
  EXPECT_EQ(described.status, 200);
  EXPECT_EQ(described.Header("Content-Type"), "application/json");
  EXPECT_THAT(described.body, StartsWith(R"({"openapi":"3.1.0",)"));
  EXPECT_THAT(described.body, HasSubstr(R"("/api/v1/batch":)"));
  EXPECT_EQ(server_->Get("/api/openapi.json").status, 405);
}

// The catalog in metric: its columns, units and values (api_test checks
// that each value reads back as the program's own), and the systems it
// refuses.
TEST_F(ServeTest, ParametersInMetricNameTheMetricColumnsAndUnits) {
  const HttpAnswer metricAnswer = server_->Get("/api/parameters?units=metric");
  ASSERT_EQ(metricAnswer.status, 200) << metricAnswer.body;
  EXPECT_THAT(metricAnswer.body, StartsWith(R"({"units":"metric",)"));
  EXPECT_EQ(server_->Get("/api/parameters?units=imperial").body,
            server_->Get("/api/parameters").body);
  EXPECT_THAT(
      metricAnswer.body,
      HasSubstr(
          R"({"option":"weight","column":"weight_kg","label":"weight",)"
          R"("help":"The car as it runs: the kerb weight (fluids and fuel included) plus the driver and anything carried.",)"
          R"("unit":"kg","inputUnit":"kg","perProgramUnit":"0.45359237",)"
          R"("integer":false,"default":"1542.2141","lowest":"90.718474",)"
          R"("highest":"9071.847",)"));
  EXPECT_THAT(
      metricAnswer.body,
      ContainsRegex(R"("column":"power_kw","label":"engine horsepower",)"
                    R"("help":"[^"]+","unit":"kW","inputUnit":"kW",)"));
  EXPECT_THAT(
      metricAnswer.body,
      ContainsRegex(R"("column":"frontal_area_m2","label":"frontal area",)"
                    R"("help":"[^"]+","unit":"m²","inputUnit":"m2",)"));
  EXPECT_THAT(metricAnswer.body,
              HasSubstr(R"({"column":"quarter_mile_speed_kmh","label":)"
                        R"("quarter-mile speed","unit":"km/h",)"));
  EXPECT_THAT(metricAnswer.body,
              HasSubstr(R"({"column":"top_speed_wind_force_n",)"));
  // The times keep their speeds, 0-60 mph stays 0-60 mph, and say so.
  EXPECT_THAT(metricAnswer.body,
              HasSubstr(R"({"column":"zero_to_sixty_mph_s","label":)"));

  for (const auto& [query, message] :
       {std::pair{"units=si", "units 'si' is imperial or metric"},
        std::pair{"unit=metric",
                  "/api/parameters takes units=imperial or units=metric, "
                  "not 'unit'"}}) {
    const HttpAnswer refused =
        server_->Get(std::string("/api/parameters?") + query);
    EXPECT_EQ(refused.status, 400) << query;
    EXPECT_EQ(refused.body, R"({"error":")" + std::string(message) + "\"}\n")
        << query;
  }
}

TEST_F(ServeTest, ConcurrentClientsGetTheCommandLinesFigures) {
  constexpr int kClients = 16;
  constexpr int kRequests = 25;
  std::vector<std::string> expected;
  for (int i = 0; i < kClients; ++i) {
    expected.push_back(
        RunQuorvel({"estimate", "--horsepower", std::to_string(200 + 37 * i),
                    "--weight", std::to_string(2500 + 61 * i), "--format",
                    "json"})
            .stdoutText);
  }
  std::vector<int> matches(kClients, 0);
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&, i] {
      const std::string json =
          "{\"horsepower\":" + std::to_string(200 + 37 * i) +
          ",\"weight\":" + std::to_string(2500 + 61 * i) +
          ",\"format\":\"json\"}";
      for (int r = 0; r < kRequests; ++r) {
        const HttpAnswer answer = server_->Post("estimate", json);
        if (answer.status == 200 && answer.body == expected[i]) ++matches[i];
      }
    });
  }
  for (std::thread& client : clients) client.join();
  for (int i = 0; i < kClients; ++i) EXPECT_EQ(matches[i], kRequests) << i;
}

// The nanoseconds each thread of process `pid` but its first (which waits
// for the stop signal) has run, by thread id.
std::map<std::string, long long> WorkerRunTimes(pid_t pid) {
  std::map<std::string, long long> times;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks)) {
    const std::string id = task.path().filename().string();
    if (id == std::to_string(pid)) continue;
    // The threads that compute longer requests are no workers.
    if (ReadFile(task.path().string() + "/comm") == "quorvel-compute\n") {
      continue;
    }
    times[id] = std::stoll(ReadFile(task.path().string() + "/schedstat"));
  }
  return times;
}

TEST(ServeLifecycle, ConnectionsSpreadOverTheWorkers) {
  Server server;
  ASSERT_GT(server.port(), 0);
  const std::string expected =
      RunQuorvel({"estimate", "--format", "json"}).stdoutText;
  // The workers start after the URL is printed: one that had not yet
  // started has run for no time before.
  auto before = WorkerRunTimes(server.pid());
  // A burst of connections, a request each, from several clients at once.
  constexpr int kClients = 8;
  constexpr int kRequests = 100;
  std::atomic<int> correct{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&] {
      for (int r = 0; r < kRequests; ++r) {
        const HttpAnswer answer =
            server.Post("estimate", R"({"format":"json"})");
        if (answer.status == 200 && answer.body == expected) ++correct;
      }
    });
  }
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(correct, kClients * kRequests);
  const auto after = WorkerRunTimes(server.pid());
  long long total = 0;
  for (const auto& [id, time] : after) total += time - before[id];
  // Each worker did a fair part of the work: at least a quarter of its
  // share (an accept queue of its own, the kernel choosing by connection).
  for (const auto& [id, time] : after) {
    EXPECT_GE(4 * static_cast<long long>(after.size()) * (time - before.at(id)),
              total)
        << "worker " << id << " of " << after.size();
  }
}

TEST(ServeLifecycle, StopsWithStatusZeroOnSigintAndSigterm) {
  for (const int signal : {SIGINT, SIGTERM}) {
    Server server;
    ASSERT_GT(server.port(), 0);
    EXPECT_EQ(server.Post("estimate", "{}").status, 200);
    const ProgramResult result = server.Stop(signal);
    EXPECT_EQ(result.exitStatus, 0) << signal;
    EXPECT_EQ(result.stderrText, "");
  }
}

// The processor time of process `pid` so far, in clock ticks.
long CpuTicks(pid_t pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  // After the command's name in parentheses: fields 3 on; utime and stime
  // are fields 14 and 15.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stol(field);
  }
  return ticks;
}

TEST(ServeLifecycle, AcceptingPausesWhileNoDescriptorIsLeft) {
  Server server({}, {"/usr/bin/prlimit", "--nofile=40"});
  ASSERT_GT(server.port(), 0);
  std::vector<int> held;
  for (int i = 0; i < 60; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    held.push_back(fd);
  }
  // Accepting pauses rather than retrying a socket that stays readable:
  // held out of descriptors for half a second, the server spends little
  // of it on the processor.
  const long before = CpuTicks(server.pid());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_LT(CpuTicks(server.pid()) - before, sysconf(_SC_CLK_TCK) / 10);
  for (const int fd : held) close(fd);
  // Once connections close, accepting resumes.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(server.Post("estimate", "{}").status, 200);
  const ProgramResult stopped = server.Stop();
  EXPECT_EQ(stopped.exitStatus, 0);
}

TEST(ServeLifecycle, OpenStartsTheDesktopsBrowserOnTheUrl) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("quorvel-open-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string opened = (folder / "opened").string();
  const std::string browser = (folder / "xdg-open").string();
  {
    std::FILE* script = std::fopen(browser.c_str(), "w");
    const std::string text = "#!/bin/sh\necho \"$@\" > " + opened + "\n";
    std::fputs(text.c_str(), script);
    std::fclose(script);
  }
  std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
  ProgramOptions program;
  program.argv = {QUORVEL_BINARY, "serve", "--listen", "127.0.0.1:0", "--open"};
  program.setEnv = {{"PATH", folder.string() + ":/usr/bin:/bin"}};
  ChildProcess child(program);
  ASSERT_TRUE(child.WaitForOutput("\n"));
  for (int i = 0; i < 100 && !std::filesystem::exists(opened); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(ReadFile(opened), child.StdoutSoFar());
  child.Signal(SIGTERM);
  EXPECT_EQ(child.Finish().exitStatus, 0);

  // Without one, the URL is to be opened by hand.
  program.setEnv = {{"PATH", (folder / "none").string()}};
  ChildProcess alone(program);
  ASSERT_TRUE(alone.WaitForOutput("\n"));
  alone.Signal(SIGTERM);
  const ProgramResult result = alone.Finish();
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.stderrText,
            "quorvel: no xdg-open to start a browser: open " +
                alone.StdoutSoFar().substr(0, alone.StdoutSoFar().size() - 1) +
                " yourself\n");
  std::filesystem::remove_all(folder);
}

TEST(ServeLifecycle, AnAnswerInFlightAtTheStopIsWhole) {
  const std::vector<std::string> sweep = {"sweep", "--weight", "2000:3999:1",
                                          "--horsepower", "300:400:25"};
  const ProgramResult expected = RunQuorvel(sweep);
  Server server;
  ASSERT_GT(server.port(), 0);
  HttpAnswer answer;
  std::atomic<bool> answering{false};
  std::thread client([&] {
    const int port = server.port();
    answer = Exchange(
        port,
        Request("POST", "/api/sweep", port, "application/json",
                R"({"weight":"2000:3999:1","horsepower":"300:400:25"})"),
        [&] {
          // The stop comes while the rest of the 1.5 MB waits to be read.
          answering = true;
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
        });
  });
  while (!answering) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const ProgramResult stopped = server.Stop();
  client.join();
  EXPECT_EQ(stopped.exitStatus, 0);
  EXPECT_EQ(answer.status, 200);
  // Compared whole, without printing 3 MB on a failure.
  EXPECT_EQ(answer.body.size(), expected.stdoutText.size());
  EXPECT_TRUE(answer.body == expected.stdoutText);
}

int PortOf(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

TEST(ServeLifecycle, APortInUseIsOneLineAndStatusTwo) {
  // Held by another quorvel serve (whose SO_REUSEPORT sockets a second
  // one of the same user could join), by a plain socket and by another
  // program's SO_REUSEPORT socket.
  Server first;
  ASSERT_GT(first.port(), 0);
  const int plain = ListeningOnLoopback(false);
  const int shared = ListeningOnLoopback(true);
  for (const int port : {first.port(), PortOf(plain), PortOf(shared)}) {
    const std::string address = "127.0.0.1:" + std::to_string(port);
    const ProgramResult second = RunQuorvel({"serve", "--listen", address});
    EXPECT_EQ(second.exitStatus, 2) << address;
    EXPECT_EQ(second.stderrText, "quorvel: " + address + " is in use\n");
    EXPECT_EQ(second.stdoutText, "");
  }
  close(plain);
  close(shared);
  // The first still answers alone.
  EXPECT_EQ(first.Post("estimate", "{}").status, 200);
}

TEST(ServeLifecycle, BadListenAddressesAreUsageErrors) {
  for (const std::string listen :
       {"8040", "example.com:8040", "127.0.0.1:65536",
        "127.0.0.1:", "[::1:8040", "1.2.3:80"}) {
    const ProgramResult result = RunQuorvel({"serve", "--listen", listen});
    EXPECT_EQ(result.exitStatus, 2) << listen;
    EXPECT_THAT(result.stderrText, StartsWith("quorvel: --listen '" + listen +
                                              "' is not HOST:PORT"))
        << listen;
  }
  const ProgramResult option = RunQuorvel({"serve", "--format", "csv"});
  EXPECT_EQ(option.exitStatus, 2);
  EXPECT_THAT(option.stderrText, HasSubstr("unknown option '--format'"));
}

TEST(ServeLifecycle, WarnsWhenListeningBeyondLoopback) {
  ProgramOptions program;
  program.argv = {QUORVEL_BINARY, "serve", "--listen", "0.0.0.0:0"};
  ChildProcess child(program);
  ASSERT_TRUE(child.WaitForOutput("\n"));
  EXPECT_THAT(child.StdoutSoFar(),
              ::testing::MatchesRegex("http://0\\.0\\.0\\.0:[0-9]+/\n"));
  child.Signal(SIGTERM);
  const ProgramResult result = child.Finish();
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.stderrText,
            "quorvel: warning: listening on 0.0.0.0, reachable from other "
            "machines; the page has no authentication\n");
}

// The bounds on a request's time and on the answers held: a connection
// whose client takes nothing, opened with a small receive window so that
// the kernel holds little of the answer for it.
class StalledClient {
 public:
  StalledClient(int port, const std::string& request) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    const int window = 4096;
    setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    const timeval patience = {15, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) ==
        0) {
      send(fd_, request.data(), request.size(), MSG_NOSIGNAL);
    }
  }
  ~StalledClient() { close(fd_); }
  // More of the request; false once the server closed the connection.
  bool Send(const std::string& bytes) {
    return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }
  StalledClient(const StalledClient&) = delete;
  StalledClient& operator=(const StalledClient&) = delete;

  // Waits for the first bytes of the answer and says whether they begin
  // with `start`, leaving them unread: the client still takes nothing.
  bool AnswerBegins(const std::string& start) {
    std::string first(start.size(), '\0');
    const ssize_t n =
        recv(fd_, first.data(), first.size(), MSG_PEEK | MSG_WAITALL);
    return n == static_cast<ssize_t>(first.size()) && first == start;
  }
  // Whether the server refused the request at once: an answer that has
  // come already and begins with a 503.
  bool Refused() {
    char first[12] = {};
    return recv(fd_, first, sizeof first, MSG_PEEK | MSG_DONTWAIT) ==
               sizeof first &&
           std::string_view(first, sizeof first) == "HTTP/1.1 503";
  }

  // Everything the server sends until it closes.
  std::string ReadAll() {
    std::string reply;
    char buffer[65536];
    ssize_t n = 0;
    while ((n = recv(fd_, buffer, sizeof buffer, 0)) > 0) {
      reply.append(buffer, static_cast<std::size_t>(n));
    }
    return reply;
  }

 private:
  int fd_ = -1;
};

// The server's ends of TCP sockets on `port` of loopback, from the
// kernel's table: its listening sockets and its connections' ends, each
// with an inode once accepted and the bytes not yet read.
struct ServerSocket {
  bool listening = false;
  bool accepted = false;
  unsigned long unread = 0;
};
std::vector<ServerSocket> ServerSockets(int port) {
  std::vector<ServerSocket> sockets;
  std::istringstream table(ReadFile("/proc/net/tcp"));
  std::string line;
  std::getline(table, line);  // the column names
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid,
        timeout, inode;
    fields >> slot >> local >> remote >> state >> queues >> timer >>
        retransmits >> uid >> timeout >> inode;
    // Listening (0A) or established (01); not those closing.
    if ((state != "0A" && state != "01") ||
        std::stoi(local.substr(local.find(':') + 1), nullptr, 16) != port) {
      continue;
    }
    sockets.push_back(
        {state == "0A", inode != "0",
         std::stoul(queues.substr(queues.find(':') + 1), nullptr, 16)});
  }
  return sockets;
}

// The threads of the server on `port` that compute the pool's requests:
// one an event loop, and a loop a listening socket of its own.
int ComputingThreads(int port) {
  int listening = 0;
  for (const ServerSocket& socket : ServerSockets(port)) {
    listening += socket.listening ? 1 : 0;
  }
  return listening;
}

// Whether the server on `port` has accepted `connections` connections and
// read every byte sent on them, so that each request sent has reached its
// handler (computed, queued or refused).
bool ServerReadEveryRequest(int port, int connections) {
  int read = 0;
  for (const ServerSocket& socket : ServerSockets(port)) {
    if (socket.listening) continue;
    if (!socket.accepted || socket.unread != 0) return false;
    ++read;
  }
  return read == connections;
}

// Waits, at most the client's patience, until ServerReadEveryRequest.
bool WaitUntilServerReadEveryRequest(int port, int connections) {
  const auto until =
      std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!ServerReadEveryRequest(port, connections)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A chunked body decoded, and whether it ended with its last (empty) chunk.
struct Chunked {
  std::string body;
  bool whole = false;
};
Chunked Dechunk(std::string_view raw) {
  Chunked decoded;
  while (true) {
    const std::size_t line = raw.find("\r\n");
    if (line == std::string_view::npos) return decoded;
    const std::size_t size =
        std::stoul(std::string(raw.substr(0, line)), nullptr, 16);
    if (size == 0) {
      decoded.whole = raw.substr(line) == "\r\n\r\n";
      return decoded;
    }
    if (raw.size() < line + 2 + size + 2) return decoded;
    decoded.body += raw.substr(line + 2, size);
    raw.remove_prefix(line + 2 + size + 2);
  }
}

// A sweep of 10 000 rows as JSON lines, 7 MB: longer than a quarter of a
// 1 MiB bound on answers, so streamed.
constexpr char kLongSweep[] =
    R"({"weight":"2000:3999:1","horsepower":"300:400:25","format":"json"})";

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

TEST(ServeLimits, AnAnswerPastAQuarterOfTheBoundIsStreamedWhole) {
  Server server({"--max-answer-memory", "1"});
  ASSERT_GT(server.port(), 0);
  const ProgramResult expected =
      RunQuorvel({"sweep", "--weight", "2000:3999:1", "--horsepower",
                  "300:400:25", "--format", "json"});
  const HttpAnswer answer = server.Post("sweep", kLongSweep);
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.Header("Transfer-Encoding"), "chunked");
  EXPECT_EQ(answer.Header("X-Content-Type-Options"), "nosniff");
  const Chunked decoded = Dechunk(answer.body);
  EXPECT_TRUE(decoded.whole);
  EXPECT_EQ(decoded.body.size(), expected.stdoutText.size());
  EXPECT_TRUE(decoded.body == expected.stdoutText);
}

TEST(ServeLimits, AnAnswerLeftUntakenPastTheTimeoutIsCutShort) {
  Server server({"--request-timeout", "1", "--max-answer-memory", "1"});
  ASSERT_GT(server.port(), 0);
  StalledClient client(server.port(),
                       Request("POST", "/api/sweep", server.port(),
                               "application/json", kLongSweep));
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  const std::string reply = client.ReadAll();
  const std::size_t end = reply.find("\r\n\r\n");
  ASSERT_NE(end, std::string::npos);
  EXPECT_THAT(reply, StartsWith("HTTP/1.1 200"));
  const Chunked decoded = Dechunk(std::string_view(reply).substr(end + 4));
  // The chunks end without the last one: the client sees the answer cut.
  EXPECT_FALSE(decoded.whole);
  EXPECT_LT(decoded.body.size(), std::size_t{7'000'000});
  // The work stopped; the server answers the next request.
  EXPECT_EQ(server.Post("estimate", "{}").status, 200);
}

// No request within the caps computes for as long as a second, and a
// request waiting for a thread gets one by the time the one before it
// runs out of time. So the server is held still (SIGSTOP) past the time
// of every request it holds: a time that runs out whatever the machine's
// speed, where the requests waiting have not begun their answers.
TEST(ServeLimits, AComputationPastItsTimeBeforeItsFirstByteIs503) {
  Server server({"--request-timeout", "2", "--max-answer-memory", "64"});
  ASSERT_GT(server.port(), 0);
  const int port = server.port();
  const int threads = ComputingThreads(server.port());
  ASSERT_GE(threads, 1);
  // Every computing thread holds a streamed answer its client does not
  // take, then the pool's waiting room is filled, the last two requests
  // one unversioned and one under /api/v1.
  std::vector<std::unique_ptr<StalledClient>> stalled;
  for (int i = 0; i < threads; ++i) {
    stalled.push_back(std::make_unique<StalledClient>(
        port,
        Request("POST", "/api/sweep", port, "application/json", kLongSweep)));
  }
  for (const auto& client : stalled) {
    ASSERT_TRUE(client->AnswerBegins("HTTP/1.1 200"));
  }
  constexpr char kSmallSweep[] = R"({"weight":"2000:3000:100"})";
  for (int i = 0; i < 32; ++i) {
    const bool versioned = i == 31;
    stalled.push_back(std::make_unique<StalledClient>(
        port, Request("POST", versioned ? "/api/v1/sweep" : "/api/sweep", port,
                      "application/json", kSmallSweep)));
  }
  ASSERT_TRUE(WaitUntilServerReadEveryRequest(port, threads + 32));
  // The pool is full: every request before waits in it, unstarted.
  ASSERT_EQ(server.Post("sweep", kSmallSweep).status, 503);
  kill(server.pid(), SIGSTOP);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  kill(server.pid(), SIGCONT);
  const std::string policy = server.Get("/").Header("Content-Security-Policy");
  const std::string message =
      "the request took longer than the server gives one (2 s, serve "
      "--request-timeout)";
  for (const bool versioned : {false, true}) {
    const std::string reply =
        stalled[static_cast<std::size_t>(threads + (versioned ? 31 : 30))]
            ->ReadAll();
    EXPECT_THAT(reply, StartsWith("HTTP/1.1 503"));
    EXPECT_THAT(reply, HasSubstr("\r\nRetry-After: 1\r\n"));
    EXPECT_THAT(reply,
                HasSubstr("\r\nContent-Security-Policy: " + policy + "\r\n"));
    const std::string body =
        versioned ? "{\"error\":{\"message\":\"" + message +
                        "\",\"member\":null,\"code\":\"unavailable\"}}\n"
                  : "{\"error\":\"" + message + "\"}\n";
    EXPECT_THAT(reply, EndsWith("\r\n\r\n" + body));
  }
}

TEST(ServeLimits, AFullPoolAnswers503WhileTheLoopsAnswerTheRest) {
  Server server({"--max-answer-memory", "1"});
  ASSERT_GT(server.port(), 0);
  // Computations paused by clients that take nothing: as many as the pool
  // holds, one a computing thread and 32 waiting, whatever the cores.
  const int threads = ComputingThreads(server.port());
  ASSERT_GE(threads, 1);
  const int held = threads + 32;
  std::vector<std::unique_ptr<StalledClient>> stalled;
  for (int i = 0; i < held; ++i) {
    stalled.push_back(std::make_unique<StalledClient>(
        server.port(), Request("POST", "/api/sweep", server.port(),
                               "application/json", kLongSweep)));
  }
  ASSERT_TRUE(WaitUntilServerReadEveryRequest(server.port(), held));
  const HttpAnswer busy = server.Post("v1/sweep", kLongSweep);
  EXPECT_EQ(busy.status, 503);
  EXPECT_EQ(busy.Header("Retry-After"), "1");
  EXPECT_THAT(busy.body, HasSubstr("\"code\":\"unavailable\""));
  EXPECT_THAT(busy.body, HasSubstr("ask again in a moment"));
  // The page's files and a single estimate are answered on the loops.
  EXPECT_EQ(server.Get("/favicon.svg").status, 200);
  EXPECT_EQ(server.Post("estimate", "{}").status, 200);
  // The requests before were all taken: computing or waiting.
  for (int i = 0; i < held; ++i) EXPECT_FALSE(stalled[i]->Refused()) << i;
}

// The resident memory of process `pid`, in kB.
long ResidentKb(pid_t pid) {
  const std::string status =
      ReadFile("/proc/" + std::to_string(pid) + "/status");
  const std::size_t line = status.find("VmRSS:");
  return line == std::string::npos ? 0 : std::stol(status.substr(line + 6));
}

TEST(ServeLimits, SlowReadersHoldNoMoreThanTheBound) {
  Server server({"--max-answer-memory", "1"});
  ASSERT_GT(server.port(), 0);
  const long before = ResidentKb(server.pid());
  // Sixteen clients of 7 MB answers each, taking nothing: held whole,
  // their answers would take 112 MB. Paused, each computation holds its
  // window and the rows its sweep computed ahead, a few MB, and at most
  // one computation a core runs.
  std::vector<std::unique_ptr<StalledClient>> stalled;
  for (int i = 0; i < 16; ++i) {
    stalled.push_back(std::make_unique<StalledClient>(
        server.port(), Request("POST", "/api/sweep", server.port(),
                               "application/json", kLongSweep)));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_LT(ResidentKb(server.pid()) - before, 64 * 1024);
}

TEST(ServeLifecycle, AStopCancelsAComputationWaitingForAThread) {
  Server server({"--max-answer-memory", "64"});
  ASSERT_GT(server.port(), 0);
  // Every computing thread holds a streamed answer (7 MB, past a quarter
  // of the bound, and the bound room enough for each to begin) its client
  // does not take; once each answer has begun, a request more waits
  // unstarted.
  const int threads = ComputingThreads(server.port());
  ASSERT_GE(threads, 1);
  std::vector<std::unique_ptr<StalledClient>> stalled;
  for (int i = 0; i < threads; ++i) {
    stalled.push_back(std::make_unique<StalledClient>(
        server.port(), Request("POST", "/api/sweep", server.port(),
                               "application/json", kLongSweep)));
  }
  for (const auto& client : stalled) {
    ASSERT_TRUE(client->AnswerBegins("HTTP/1.1 200"));
  }
  HttpAnswer answer;
  std::thread client(
      [&] { answer = server.Post("sweep", R"({"weight":"2000:3000:100"})"); });
  ASSERT_TRUE(WaitUntilServerReadEveryRequest(server.port(), threads + 1));
  const auto start = std::chrono::steady_clock::now();
  const ProgramResult stopped = server.Stop();
  // Within the grace, which the answers not taken have, and the moment
  // the process takes to end.
  EXPECT_LT(SecondsSince(start), 5.5);
  client.join();
  EXPECT_EQ(stopped.exitStatus, 0);
  EXPECT_EQ(answer.status, 503);
  EXPECT_EQ(answer.body, "{\"error\":\"the server is stopping\"}\n");
}

TEST(ServeLifecycle, AnAnswerNotTakenWithinTheGraceIsCutAtItsEnd) {
  Server server({"--max-answer-memory", "1"});
  ASSERT_GT(server.port(), 0);
  StalledClient client(server.port(),
                       Request("POST", "/api/sweep", server.port(),
                               "application/json", kLongSweep));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto start = std::chrono::steady_clock::now();
  const ProgramResult stopped = server.Stop();
  const double took = SecondsSince(start);
  EXPECT_EQ(stopped.exitStatus, 0);
  EXPECT_GT(took, 3.0);  // the answer had the grace to be taken
  EXPECT_LT(took, 5.5);
  const std::string reply = client.ReadAll();
  const std::size_t end = reply.find("\r\n\r\n");
  ASSERT_NE(end, std::string::npos);
  EXPECT_FALSE(Dechunk(std::string_view(reply).substr(end + 4)).whole);
}

TEST(ServeLimits, RefusalsEvhttpWouldWriteAreTheProgramsAndClose) {
  Server server;
  ASSERT_GT(server.port(), 0);
  const int port = server.port();
  const std::string policy = server.Get("/").Header("Content-Security-Policy");
  struct Case {
    std::string request;
    int status;
    std::string body;
  };
  const std::string tooLong =
      "the request's headers are longer than the "
      "server reads (16 KiB)";
  const Case cases[] = {
      {Request("TRACE", "/", port), 405,
       "{\"error\":\"TRACE and CONNECT are not answered: the page is read "
       "with GET, the API asked with POST\"}\n"},
      // Without Connection: close, the connection is still closed.
      {"CONNECT 127.0.0.1:" + std::to_string(port) +
           " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n",
       405,
       "{\"error\":\"TRACE and CONNECT are not answered: the page is read "
       "with GET, the API asked with POST\"}\n"},
      {Request("GET", "/api/v1/parameters", port, "", "",
               "X-Padding: " + std::string(20'000, 'a') + "\r\n"),
       431,
       "{\"error\":{\"message\":\"" + tooLong +
           "\",\"member\":null,\"code\":\"headers_too_large\"}}\n"},
      {Request("POST", "/api/estimate", port, "application/json",
               "{\"name\":\"" + std::string(1 << 20, 'x') + "\"}"),
       413,
       "{\"error\":\"the request's body is longer than the server reads (1 "
       "MiB)\"}\n"},
  };
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const HttpAnswer answer = Exchange(port, c.request);
    // Read until the server closed, well before the client's patience.
    EXPECT_LT(SecondsSince(start), 5.0) << c.request.substr(0, 30);
    EXPECT_EQ(answer.status, c.status) << c.request.substr(0, 30);
    EXPECT_EQ(answer.body, c.body);
    EXPECT_EQ(answer.Header("Connection"), "close");
    EXPECT_EQ(answer.Header("Content-Type"), "application/json");
    EXPECT_EQ(answer.Header("Content-Security-Policy"), policy);
    EXPECT_EQ(answer.Header("X-Frame-Options"), "DENY");
  }
}

// evhttp cuts a header's value at a NUL before any handler runs, so that
// Host: 127.0.0.1\0.evil would read as a host of ours: the header block is
// refused as its bytes arrive, wherever the NUL is in it.
TEST(ServeLimits, ANulInARequestsHeaderBlockIs400) {
  using namespace std::string_literals;
  Server server;
  ASSERT_GT(server.port(), 0);
  const int port = server.port();
  const std::string host = "127.0.0.1:" + std::to_string(port);
  const std::string policy = server.Get("/").Header("Content-Security-Policy");
  const std::string refusal =
      "{\"error\":\"the request's headers hold a NUL byte\"}\n";
  const std::string cases[] = {
      "GET / HTTP/1.1\r\nHost: 127.0.0.1\0.evil\r\nConnection: close\r\n\r\n"s,
      "GET /api/v1/parameters HTTP/1.1\r\nHost: " + host + "\0.evil\r\n\r\n"s,
      "GET /favicon.svg HTTP/1.1\r\nHost: " + host +
          "\r\nX-Name: a\0b\r\nConnection: close\r\n\r\n"s,
      "GET /favicon.svg?\0 HTTP/1.1\r\nHost: "s + host + "\r\n\r\n"s,
      // Far into a long header block.
      "POST /api/estimate HTTP/1.1\r\nHost: " + host +
          "\r\nContent-Type: application/json\r\n" + "X-Padding: " +
          std::string(12'000, 'a') + "\0\r\nContent-Length: 2\r\n\r\n{}"s,
  };
  for (const std::string& request : cases) {
    const HttpAnswer answer = Exchange(port, request);
    EXPECT_EQ(answer.status, 400) << request.substr(0, 40);
    EXPECT_EQ(answer.body, refusal) << request.substr(0, 40);
    EXPECT_EQ(answer.Header("Content-Type"), "application/json");
    EXPECT_EQ(answer.Header("Content-Security-Policy"), policy);
    EXPECT_EQ(answer.Header("Connection"), "close");
  }
  // The second request on a connection kept open: its header block is
  // scanned from its first byte, read with the first request's.
  const HttpAnswer kept =
      Exchange(port, "GET /favicon.svg HTTP/1.1\r\nHost: " + host +
                         "\r\n\r\nGET /favicon.svg HTTP/1.1\r\nHost: " + host +
                         "\0\r\n\r\n"s);
  EXPECT_EQ(kept.status, 200);
  EXPECT_THAT(kept.body, HasSubstr("\r\n\r\n" + refusal));
  EXPECT_THAT(kept.body, HasSubstr("HTTP/1.1 400 Bad Request\r\n"));
  // A NUL in a body is the body's reader's to refuse, not the headers'.
  const HttpAnswer body = server.Post("estimate", "{\"horsepower\":300}\0"s);
  EXPECT_NE(body.status, 0);
  EXPECT_NE(body.body, refusal);
}

TEST(ServeLimits, ARequestTricklingInPastTenSecondsIs408) {
  Server server;
  ASSERT_GT(server.port(), 0);
  // A header line every 2 s: never idle for the 10 s evhttp waits, but
  // not whole within 10 s.
  StalledClient client(server.port(), "GET / HTTP/1.1\r\nHost: 127.0.0.1:" +
                                          std::to_string(server.port()) +
                                          "\r\n");
  const auto start = std::chrono::steady_clock::now();
  std::string reply;
  std::thread trickle([&] {
    for (int line = 0; line < 8; ++line) {
      std::this_thread::sleep_for(std::chrono::seconds(2));
      if (!client.Send("X-Line: " + std::to_string(line) + "\r\n")) break;
    }
  });
  reply = client.ReadAll();
  const double took = SecondsSince(start);
  trickle.join();
  EXPECT_GT(took, 9.0);
  EXPECT_LT(took, 12.0);
  EXPECT_THAT(reply, StartsWith("HTTP/1.1 408 Request Timeout\r\n"));
  EXPECT_THAT(reply, HasSubstr("\r\nX-Content-Type-Options: nosniff\r\n"));
  EXPECT_THAT(reply,
              HasSubstr("\r\n\r\n{\"error\":\"the request did not arrive "
                        "whole within 10 s\"}\n"));
  // A request sent at once on a new connection is answered.
  EXPECT_EQ(server.Get("/favicon.svg").status, 200);
}

}  // namespace
}  // namespace quorvel::testing
