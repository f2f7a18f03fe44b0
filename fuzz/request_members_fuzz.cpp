// Feeds arbitrary bytes, as the network sends them, to the readers of an
// API request's members, as a JSON body and as a query string, and to the
// checks of its headers, as a Host header and as a block of header lines
// (CheckHostHeader and CheckHeaderBlock say what those must do). Checks
// what the API relies on: a JSON body is accepted exactly when it holds no
// raw NUL and nlohmann/json's own reading of the document is a flat object
// whose keys are each given once and hold no NUL, within the caps on members
// and marks (past them a refusal that names the cap), and then its members are
// that object's, in order, numbers as written; the members accepted, written
// back (JSON with every value a string, a query with every byte escaped),
// read back the same; every refusal is one line that says what was wrong.
// The members accepted are then read as each endpoint's options, as the API
// reads them: a refusal is one line, and what is taken is taken by exact
// names alone and exactly as the command line takes the words "--NAME=TEXT"
// and "--NAME".
// The members of a JSON body are read so again as /api/v1/ reads them, a
// number in a metric request carrying its option's metric unit, which must
// then be exactly that unit written after the number as written.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_line.h"
#include "server/listen_address.h"
#include "server/number_units.h"
#include "server/request_checks.h"
#include "server/request_members.h"
#include "values/option_table.h"
#include "values/vehicle_options.h"

namespace {

using quorvel::server::CheckHeaders;
using quorvel::server::HeaderLine;
using quorvel::server::kMaxRequestMembers;
using quorvel::server::Member;
using quorvel::server::ReadHostHeader;
using quorvel::server::ReadJsonMembers;
using quorvel::server::ReadQueryMembers;
using Kind = Member::Kind;
using Ordered = nlohmann::ordered_json;
using quorvel::commands::Arguments;
using quorvel::commands::NamedOption;

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Same(const std::vector<Member>& a, const std::vector<Member>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].key != b[i].key || a[i].kind != b[i].kind ||
        a[i].text != b[i].text) {
      return false;
    }
  }
  return true;
}

void CheckRefusal(const std::string& message, std::string_view start) {
  Check(message.starts_with(start));
  Check(message.size() > start.size());
  Check(message.find('\n') == std::string::npos);
}

// A refusal past a cap: one line naming the cap.
void CheckCapRefusal(const std::string& message) {
  Check(message.starts_with("the request gives more than ") ||
        message.starts_with("--marks lists more than "));
  CheckRefusal(message, "");
}

// One JSON value of the DOM against the member read for it.
bool SameValue(const Ordered& value, const Member& member) {
  if (member.number != value.is_number()) return false;
  switch (value.type()) {
    case Ordered::value_t::null:
      return member.kind == Kind::kNull;
    case Ordered::value_t::boolean:
      return member.kind == (value.get<bool>() ? Kind::kTrue : Kind::kFalse);
    case Ordered::value_t::string:
      return member.kind == Kind::kText &&
             member.text == value.get_ref<const std::string&>();
    case Ordered::value_t::number_integer:
    case Ordered::value_t::number_unsigned:
      return member.kind == Kind::kText && member.text == value.dump();
    case Ordered::value_t::number_float:
      // The member keeps the text written, the DOM the double read from it.
      return member.kind == Kind::kText &&
             std::strtod(member.text.c_str(), nullptr) == value.get<double>();
    default:
      return false;
  }
}

// The members nlohmann/json's DOM gives `object` (a repeated key keeps its
// last value, in its first place), or false when it is no flat object.
bool FlatMembers(const Ordered& object, std::vector<const Ordered*>& values,
                 std::vector<std::string>& keys) {
  if (!object.is_object()) return false;
  for (const auto& [key, value] : object.items()) {
    if (value.is_object()) return false;
    if (!value.is_array()) {
      keys.push_back(key);
      values.push_back(&value);
      continue;
    }
    for (const Ordered& item : value) {
      if (item.is_object() || item.is_array()) return false;
      keys.push_back(key);
      values.push_back(&item);
    }
  }
  return true;
}

// Every value written back as a JSON string, an array for a key's run.
std::string AsJson(const std::vector<Member>& members) {
  Ordered object = Ordered::object();
  for (const Member& member : members) {
    Ordered value;
    if (member.kind == Kind::kText) value = member.text;
    if (member.kind == Kind::kTrue) value = true;
    if (member.kind == Kind::kFalse) value = false;
    if (!object.contains(member.key)) {
      object[member.key] = Ordered::array();
    }
    object[member.key].push_back(value);
  }
  return object.dump();
}

// True when `name` is an option of `command` by its whole name.
bool IsOptionOf(std::string_view name, quorvel::values::Command command) {
  for (const quorvel::values::Option* option :
       quorvel::values::OptionsOf(command)) {
    if (option->name == name) return true;
  }
  return quorvel::values::kVehicleCommands.Has(command) &&
         quorvel::values::FindParameterByOption(name) != nullptr;
}

