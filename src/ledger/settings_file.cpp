#include "ledger/settings_file.h"

#include "codepage/sjis.h"
#include "ledger/ini_file.h"
#include "platform/atomic_file.h"

namespace nuvelo {
namespace fs = std::filesystem;

namespace {
constexpr std::size_t kValueLimit = 255;  // bytes, as a 256-byte buffer leaves

// Cuts to at most `limit` bytes without splitting a double-byte character.
std::string cutBytes(const std::string& s, std::size_t limit) {
  if (s.size() <= limit) return s;
  std::size_t i = 0;
  while (i < limit) {
    const auto b = static_cast<unsigned char>(s[i]);
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    const std::size_t w = lead ? 2 : 1;
    if (i + w > limit) break;
    i += w;
  }
  return s.substr(0, i);
}
}  // namespace

fs::path settingsPath(const fs::path& appFolder) { return appFolder / kSettingsFileName; }

bool settingsFileExists(const fs::path& appFolder) {
  // A file: a folder of that name is no settings file.
  std::error_code ec;
  return fs::is_regular_file(settingsPath(appFolder), ec);
}

std::vector<std::u32string> readSettingsIn(const fs::path& appFolder, std::string_view section,
                                           std::initializer_list<std::string_view> keys) {
  const auto bytes = readWholeFile(settingsPath(appFolder));
  const ini::Document doc(bytes.value_or(std::string()));
  std::vector<std::u32string> values;
  values.reserve(keys.size());
  for (const std::string_view key : keys) {
    const auto v = doc.value(section, key);
    values.push_back(v ? sjis::decode(cutBytes(*v, kValueLimit)) : std::u32string());
  }
  return values;
}

std::u32string readSettingIn(const fs::path& appFolder, std::string_view section, std::string_view key) {
  return readSettingsIn(appFolder, section, {key}).front();
}

std::u32string readSetting(const fs::path& appFolder, std::string_view key) {
  return readSettingIn(appFolder, kSettingsSection, key);
}

namespace {

bool writeInto(const fs::path& appFolder, std::string_view section, std::initializer_list<Setting> settings,
               bool mayCreate) {
  const fs::path path = settingsPath(appFolder);
  std::error_code ec;
  std::string old;
  if (fs::exists(path, ec)) {
    const auto bytes = readWholeFile(path);
    if (!bytes) return false;
    old = *bytes;
  } else if (!mayCreate) {
    return false;
  }
  ini::Document doc(old);
  for (const Setting& s : settings) doc.set(section, s.key, sjis::encode(s.value));
  return replaceFileAtomically(path, doc.bytes());
}

}  // namespace

bool writeSettings(const fs::path& appFolder, std::initializer_list<Setting> settings) {
  return writeInto(appFolder, kSettingsSection, settings, true);
}

bool writeSettingsIn(const fs::path& appFolder, std::string_view section, std::initializer_list<Setting> settings) {
  return writeInto(appFolder, section, settings, false);
}

bool writeSetting(const fs::path& appFolder, std::string_view key, std::u32string_view value) {
  return writeSettings(appFolder, {{key, value}});
}

}  // namespace nuvelo
