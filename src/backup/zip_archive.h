#pragma once
// The zip container of a backup generation, over zlib's raw deflate: entries
// stored or deflated, names in UTF-8, no zip64 (a generation is far below
// 4 GiB). What any file manager opens, and what readZip reads back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvelo::zip {

struct Entry {
  std::string name;  // '/'-separated, UTF-8
  std::string bytes;
  bool operator==(const Entry&) const = default;
};

// The local time the entries carry, as the zip's DOS fields hold it (years before 1980 become 1980-01-01).
struct Stamp {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

// The whole archive. Each entry is deflated, or stored when deflating does not make it smaller.
std::string write(const std::vector<Entry>& entries, const Stamp& stamp);

// The entries in the order of the central directory; nothing when the bytes
// are no archive this reader takes (zip64, encryption, methods other than
// stored and deflate, a CRC or size that does not match), and `why` says which.
std::optional<std::vector<Entry>> read(std::string_view archive, std::string* why = nullptr);

}  // namespace nuvelo::zip
