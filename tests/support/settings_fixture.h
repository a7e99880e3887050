#pragma once
// A test's NUVELO.INI, written as bytes rather than through the code under
// test: the four [PERN] keys as the settings dialog writes them (CR LF lines,
// Shift_JIS), then any further sections as they stand.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "codepage/sjis.h"

namespace nuvelo::testing {

// A key without a value is left out of the file.
struct SettingsText {
  std::optional<std::u32string> name = U"あ" + std::u32string(11, U'\u3000');
  std::optional<std::u32string> birth = U"2001/01/01";
  std::optional<std::u32string> rate = U"3000";
  std::optional<std::u32string> month = U"199812";
  std::string extra;  // more sections, e.g. "[NUVELO]\r\nHOLIDAYS=LAW\r\n"
};

inline std::string settingsFileBytes(const SettingsText& s) {
  std::string out = "[PERN]\r\n";
  auto key = [&out](const char* name, const std::optional<std::u32string>& value) {
    if (value) out += std::string(name) + "=" + sjis::encode(*value) + "\r\n";
  };
  key("NAME", s.name);
  key("BIRTH", s.birth);
  key("RIZUMU", s.rate);
  key("NOWYM", s.month);
  return out + s.extra;
}

inline void writeSettingsFile(const std::filesystem::path& folder, const SettingsText& s = {}) {
  std::ofstream(folder / "NUVELO.INI", std::ios::binary | std::ios::trunc) << settingsFileBytes(s);
}

}  // namespace nuvelo::testing
