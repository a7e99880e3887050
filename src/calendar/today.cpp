#include <ctime>

#include "calendar/civil_date.h"

namespace nuvelo {

// Read on the one thread that asks, so the shared buffer of localtime is safe here.
Date localToday() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  if (!local) return Date{};
  return Date::fromYmd(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday).value_or(Date{});
}

}  // namespace nuvelo
