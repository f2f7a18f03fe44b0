// The members of an API request: a flat JSON object (an option's name as
// key, its value as a string, a number, true, false or null), or the
// parameters of a query string for a request whose body is a CSV file.
// Numbers keep the text they were written with, so that a value is read
// once, from that text, exactly as the command line reads it.

#ifndef QUORVEL_SERVER_REQUEST_MEMBERS_H_
#define QUORVEL_SERVER_REQUEST_MEMBERS_H_

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::server {

struct Member {
  enum class Kind { kText, kTrue, kFalse, kNull };
  std::string key;
  Kind kind = Kind::kText;
  std::string text;  // kText: the string's value, or the number as written
  // A JSON number rather than a string: /api/v1/ reads it in the unit of
  // the request's system of units.
  bool number = false;
};

// The members of `body`, a JSON object whose values are strings, numbers,
// true, false or null, or arrays of them, in the order written; an array
// gives one member of its key for each of its values. Errors: not JSON
// (with the byte where nlohmann/json stopped), not an object, an object or
// an array of arrays in a member, a key given twice.
[[nodiscard]] std::expected<std::vector<Member>, std::string> ParseJsonMembers(
    std::string_view body);

// Why the members could not be read, with the member the reason is about:
// a key given twice (`givenTwice`) or a member holding what is no value;
// `member` is empty when the body as a whole is at fault.
struct MembersError {
  std::string message;
  std::string member;
  bool givenTwice = false;
};

// ParseJsonMembers and ParseQueryMembers with their errors' member.
[[nodiscard]] std::expected<std::vector<Member>, MembersError> ReadJsonMembers(
    std::string_view body);
[[nodiscard]] std::expected<std::vector<Member>, MembersError> ReadQueryMembers(
    std::string_view query);

// The parameters of a query string ("format=json&formulas"), percent-
// and plus-decoded: "name=value" is a text, a bare "name" is true. Errors:
// a bad percent escape, a name given twice.
[[nodiscard]] std::expected<std::vector<Member>, std::string> ParseQueryMembers(
    std::string_view query);

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_REQUEST_MEMBERS_H_
