#include "common/atomic_file.h"

#include <cstdint>

namespace nuvelo {

std::optional<std::string> readWholeFile(const std::filesystem::path& path, FileError* why) {
  return readFilePrefix(path, SIZE_MAX, why);
}

}  // namespace nuvelo
