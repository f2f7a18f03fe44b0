/*
 * Finds which known names a typed name most likely meant and phrases them as a question.
 * Abbreviations are tried first, then names that differ only in ASCII case, then names within a
 * few case-folded edits, ordered by how many. The edit count keeps only three rows of its table,
 * and no allocation outlives a call.
 */
#include "values/nearest_name.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace quorvel::values {
namespace {

// Only ASCII A to Z fold. Every other byte, UTF-8 included, is compared as it is.
char Folded(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

int EditDistance(std::string_view a, std::string_view b) {
  // The optimal string alignment distance: three rows of the classic table
  // suffice, since a swap looks two rows back.
  const std::size_t width = b.size() + 1;
  // twoBack is row i-2, previous is row i-1 and current is row i. Row 0 is the distance from the
  // empty start of a, which is j.
  std::vector<int> twoBack(width), previous(width), current(width);
  for (std::size_t j = 0; j < width; ++j) previous[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = static_cast<int>(i);
    for (std::size_t j = 1; j < width; ++j) {
      const bool same = Folded(a[i - 1]) == Folded(b[j - 1]);
      // Delete from a, insert into a, or match or replace on the diagonal.
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1,
                             previous[j - 1] + (same ? 0 : 1)});
      // Swapping two neighbours costs one edit from the cell two rows and two columns back, as
      // 'weigth' to 'weight' at its last pair. A swapped pair is not edited again afterwards.
      if (i > 1 && j > 1 && Folded(a[i - 1]) == Folded(b[j - 2]) &&
          Folded(a[i - 2]) == Folded(b[j - 1])) {
        current[j] = std::min(current[j], twoBack[j - 2] + 1);
      }
    }
    // previous takes current's values and its old row moves to twoBack. current is rewritten left
    // to right on the next row before any of it is read.
    twoBack = std::exchange(previous, current);
  }
  // With an empty a the loop never runs and row 0 remains, so the result is b.size().
  return previous[b.size()];
}

int SlipAllowance(std::string_view known) { return known.size() >= 8 ? 2 : 1; }

std::vector<std::string_view> NearestNames(
    std::string_view given, std::span<const std::string_view> known) {
  std::vector<std::pair<int, std::string_view>> near;
  for (const std::string_view name : known) {
    // Each edit changes the length by one at most: a name far longer than
    // any known one is near none, found without an edit distance over its
    // whole length.
    const std::size_t longer = std::max(given.size(), name.size());
    const std::size_t shorter = std::min(given.size(), name.size());
    // For example, 'wieght_lbs' (10) and 'name' (4) differ in length by 6, which is above 1, so
    // the table is skipped.
    if (longer - shorter > static_cast<std::size_t>(SlipAllowance(name))) {
      continue;
    }
    const int distance = EditDistance(given, name);
    // A distance of 0 is the same name up to case. Here it is dropped, and SuggestedNames offers
    // it instead.
    if (distance > 0 && distance <= SlipAllowance(name)) {
      near.emplace_back(distance, name);
    }
  }
  // The sort is by distance only. Stability is what keeps equally near names in known's order.
  std::ranges::stable_sort(near, {}, &std::pair<int, std::string_view>::first);
  std::vector<std::string_view> names;
  for (const auto& [distance, name] : near) names.push_back(name);
  return names;
}

std::vector<std::string_view> SuggestedNames(
    std::string_view given, std::span<const std::string_view> known,
    std::span<const Abbreviation> abbreviations) {
  for (const Abbreviation& abbreviation : abbreviations) {
    if (given.size() == abbreviation.shortForm.size() &&
        EditDistance(given, abbreviation.shortForm) == 0 &&
        std::ranges::find(known, abbreviation.name) != known.end()) {
      return {abbreviation.name};
    }
  }
  std::vector<std::string_view> sameLetters;
  for (const std::string_view name : known) {
    // name != given leaves out an exact match, so any zero-distance name left differs from given
    // in case alone.
    if (name.size() == given.size() && name != given &&
        EditDistance(given, name) == 0) {
      sameLetters.push_back(name);
    }
  }
  // Names that differ only in case shut out every slip.
  if (!sameLetters.empty()) return sameLetters;
  return NearestNames(given, known);
}

std::string DidYouMean(std::span<const std::string_view> names,
                       std::string_view prefix) {
  if (names.empty()) return {};
  std::string question = "did you mean ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A comma goes between names, but " or " goes before the last one.
    if (i > 0) question += i + 1 == names.size() ? " or " : ", ";
    question += '\'';
    question += prefix;
    question += names[i];
    question += '\'';
  }
  return question + "?";
}

}  // namespace quorvel::values
