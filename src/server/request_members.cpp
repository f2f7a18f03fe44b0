#include "server/request_members.h"

#include <algorithm>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>
#include <utility>

#include "values/parameter_text.h"

namespace quorvel::server {
namespace {

// The refusal of a request past kMaxRequestMembers, naming the member
// that went past it.
MembersError TooManyMembers(std::string member) {
  return {"the request gives more than " + std::to_string(kMaxRequestMembers) +
              " members, the most one request may give",
          std::move(member), false, true};
}

// Collects the members of the one object as nlohmann/json reads it: a
// value is a member; an array of values repeats its member once for each.
// Anything deeper, or a key given twice, stops the reading with the reason.
class MemberCollector {
 public:
  using Json = nlohmann::json;

  bool null() { return Add(Member::Kind::kNull, {}); }
  bool boolean(bool value) {
    return Add(value ? Member::Kind::kTrue : Member::Kind::kFalse, {});
  }
  // A whole number's text is its decimal digits; a number with a fraction
  // or an exponent keeps the text it was written with, which is what the
  // command line reads.
  bool number_integer(Json::number_integer_t value) {
    return Add(Member::Kind::kText, std::to_string(value), true);
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    return Add(Member::Kind::kText, std::to_string(value), true);
  }
  bool number_float(Json::number_float_t, const Json::string_t& text) {
    return Add(Member::Kind::kText, text, true);
  }
  bool string(Json::string_t& value) {
    return Add(Member::Kind::kText, std::move(value));
  }
  bool binary(Json::binary_t&) { return Fail("binary values are not JSON"); }
  bool start_object(std::size_t) {
    if (depth_ > 0) return Nested();
    ++depth_;
    return true;
  }
  bool end_object() {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) {
    if (depth_ != 1) return depth_ == 0 ? NotAnObject() : Nested();
    ++depth_;
    return true;
  }
  bool end_array() {
    --depth_;
    return true;
  }
  // The keys read, not the members' (an empty array gives none), tell a
  // key given twice.
  bool key(Json::string_t& name) {
    if (name.find('\0') != std::string::npos) {
      return Fail("member " + values::Quoted(name) + " holds a NUL byte", name);
    }
    if (!keys_.insert(name).second) {
      twice_ = true;
      return Fail("member " + values::Quoted(name) +
                      " is given twice (a list is written as an array)",
                  name);
    }
    key_ = std::move(name);
    return true;
  }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& error) {
    // "[json.exception.parse_error.101] parse error at line 1, column 8:
    // syntax error ...": the reason after the place, which the byte names.
    std::string_view reason = error.what();
    if (const std::size_t colon = reason.find(": ");
        colon != std::string_view::npos) {
      reason.remove_prefix(colon + 2);
    }
    return Fail("at byte " + std::to_string(position) + ": " +
                std::string(reason));
  }

  [[nodiscard]] std::expected<std::vector<Member>, MembersError> Result() && {
    if (tooMany_) return std::unexpected(TooManyMembers(member_));
    if (!error_.empty()) {
      return std::unexpected(
          MembersError{"bad JSON " + error_, std::move(member_), twice_});
    }
    return std::move(members_);
  }

 private:
  bool Add(Member::Kind kind, std::string text, bool number = false) {
    if (depth_ == 0) return NotAnObject();
    if (members_.size() == kMaxRequestMembers) {
      if (error_.empty()) {
        tooMany_ = true;
        member_ = key_;
      }
      return false;
    }
    members_.push_back({key_, kind, std::move(text), number});
    return true;
  }
  bool NotAnObject() { return Fail("the request body is not a JSON object"); }
  bool Nested() {
    return Fail("member " + values::Quoted(key_) +
                    " holds an object or an array of arrays; values are "
                    "strings, numbers, true, false, null or an array of them",
                key_);
  }
  bool Fail(std::string error, std::string_view member = {}) {
    if (error_.empty()) {
      error_ = std::move(error);
      member_ = member;
    }
    return false;
  }

