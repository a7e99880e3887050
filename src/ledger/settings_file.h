#pragma once
// NUVELO.INI beside the ledger folder: one section "PERN" with the keys
// "NAME", "BIRTH", "RIZUMU" and "NOWYM", in Shift_JIS.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace nuvelo {

inline constexpr char kSettingsFileName[] = "NUVELO.INI";
inline constexpr char kSettingsSection[] = "PERN";

std::filesystem::path settingsPath(const std::filesystem::path& appFolder);

// Whether a file of exactly that path exists.
bool settingsFileExists(const std::filesystem::path& appFolder);

// The key's value in section PERN, at most 255 bytes of it; empty text when the
// file, the section or the key is missing. Never creates or changes the file.
std::u32string readSetting(const std::filesystem::path& appFolder, std::string_view key);

// Sets one key of section PERN, creating file and section when missing; every
// other line keeps its bytes. The file is replaced atomically; false when the
// write failed, and the file is then as it was.
bool writeSetting(const std::filesystem::path& appFolder, std::string_view key, std::u32string_view value);

struct Setting {
  std::string_view key;
  std::u32string_view value;
};
// Several keys in one replacement, in order: the same bytes as one writeSetting
// after another, but a failure leaves every key as it was.
bool writeSettings(const std::filesystem::path& appFolder, std::initializer_list<Setting> settings);

}  // namespace nuvelo
