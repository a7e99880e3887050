#include "backup/local_time.h"

#include <ctime>

namespace nuvelo {

// Asked on one thread at a time, as localToday is, so the shared buffer of localtime is safe here.
LocalTime localNow() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  if (!local) return {};
  return {Date::fromYmd(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday).value_or(Date{}), local->tm_hour,
          local->tm_min, local->tm_sec};
}

}  // namespace nuvelo
