// Texts shared by the entry dialogue and the report.

#ifndef QUORVEL_APP_TITLES_H_
#define QUORVEL_APP_TITLES_H_

#include <string_view>

namespace quorvel {

inline constexpr std::string_view kTitle = "Quorvel 3.0 ...";
inline constexpr std::string_view kByLine =
    "Acceleration and top-speed estimates for a car from nine figures";
inline constexpr std::string_view kSeparator =
    "-----------------------------------------------------";
static_assert(kSeparator.size() == 53);

}  // namespace quorvel

#endif  // QUORVEL_APP_TITLES_H_
