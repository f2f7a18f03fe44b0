#include "report/parameter_words.h"

namespace quorvel::report {
namespace {

// Each row sits at its id's index, so WordsOf reads it there; a row left out
// leaves a default row (the horsepower's id) out of place. The nine the
// dialogue asks for have a prompt and a rejection, the others neither.
constexpr bool EveryIdHasItsRow() {
  for (std::size_t i = 0; i < kParameterWords.size(); ++i) {
    const ParameterWords& words = kParameterWords[i];
    const bool asked = i < kDialogueParameterCount;
    if (static_cast<std::size_t>(words.id) != i || words.reportLabel.empty() ||
        words.promptLabel.empty() == asked ||
        words.rejection.empty() == asked) {
      return false;
    }
  }
  return true;
}
static_assert(EveryIdHasItsRow());

}  // namespace

const ParameterWords& WordsOf(ParameterId id) {
  return kParameterWords[static_cast<std::size_t>(id)];
}

}  // namespace quorvel::report