// The parts of the arguments both ways of filling them must agree on.
bool SameArguments(const Arguments& a, const Arguments& b) {
  return a.command == b.command && a.help == b.help &&
         a.vehicleOptions == b.vehicleOptions && a.format == b.format &&
         a.outputPath == b.outputPath && a.formulas == b.formulas &&
         a.marks.size() == b.marks.size() && a.numbers == b.numbers &&
         a.units == b.units && a.gearbox == b.gearbox &&
         a.operands == b.operands && a.match.targets == b.match.targets &&
         a.match.solve == b.match.solve && a.trace.every == b.trace.every &&
         a.trace.format == b.trace.format &&
         a.sweep.plotPath == b.sweep.plotPath &&
         a.sweep.figures == b.sweep.figures && a.sweep.shard == b.sweep.shard &&
         a.sweep.header == b.sweep.header && a.sweep.count == b.sweep.count &&
         a.sweep.yes == b.sweep.yes && a.plot.batchPath == b.plot.batchPath &&
         a.run.jobs == b.run.jobs;
}

// The members read as the options of each subcommand the API answers.
void CheckOptions(const std::vector<Member>& members) {
  using quorvel::values::Command;
  std::vector<NamedOption> options;
  bool plain =
      true;  // no NUL, which an argument of the command line cannot hold
  for (const Member& member : members) {
    using OptionKind = NamedOption::Kind;
    const OptionKind kind = member.kind == Kind::kText   ? OptionKind::kText
                            : member.kind == Kind::kTrue ? OptionKind::kTrue
                                                         : OptionKind::kLeftOut;
    options.push_back({member.key, kind, member.text});
    plain = plain && member.key.find('\0') == std::string::npos &&
            member.text.find('\0') == std::string::npos;
  }
  for (const Command command :
       {Command::kEstimate, Command::kTrace, Command::kMatch, Command::kSweep,
        Command::kBatch, Command::kPlot}) {
    const auto taken = quorvel::commands::ArgumentsOfOptions(command, options);
    if (!taken) {
      Check(taken.error().command == command);
      CheckRefusal(taken.error().message, "");
      continue;
    }
    Check(taken->command == command);
    std::vector<std::string> words = {
        "quorvel", std::string(quorvel::commands::CommandName(command))};
    for (const NamedOption& option : options) {
      Check(IsOptionOf(option.name, command));
      if (option.kind == NamedOption::Kind::kText) {
        words.push_back("--" + std::string(option.name) + "=" +
                        std::string(option.text));
      } else if (option.kind == NamedOption::Kind::kTrue) {
        words.push_back("--" + std::string(option.name));
      }
    }
    if (!plain) continue;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const auto parsed = quorvel::commands::ParseArguments(
        static_cast<int>(words.size()), argv.data());
    Check(parsed.has_value() && SameArguments(*parsed, *taken));
  }
}

// The members as /api/v1/ reads them: in a request with "units":
// "metric", each number of an option with a quantity has its metric unit
// written after it, and nothing else changes; then read as the options.
void CheckVersioned(const std::vector<Member>& members) {
  using quorvel::server::NumberUnit;
  bool metric = false;
  for (const Member& member : members) {
    metric = metric || (member.key == "units" && member.kind == Kind::kText &&
                        member.text == "metric");
  }
  std::vector<Member> versioned = members;
  quorvel::server::WriteNumbersUnits(versioned);
  Check(versioned.size() == members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    const Member& given = members[i];
    const Member& read = versioned[i];
    Check(read.key == given.key && read.kind == given.kind &&
          read.number == given.number);
    const std::string_view unit =
        metric && given.number
            ? NumberUnit(given.key, quorvel::UnitSystem::kMetric)
            : std::string_view();
    Check(read.text ==
          (unit.empty() ? given.text : given.text + " " + std::string(unit)));
  }
  CheckOptions(versioned);
}

void CheckJson(std::string_view body) {
  const auto members = ReadJsonMembers(body);
  // The DOM keeps one value of a key given twice; the keys as read tell.
  std::vector<std::string> keysRead;
  const Ordered document = Ordered::parse(
      body,
      [&keysRead](int, nlohmann::detail::parse_event_t event,
                  const Ordered& parsed) {
        if (event == nlohmann::detail::parse_event_t::key) {
          keysRead.push_back(parsed.get<std::string>());
        }
        return true;
      },
      false);
  std::vector<const Ordered*> values;
  std::vector<std::string> keys;
  // nlohmann/json's reading ends at a raw NUL as at the end of the input;
  // JSON holds none, so a body with one is no document.
  const bool flat = body.find('\0') == std::string_view::npos &&
                    !document.is_discarded() &&
                    FlatMembers(document, values, keys);
  bool keyTwice = false;
  for (std::size_t i = 0; i < keysRead.size() && !keyTwice; ++i) {
    for (std::size_t j = 0; j < i && !keyTwice; ++j) {
      keyTwice = keysRead[i] == keysRead[j];
    }
  }
  bool keyNul = false;
  for (const std::string& key : keysRead) {
    keyNul = keyNul || key.find('\0') != std::string::npos;
  }
  if (!members) {
    if (members.error().tooLarge) {
      CheckCapRefusal(members.error().message);
      return;
    }
    CheckRefusal(members.error().message, "bad JSON ");
    Check(!flat || keyTwice || keyNul);
    return;
  }
  Check(flat && !keyTwice && !keyNul);
  Check(values.size() <= kMaxRequestMembers);
  Check(values.size() == members->size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    Check(keys[i] == (*members)[i].key);
    Check(SameValue(*values[i], (*members)[i]));
  }
  const auto again = ReadJsonMembers(AsJson(*members));
  Check(again.has_value() && Same(*again, *members));
  CheckOptions(*members);
  CheckVersioned(*members);
}

