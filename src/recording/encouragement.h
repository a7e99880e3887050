#pragma once
#include <optional>
#include <string>

namespace nuvelo {
// The encouragement for a day's minutes, by the highest step reached; none below 5 minutes.
std::optional<std::u32string> encouragementFor(double minutes);
}  // namespace nuvelo
