#include "values/option_table.h"

#include <algorithm>

namespace quorvel::values {
namespace {

// The rows of one option agree on how it is written and describe it for
// different subcommands, so that a subcommand finds one row of each.
consteval bool RowsOfAnOptionAgree() {
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    for (std::size_t j = i + 1; j < kOptions.size(); ++j) {
      const Option& a = kOptions[i];
      const Option& b = kOptions[j];
      if (a.id != b.id) continue;
      if (a.name != b.name || a.shortName != b.shortName ||
          a.argument != b.argument || a.commands.Overlaps(b.commands)) {
        return false;
      }
    }
  }
  return true;
}
static_assert(RowsOfAnOptionAgree());

// Every option has a row.
consteval bool EveryOptionHasARow() {
  for (std::size_t id = 0; id <= static_cast<std::size_t>(OptionId::kHelp);
       ++id) {
    if (std::ranges::none_of(kOptions, [id](const Option& option) {
          return static_cast<std::size_t>(option.id) == id;
        })) {
      return false;
    }
  }
  return true;
}
static_assert(EveryOptionHasARow());

}  // namespace

std::vector<const Option*> OptionsOf(Command command) {
  std::vector<const Option*> rows;
  for (const Option& option : kOptions) {
    if (option.commands.Has(command)) rows.push_back(&option);
  }
  return rows;
}

const Option* FindOption(OptionId id, Command command) {
  const auto row = std::ranges::find_if(kOptions, [&](const Option& option) {
    return option.id == id && option.commands.Has(command);
  });
  return row == kOptions.end() ? nullptr : &*row;
}

}  // namespace quorvel::values