// Every byte of `text` as a percent escape.
std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const unsigned char c : text) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", c);
    escaped += hex;
  }
  return escaped;
}

void CheckQuery(std::string_view query) {
  const auto members = ReadQueryMembers(query);
  if (!members) {
    const std::string& error = members.error().message;
    if (members.error().tooLarge) {
      CheckCapRefusal(error);
      return;
    }
    Check(error.starts_with("bad percent escape in the query '") ||
          error.starts_with("query parameter '"));
    CheckRefusal(error, "");
    return;
  }
  Check(members->size() <= kMaxRequestMembers);
  for (std::size_t i = 0; i < members->size(); ++i) {
    Check((*members)[i].key.find('\0') == std::string::npos);
    for (std::size_t j = 0; j < i; ++j) {
      Check((*members)[j].key != (*members)[i].key);
    }
    Check((*members)[i].kind == Kind::kText ||
          (*members)[i].kind == Kind::kTrue);
  }
  std::string written;
  for (const Member& member : *members) {
    if (!written.empty()) written += '&';
    written += Escaped(member.key);
    if (member.kind == Kind::kText) {
      written += '=';
      written += Escaped(member.text);
    }
  }
  const auto again = ReadQueryMembers(written);
  Check(again.has_value() && Same(*again, *members));
  CheckOptions(*members);
}

// The bytes as a Host header: what is accepted is a lower-case host of
// printable ASCII without blanks or brackets and a port of 1 to 65535, and
// written back as a client would send it, reads back the same.
void CheckHostHeader(std::string_view header) {
  const auto read = ReadHostHeader(header);
  if (!read) return;
  Check(header.find('\0') == std::string_view::npos);
  Check(!read->host.empty());
  for (const char c : read->host) {
    Check(c > ' ' && c < 0x7F && !(c >= 'A' && c <= 'Z') && c != '[' &&
          c != ']');
  }
  Check(!read->port || *read->port >= 1);
  std::string written = read->host.find(':') == std::string::npos
                            ? read->host
                            : "[" + read->host + "]";
  if (read->port) {
    written += ':';
    written += std::to_string(*read->port);
  }
  const auto again = ReadHostHeader(written);
  Check(again.has_value() && again->host == read->host &&
        again->port == read->port);
}

// The header names CheckHeaders reads, lower case.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The bytes as a request's header lines ("Name: value", one a line, a line
// without a colon skipped), checked for a server on 127.0.0.1:8040 that
// --allow-host cars.test:8080 lets forwarded requests reach. A refusal is
// 400, 421 or 403 with a one-line message; a header the server reads given
// twice, or a Content-Length of anything but digits, is 400; what is
// accepted has one Host that reads, naming the listening port or the
// forwarded one of its name, and at most one Origin.
void CheckHeaderBlock(std::string_view bytes) {
  quorvel::server::ListenAddress address;
  address.host = address.numericHost = "127.0.0.1";
  address.port = 8040;
  address.loopback = true;
  const auto policy =
      quorvel::server::MakeHostPolicy(address, 8040, "cars.test:8080");
  Check(policy.has_value());
  std::vector<HeaderLine> headers;
  int hosts = 0;
  int origins = 0;
  int lengths = 0;
  bool digitsOnly = true;
  std::string_view host;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? "" : bytes.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    HeaderLine header{line.substr(0, colon), line.substr(colon + 1)};
    const std::string name = Lower(header.name);
    if (name == "host") {
      ++hosts;
      host = header.value;
    } else if (name == "origin") {
      ++origins;
    } else if (name == "content-length") {
      ++lengths;
      std::string_view value = header.value;
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
      digitsOnly =
          digitsOnly && !value.empty() &&
          value.find_first_not_of("0123456789") == std::string_view::npos;
    }
    headers.push_back(header);
  }
  const auto refused = CheckHeaders(headers, *policy);
  if (hosts > 1 || origins > 1 || lengths > 1 || !digitsOnly) {
    Check(refused.has_value() && refused->status == 400);
  }
  if (refused) {
    Check(refused->status == 400 || refused->status == 421 ||
          refused->status == 403);
    CheckRefusal(refused->message, "");
    return;
  }
  Check(hosts == 1 && origins <= 1);
  const auto read = ReadHostHeader(host);
  Check(read.has_value());
  Check(!read->port || *read->port == 8040 ||
        (*read->port == 8080 && read->host == "cars.test"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckJson(bytes);
  CheckQuery(bytes);
  CheckHostHeader(bytes);
  CheckHeaderBlock(bytes);
  return 0;
}
