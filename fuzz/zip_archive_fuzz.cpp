// The zip reader of backup generations: any bytes are read or refused without
// a fault, and what is read comes back the same after writing it again.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backup/zip_archive.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto entries = nuvelo::zip::read(bytes, &why);
  if (!entries) {
    FUZZ_CHECK(!why.empty());
    return 0;
  }
  const auto again = nuvelo::zip::read(nuvelo::zip::write(*entries, {2026, 12, 20, 8, 15, 0}));
  FUZZ_CHECK(again && *again == *entries);
  return 0;
}
