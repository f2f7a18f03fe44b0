#include "model/units.h"

namespace quorvel {

std::string ColumnInUnit(std::string_view column, const Unit& unit) {
  const Unit& program = UnitOf(unit.quantity);
  if (unit.columnSuffix == program.columnSuffix) return std::string(column);
  // The power's column names its unit in words, not with a suffix.
  if (unit.quantity == Quantity::kPower) {
    return "power" + std::string(unit.columnSuffix);
  }
  column.remove_suffix(program.columnSuffix.size());
  return std::string(column) + std::string(unit.columnSuffix);
}

}  // namespace quorvel