  std::vector<Member> members_;
  // A hash set: a body of many keys costs time linear in its size.
  std::unordered_set<std::string> keys_;
  bool tooMany_ = false;
  std::string key_;
  int depth_ = 0;
  std::string error_;
  std::string member_;  // the member the error is about, if one
  bool twice_ = false;
};

// An error for a "marks" text of more marks than a request may list,
// counted by their commas before any is read.
[[nodiscard]] std::expected<void, MembersError> CheckMarksCap(
    const std::vector<Member>& members) {
  for (const Member& member : members) {
    if (member.key != "marks" || member.kind != Member::Kind::kText) continue;
    if (static_cast<std::size_t>(std::ranges::count(member.text, ',')) >=
        kMaxRequestMarks) {
      return std::unexpected(MembersError{
          "--marks lists more than " + std::to_string(kMaxRequestMarks) +
              " marks, the most one request may list",
          member.key, false, true});
    }
  }
  return {};
}

// The members read, or the first of the caps they pass.
[[nodiscard]] std::expected<std::vector<Member>, MembersError> WithinCaps(
    std::vector<Member> members) {
  if (auto marks = CheckMarksCap(members); !marks) {
    return std::unexpected(std::move(marks.error()));
  }
  return members;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

[[nodiscard]] std::expected<std::string, std::string> Decoded(
    std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      decoded.push_back(' ');
    } else if (text[i] != '%') {
      decoded.push_back(text[i]);
    } else {
      const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
      const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
      if (high < 0 || low < 0) {
        return std::unexpected("bad percent escape in the query " +
                               values::Quoted(text));
      }
      decoded.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    }
  }
  return decoded;
}

}  // namespace

std::expected<std::vector<Member>, MembersError> ReadJsonMembers(
    std::string_view body) {
  MemberCollector collector;
  // The collector keeps the first reason the reading stopped for.
  nlohmann::json::sax_parse(body, &collector);
  auto members = std::move(collector).Result();
  if (!members) return members;
  // nlohmann/json takes a raw NUL for the end of its input, as a C string
  // ends. A raw NUL is no JSON (no whitespace, and a string escapes it), so
  // in a body read whole the first one is past the object's end.
  if (const std::size_t nul = body.find('\0'); nul != std::string_view::npos) {
    return std::unexpected(MembersError{
        "bad JSON at byte " + std::to_string(nul + 1) +
            ": syntax error after the JSON value - unexpected NUL byte; "
            "expected end of input",
        {}});
  }
  return WithinCaps(std::move(*members));
}

std::expected<std::vector<Member>, std::string> ParseJsonMembers(
    std::string_view body) {
  auto members = ReadJsonMembers(body);
  if (!members) return std::unexpected(std::move(members.error().message));
  return std::move(*members);
}

std::expected<std::vector<Member>, MembersError> ReadQueryMembers(
    std::string_view query) {
  std::vector<Member> members;
  std::unordered_set<std::string> names;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    query = amp == std::string_view::npos ? "" : query.substr(amp + 1);
    if (part.empty()) continue;
    const std::size_t equals = part.find('=');
    auto key = Decoded(part.substr(0, equals));
    if (!key) return std::unexpected(MembersError{key.error(), {}});
    if (members.size() == kMaxRequestMembers) {
      return std::unexpected(TooManyMembers(std::move(*key)));
    }
    if (key->find('\0') != std::string::npos) {
      return std::unexpected(MembersError{
          "query parameter " + values::Quoted(*key) + " holds a NUL byte",
          *key});
    }
    Member member{std::move(*key), Member::Kind::kTrue, {}};
    if (equals != std::string_view::npos) {
      auto value = Decoded(part.substr(equals + 1));
      if (!value)
        return std::unexpected(MembersError{value.error(), member.key});
      member.kind = Member::Kind::kText;
      member.text = std::move(*value);
    }
    if (!names.insert(member.key).second) {
      return std::unexpected(MembersError{
          "query parameter " + values::Quoted(member.key) + " is given twice",
          member.key, true});
    }
    members.push_back(std::move(member));
  }
  return WithinCaps(std::move(members));
}

std::expected<std::vector<Member>, std::string> ParseQueryMembers(
    std::string_view query) {
  auto members = ReadQueryMembers(query);
  if (!members) return std::unexpected(std::move(members.error().message));
  return std::move(*members);
}

}  // namespace quorvel::server
