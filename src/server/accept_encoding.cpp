/*
 * Decides whether gzip is accepted by splitting the header on commas into codings, and each
 * coding's parameters on semicolons. Each coding gets accepted or refused from its q parameter,
 * defaulting to accepted. The result comes from gzip and x-gzip when either was named, else from
 * "*", else false.
 */
#include "server/accept_encoding.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace quorvel::server {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameWord(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Whether a quality value ("0", "0.000", "1", "0.5") is zero: only zeros
// after the point.
bool IsZeroQuality(std::string_view q) {
  // "1", "0.5" and "0.001" are not zero; "0", "0." and "0.000" are.
  if (q.empty() || q.front() != '0') return false;
  q.remove_prefix(1);
  if (q.empty()) return true;
  if (q.front() != '.') return false;
  q.remove_prefix(1);
  return std::ranges::all_of(q, [](char c) { return c == '0'; });
}

}  // namespace

bool AcceptsGzip(std::string_view header) {
  std::optional<bool> named;  // gzip named: whether with a quality above 0
  std::optional<bool> any;    // "*" likewise
  while (!header.empty()) {
    const std::size_t comma = header.find(',');
    std::string_view item = header.substr(0, comma);
    // The last item has no comma after it, so all that is left goes.
    header.remove_prefix(comma == std::string_view::npos ? header.size()
                                                         : comma + 1);
    const std::size_t semicolon = item.find(';');
    const std::string_view coding = Trimmed(item.substr(0, semicolon));
    bool accepted = true;
    if (semicolon != std::string_view::npos) {
      std::string_view parameters = item.substr(semicolon + 1);
      while (!parameters.empty()) {
        const std::size_t next = parameters.find(';');
        const std::string_view parameter = Trimmed(parameters.substr(0, next));
        parameters.remove_prefix(
            next == std::string_view::npos ? parameters.size() : next + 1);
        // Only the parameter's name is compared without regard to case: "Q=0.000" is read as q.
        if (parameter.size() >= 2 && SameWord(parameter.substr(0, 2), "q=")) {
          // With several q parameters, the last one decides.
          accepted = !IsZeroQuality(Trimmed(parameter.substr(2)));
        }
      }
    }
    if (SameWord(coding, "gzip") || SameWord(coding, "x-gzip")) {
      // A coding named more than once is accepted if any naming accepts it: "gzip;q=0, gzip" gives
      // true.
      named = named.value_or(false) || accepted;
    } else if (coding == "*") {
      // A later "*" replaces an earlier one.
      any = accepted;
    }
  }
  // A named gzip decides over "*": in "gzip;q=0, *" it stays refused.
  return named.value_or(any.value_or(false));
}

}  // namespace quorvel::server
