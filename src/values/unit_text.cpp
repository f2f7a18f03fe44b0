/*
 * Splits a value's text into number and unit, and maps a written unit to one of model/units.h's
 * units through the single table kSpellings. SplitUnit finds where the unit starts, and UnitFor or
 * KnownUnit then look that part up with FindSpelling. Any match is reported with the unit's first
 * spelling in the table, so "KW" comes back as "kW". The same table also produces the error
 * phrases: the listed spellings for what a quantity takes, and all of its spellings for
 * did-you-mean suggestions.
 */
#include "values/unit_text.h"

#include <algorithm>
#include <vector>

#include "values/nearest_name.h"
#include "values/parameter_text.h"

namespace quorvel::values {
namespace {

// The program's own unit of a quantity, the one UnitOf returns when no system is given.
constexpr const Unit& Program(Quantity quantity) { return UnitOf(quantity); }
constexpr const Unit& Metric(Quantity quantity) {
  return UnitOf(quantity, UnitSystem::kMetric);
}

// One accepted way of writing a unit. The order of entries in kSpellings matters, because lookups
// return the first entry that matches.
struct Spelling {
  std::string_view text;
  const Unit* unit;
  // Named in the list of what a quantity takes; the others are accepted
  // as well but need no mention.
  bool listed;
};

// The first spelling of each unit is how messages write it.
constexpr Spelling kSpellings[] = {
    {"hp", &Program(Quantity::kPower), true},
    {"PS", &kMetricHorsepower, true},
    {"kW", &Metric(Quantity::kPower), true},
    {"lb", &Program(Quantity::kMass), true},
    {"lbs", &Program(Quantity::kMass), false},
    {"kg", &Metric(Quantity::kMass), true},
    {"sqft", &Program(Quantity::kArea), true},
    {"ft2", &Program(Quantity::kArea), true},
    {"sq ft", &Program(Quantity::kArea), false},
    {"m2", &Metric(Quantity::kArea), true},
    {"m\xC2\xB2", &Metric(Quantity::kArea), false},
    {"s", &Program(Quantity::kTime), true},
    {"deg", &Program(Quantity::kAngle), true},
    {"degrees", &Program(Quantity::kAngle), false},
    {"\xC2\xB0", &Program(Quantity::kAngle), false},
    {"%", &Program(Quantity::kPercentage), true},
    {"slug/ft3", &Program(Quantity::kDensity), true},
    {"slug/cu ft", &Program(Quantity::kDensity), false},
    {"kg/m3", &Metric(Quantity::kDensity), true},
    {"kg/m\xC2\xB3", &Metric(Quantity::kDensity), false},
    // Units of no vehicle value, known so that a message can say what
    // they measure.
    {"mph", &Program(Quantity::kSpeed), false},
    {"km/h", &Metric(Quantity::kSpeed), false},
    {"ft", &Program(Quantity::kDistance), false},
    {"m", &Metric(Quantity::kDistance), false},
    {"N", &Metric(Quantity::kForce), false},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Equal length plus an edit distance of zero. The tests show this matches "KW" to "kW", so case is
// ignored here.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && EditDistance(a, b) == 0;
}

// True when `text[i]`, an 'e' or 'E', is the exponent's.
bool IsExponentMark(std::string_view text, std::size_t i) {
  // The mark needs a digit or point before it and a digit after it, with an optional sign in
  // between. In "2.5e-3" the 'e' qualifies, but in "1e" it does not, so that 'e' starts a unit.
  if (i == 0 || !(IsDigit(text[i - 1]) || text[i - 1] == '.')) return false;
  std::size_t next = i + 1;
  if (next < text.size() && (text[next] == '+' || text[next] == '-')) ++next;
  return next < text.size() && IsDigit(text[next]);
}

bool IsNumberCharacter(char c) {
  return IsDigit(c) || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E';
}

bool StartsUnit(std::string_view text, std::size_t i) {
  const char c = text[i];
  if (c == 'e' || c == 'E') return !IsExponentMark(text, i);
  // Bytes of 0x80 and above are taken as unit text so that multibyte spellings, such as the
  // superscript forms, start a unit.
  return IsLetter(c) || c == '%' || static_cast<unsigned char>(c) >= 0x80;
}

const Spelling* FindSpelling(std::string_view written) {
  for (const Spelling& spelling : kSpellings) {
    // One-character spellings (s, m, N, %) must match exactly, so "S", "M" and "n" find nothing.
    // Longer ones ignore case. The first entry that matches wins.
    const bool matches = spelling.text.size() == 1
                             ? written == spelling.text
                             : EqualIgnoringCase(written, spelling.text);
    if (matches) return &spelling;
  }
  return nullptr;
}

// How messages write the unit of `spelling`: its first spelling.
std::string_view FirstSpelling(const Unit* unit) {
  // The first entry whose unit is `unit`. The unit must appear in kSpellings, since the result of
  // find is dereferenced without a check.
  return std::ranges::find(kSpellings, unit, &Spelling::unit)->text;
}

std::string WithArticle(std::string_view noun) {
  // Only lowercase vowels count, and `noun` must not be empty. For example, "area" gives "an area"
  // and "weight" gives "a weight".
  const bool vowel =
      std::string_view("aeiou").find(noun[0]) != std::string_view::npos;
  return (vowel ? "an " : "a ") + std::string(noun);
}

// "a weight takes lb or kg", "a power takes hp or PS or kW".
std::string TakenUnits(Quantity quantity) {
  std::vector<std::string_view> listed;
  for (const Spelling& spelling : kSpellings) {
    // Only listed spellings go into the phrase. For kArea that is sqft, ft2 and m2, giving "an
    // area takes sqft or ft2 or m2".
    if (spelling.listed && spelling.unit->quantity == quantity) {
      listed.push_back(spelling.text);
    }
  }
  // No commas: the phrase ends up in a CSV cell of a rejected row, where a
  // comma would have the whole cell quoted.
  std::string phrase = WithArticle(UnitOf(quantity).quantityName) + " takes ";
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (i > 0) phrase += " or ";
    phrase += listed[i];
  }
  return phrase;
}

// False for quantities with no listed spelling, such as drag coefficient or shift count, which
// UnitFor then refuses any unit for.
bool TakesUnits(Quantity quantity) {
  return std::ranges::any_of(kSpellings, [quantity](const Spelling& spelling) {
    return spelling.listed && spelling.unit->quantity == quantity;
  });
}

std::string UnknownUnit(std::string_view written, Quantity quantity) {
  std::vector<std::string_view> known;
  for (const Spelling& spelling : kSpellings) {
    // Unlisted spellings such as "lbs" are offered as suggestions too, even though TakenUnits
    // leaves them out.
    if (spelling.unit->quantity == quantity) known.push_back(spelling.text);
  }
  const std::string suggestion = DidYouMean(SuggestedNames(written, known));
  return "unknown unit " + Quoted(written) + "; " + TakenUnits(quantity) +
         (suggestion.empty() ? "" : "; " + suggestion);
}

}  // namespace

