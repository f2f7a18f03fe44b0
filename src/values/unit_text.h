// The unit written after a vehicle value's number ("1540kg", "250 kW",
// "2.2m2"): where the number ends and the unit begins, which unit a
// spelling names, and whether it fits the value's quantity. The units
// themselves, and their sizes, are model/units.h's; this knows only how
// people write them.
//
// Spellings, without regard to ASCII case (KW, kw, HP, ps, KG, M2): power
// hp, PS, kW; mass lb, lbs, kg; area sqft, ft2, sq ft, m2, m²; time s;
// angle deg, degrees, °; percentage %; air density slug/ft3, slug/cu ft,
// kg/m3, kg/m³. The one-letter units s, m and N are read only as written:
// in another case they are other units or prefixes (S, M, n). mph, km/h,
// ft, m and N are known too, so that a message can say what they measure,
// but no vehicle value takes them.

#ifndef QUORVEL_VALUES_UNIT_TEXT_H_
#define QUORVEL_VALUES_UNIT_TEXT_H_

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/units.h"

namespace quorvel::values {

// A value's text taken apart: its number and the unit written after it.
struct UnitSplit {
  std::string_view number;
  std::string_view unit;  // empty: none written
};

// `text` as number and unit. The unit begins at the first letter, '%' or
// non-ASCII byte that is not the exponent's 'e' or 'E' (one between a
// digit or point and a digit or signed digit); the spaces before it part
// it from the number and belong to neither. Only a number that looks like
// one (digits, and nothing but points, signs and exponent marks) carries a
// unit: any other text ("nan", "-inf", "kg", "1,5kg") is all number, and
// the number reader refuses it.
[[nodiscard]] UnitSplit SplitUnit(std::string_view text);

// A unit as the user wrote it, for reading and for messages.
struct WrittenUnit {
  const Unit* unit = nullptr;  // null: none written (the program's unit)
  // The spelling as this program writes it ("kW" for "KW"), for messages.
  std::string_view spelling;
};

// The unit `spelling` (the unit part of a SplitUnit, non-empty) names for
// a value of `quantity`. The error is a phrase that follows the value in a
// message: "kW is a unit of power; a weight takes lb or kg", "unknown unit
// 'kgs'; a weight takes lb or kg; did you mean 'kg'?" (no commas: it may
// end up in a CSV cell), or, for a quantity
// without units (drag coefficient, shift counts), "write the number alone,
// without a unit".
[[nodiscard]] std::expected<WrittenUnit, std::string> UnitFor(
    std::string_view spelling, Quantity quantity);

// How the program writes `unit` after a number, as the readers accept it:
// "kW", "sqft", "kg/m3". Precondition: `unit` is one the readers accept.
[[nodiscard]] std::string_view UnitSpelling(const Unit& unit);

// The unit spelt `spelling`, whatever its quantity; empty for none.
[[nodiscard]] std::optional<WrittenUnit> KnownUnit(std::string_view spelling);

// Every spelling the readers take for `unit`, the one messages use first;
// none for a unit they do not read.
[[nodiscard]] std::vector<std::string_view> SpellingsOf(const Unit& unit);

// `unit` spelt as messages name it: "kg", "m2". Precondition: `unit` is
// one of model/units.h's.
[[nodiscard]] WrittenUnit Spelt(const Unit& unit);

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_UNIT_TEXT_H_
