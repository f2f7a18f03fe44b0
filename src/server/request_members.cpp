#include "server/request_members.h"

#include <cstdint>
#include <optional>

#include "values/parameter_text.h"

namespace quorvel::server {
namespace {

// A recursive-descent reader of the one object, its position in bytes.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  std::expected<std::vector<Member>, std::string> Object() {
    SkipSpace();
    if (!Take('{')) return Fail("the request body is not a JSON object");
    std::vector<Member> members;
    SkipSpace();
    if (Take('}')) return Finished(std::move(members));
    while (true) {
      SkipSpace();
      auto key = String();
      if (!key) return std::unexpected(key.error());
      for (const Member& member : members) {
        if (member.key == *key) {
          return Fail("member " + values::Quoted(*key) + " is given twice");
        }
      }
      SkipSpace();
      if (!Take(':')) return Fail("':' expected");
      SkipSpace();
      auto member = Value(std::move(*key));
      if (!member) return std::unexpected(member.error());
      members.push_back(std::move(*member));
      SkipSpace();
      if (Take('}')) return Finished(std::move(members));
      if (!Take(',')) return Fail("',' or '}' expected");
    }
  }

 private:
  std::unexpected<std::string> Fail(const std::string& what) const {
    return std::unexpected("bad JSON at byte " + std::to_string(at_) + ": " +
                           what);
  }

  std::expected<std::vector<Member>, std::string> Finished(
      std::vector<Member> members) {
    SkipSpace();
    if (at_ != text_.size()) return Fail("text after the object");
    return members;
  }

  void SkipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                  text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  bool Take(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  bool TakeWord(std::string_view word) {
    if (text_.substr(at_).starts_with(word)) {
      at_ += word.size();
      return true;
    }
    return false;
  }

  std::expected<Member, std::string> Value(std::string key) {
    Member member{std::move(key), Member::Kind::kText, {}};
    if (at_ < text_.size() && text_[at_] == '"') {
      auto text = String();
      if (!text) return std::unexpected(text.error());
      member.text = std::move(*text);
    } else if (TakeWord("true")) {
      member.kind = Member::Kind::kTrue;
    } else if (TakeWord("false")) {
      member.kind = Member::Kind::kFalse;
    } else if (TakeWord("null")) {
      member.kind = Member::Kind::kNull;
    } else if (auto number = Number()) {
      member.text = std::string(*number);
    } else if (at_ < text_.size() && (text_[at_] == '{' || text_[at_] == '[')) {
      return Fail("member " + values::Quoted(member.key) +
                  " is an object or array; values are strings, numbers, "
                  "true, false or null");
    } else {
      return Fail("a value expected");
    }
    return member;
  }

  // A JSON number, as written.
  std::optional<std::string_view> Number() {
    const std::size_t start = at_;
    const auto digits = [&] {
      const std::size_t from = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
        ++at_;
      }
      return at_ > from;
    };
    Take('-');
    if (!digits()) {
      at_ = start;
      return std::nullopt;
    }
    if (Take('.') && !digits()) {
      at_ = start;
      return std::nullopt;
    }
    if (Take('e') || Take('E')) {
      if (!Take('+')) Take('-');
      if (!digits()) {
        at_ = start;
        return std::nullopt;
      }
    }
    return text_.substr(start, at_ - start);
  }

  std::optional<std::uint32_t> Hex4() {
    if (text_.size() - at_ < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return std::nullopt;
      }
    }
    return value;
  }

  static void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }

  // A string's value; `at_` on its opening quote.
  std::expected<std::string, std::string> String() {
    if (!Take('"')) return Fail("a string expected");
    std::string value;
    while (true) {
      if (at_ >= text_.size()) return Fail("the string does not end");
      const char c = text_[at_++];
      if (c == '"') return value;
      if (static_cast<unsigned char>(c) < 0x20) {
        return Fail("a control character in a string");
      }
      if (c != '\\') {
        value.push_back(c);
        continue;
      }
      if (at_ >= text_.size()) return Fail("the string does not end");
      const char escaped = text_[at_++];
      switch (escaped) {
        case '"':
        case '\\':
        case '/':
          value.push_back(escaped);
          break;
        case 'b':
          value.push_back('\b');
          break;
        case 'f':
          value.push_back('\f');
          break;
        case 'n':
          value.push_back('\n');
          break;
        case 'r':
          value.push_back('\r');
          break;
        case 't':
          value.push_back('\t');
          break;
        case 'u': {
          auto code = Hex4();
          if (!code) return Fail("a bad \\u escape");
          if (*code >= 0xD800 && *code < 0xDC00) {
            if (!TakeWord("\\u")) return Fail("a lone surrogate");
            auto low = Hex4();
            if (!low || *low < 0xDC00 || *low >= 0xE000) {
              return Fail("a lone surrogate");
            }
            *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
          } else if (*code >= 0xDC00 && *code < 0xE000) {
            return Fail("a lone surrogate");
          }
          AppendUtf8(value, *code);
          break;
        }
        default:
          return Fail("a bad escape");
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::expected<std::string, std::string> Decoded(std::string_view text) {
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

std::expected<std::vector<Member>, std::string> ParseJsonMembers(
    std::string_view body) {
  return JsonReader(body).Object();
}

std::expected<std::vector<Member>, std::string> ParseQueryMembers(
    std::string_view query) {
  std::vector<Member> members;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    query = amp == std::string_view::npos ? "" : query.substr(amp + 1);
    if (part.empty()) continue;
    const std::size_t equals = part.find('=');
    auto key = Decoded(part.substr(0, equals));
    if (!key) return std::unexpected(key.error());
    Member member{std::move(*key), Member::Kind::kTrue, {}};
    if (equals != std::string_view::npos) {
      auto value = Decoded(part.substr(equals + 1));
      if (!value) return std::unexpected(value.error());
      member.kind = Member::Kind::kText;
      member.text = std::move(*value);
    }
    for (const Member& earlier : members) {
      if (earlier.key == member.key) {
        return std::unexpected("query parameter " + values::Quoted(member.key) +
                               " is given twice");
      }
    }
    members.push_back(std::move(member));
  }
  return members;
}

}  // namespace quorvel::server
