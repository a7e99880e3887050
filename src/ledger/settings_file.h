#pragma once
// NUVELO.INI beside the ledger folder, in Shift_JIS: section "PERN" with the
// keys "NAME", "BIRTH", "RIZUMU" and "NOWYM", and the diary's own sections
// (for example "NUVELO" and "GOAL") for what came later.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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

// The same for any other section. `readSettingIn` never creates or changes the
// file. `writeSettingsIn` writes only into a settings file that exists (false
// when there is none): what a later feature keeps never starts a settings
// file, which would skip the first run. The [PERN] lines keep their bytes.
std::u32string readSettingIn(const std::filesystem::path& appFolder, std::string_view section, std::string_view key);
// Several keys of one section from one read of the file, in the order asked.
std::vector<std::u32string> readSettingsIn(const std::filesystem::path& appFolder, std::string_view section,
                                           std::initializer_list<std::string_view> keys);
bool writeSettingsIn(const std::filesystem::path& appFolder, std::string_view section,
                     std::initializer_list<Setting> settings);

}  // namespace nuvelo