// For example, with "-2.5e-3 kW" the 'e' at index 4 is an exponent mark, so the scan stops at 'k'.
// The number "-2.5e-3 " then loses its trailing space.
UnitSplit SplitUnit(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && !StartsUnit(text, start)) ++start;
  std::string_view number = text.substr(0, start);
  while (number.ends_with(' ')) number.remove_suffix(1);
  // Leading spaces, commas and letters fail this test, so " 1540kg" and "1,5kg" stay whole.
  // "1.5.2" passes, because only its characters are checked.
  const bool looksLikeNumber = std::ranges::all_of(number, IsNumberCharacter) &&
                               std::ranges::any_of(number, IsDigit);
  // With no unit start, as in "1e5", or with a number that does not look like one, the whole text
  // is returned as the number and the unit is empty.
  if (start == text.size() || !looksLikeNumber) return {text, {}};
  return {number, text.substr(start)};
}

std::expected<WrittenUnit, std::string> UnitFor(std::string_view spelling,
                                                Quantity quantity) {
  // Checked before the lookup, so even a known unit such as "kg" is refused for a unitless
  // quantity.
  if (!TakesUnits(quantity)) {
    return std::unexpected("write the number alone, without a unit");
  }
  const Spelling* found = FindSpelling(spelling);
  if (found == nullptr) return std::unexpected(UnknownUnit(spelling, quantity));
  // The message names the unit by its first spelling: "ps" written for a time reports "PS is a
  // unit of power".
  const WrittenUnit written = {found->unit, FirstSpelling(found->unit)};
  if (found->unit->quantity != quantity) {
    return std::unexpected(std::string(written.spelling) + " is a unit of " +
                           std::string(found->unit->quantityName) + "; " +
                           TakenUnits(quantity));
  }
  return written;
}

std::optional<WrittenUnit> KnownUnit(std::string_view spelling) {
  const Spelling* found = FindSpelling(spelling);
  if (found == nullptr) return std::nullopt;
  return WrittenUnit{found->unit, FirstSpelling(found->unit)};
}

// Follows table order, so the spelling used in messages comes first.
std::vector<std::string_view> SpellingsOf(const Unit& unit) {
  std::vector<std::string_view> spellings;
  for (const Spelling& spelling : kSpellings) {
    if (spelling.unit == &unit) spellings.push_back(spelling.text);
  }
  return spellings;
}

// The unit must appear in kSpellings, because FirstSpelling relies on it being there.
WrittenUnit Spelt(const Unit& unit) { return {&unit, FirstSpelling(&unit)}; }

std::string_view UnitSpelling(const Unit& unit) { return FirstSpelling(&unit); }

}  // namespace quorvel::values
