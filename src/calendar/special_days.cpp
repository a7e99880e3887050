#include "calendar/special_days.h"

// Placeholder until the special-day tables land: no day is special.
namespace nuvelo {

bool SpecialDays::Aniv_SET(std::u32string_view, int, std::u32string&, Messages&) { return false; }

bool SpecialDays::Holiday_SET(std::u32string_view, int, int& mark, Messages&) {
  mark = 0;
  return false;
}

EquinoxDays equinoxDays(std::int16_t) { return {0, 0}; }

}  // namespace nuvelo
