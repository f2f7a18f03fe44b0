// The members of an API request: a flat JSON object (an option's name as
// key, its value as a string, a number, true, false or null), or the
// parameters of a query string for a request whose body is a CSV file.
// Numbers keep the text they were written with, so that a value is read
// once, from that text, exactly as the command line reads it.

#ifndef QUORVEL_SERVER_REQUEST_MEMBERS_H_
#define QUORVEL_SERVER_REQUEST_MEMBERS_H_

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::server {

// The most members one request may give (an array's values counted each)
// and the most marks its --marks may list: beyond them a request is
// refused with 413 before any of it is read as options.
inline constexpr std::size_t kMaxRequestMembers = 1'000;
inline constexpr std::size_t kMaxRequestMarks = 100;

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
// gives one member of its key for each of its values. Time is linear in
// the body's size. Errors: not JSON (with the byte where nlohmann/json
// stopped), anything but whitespace after the object (a NUL too), not an
// object, an object or an array of arrays in a member, a
// key given twice, a NUL in a key; past a cap (MembersError::tooLarge),
// more than kMaxRequestMembers members or a "marks" text of more than
// kMaxRequestMarks marks (counted by their commas).
[[nodiscard]] std::expected<std::vector<Member>, std::string> ParseJsonMembers(
    std::string_view body);

// Why the members could not be read, with the member the reason is about:
// a key given twice (`givenTwice`) or a member holding what is no value;
// `member` is empty when the body as a whole is at fault. `tooLarge` when
// the request is past kMaxRequestMembers or kMaxRequestMarks (413), not
// malformed (400).
struct MembersError {
  std::string message;
  std::string member;
  bool givenTwice = false;
  bool tooLarge = false;
};

// ParseJsonMembers and ParseQueryMembers with their errors' member.
[[nodiscard]] std::expected<std::vector<Member>, MembersError> ReadJsonMembers(
    std::string_view body);
[[nodiscard]] std::expected<std::vector<Member>, MembersError> ReadQueryMembers(
    std::string_view query);

// The parameters of a query string ("format=json&formulas"), percent-
// and plus-decoded: "name=value" is a text, a bare "name" is true. Time is
// linear in the query's size. Errors: a bad percent escape, a name given
// twice, a NUL in a name; the caps of ParseJsonMembers.
[[nodiscard]] std::expected<std::vector<Member>, std::string> ParseQueryMembers(
    std::string_view query);

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_REQUEST_MEMBERS_H_
