#pragma once
// ｼｽﾃﾑ情報: starts the operating system's system-information tool, or says
// that there is none. Nothing is ever run through a shell.

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "report/messages.h"

namespace nuvelo {

inline constexpr char32_t kSysInfoUnavailable[] = U"現時点ではｼｽﾃﾑ情報を使用できません";

// Starts the tool; when none is found or it cannot be started, shows
// kSysInfoUnavailable once, without an icon.
void StartSysInfo(Messages& messages);

// A REG_DWORD as the dialog shows it: "&h" and the upper-case hex digits of
// the bytes from the last to the first, each byte without leading zeros.
// `bytes` is the value's text up to its first zero byte.
std::string registryDwordText(std::string_view bytes);

#ifdef _WIN32
// The one tool Windows names in its registry (see findSysInfoTool).
inline constexpr std::array<const char*, 1> kSysInfoPrograms = {"MSINFO32.EXE"};
#else
// Looked for on PATH in this order; the first one found is started.
inline constexpr std::array<const char*, 3> kSysInfoPrograms = {"kinfocenter", "hardinfo", "gnome-system-monitor"};
#endif

// How StartSysInfo finds and starts a program of kSysInfoPrograms; tests put fakes here.
struct SysInfoSystem {
  std::function<std::optional<std::filesystem::path>(const std::string& program)> find;
  std::function<bool(const std::filesystem::path& program)> start;
};

// Starts the program with no arguments, detached from the diary (it outlives
// it and leaves no zombie). False when it could not be started.
bool startDetached(const std::filesystem::path& program);

// The system's own lookup and startDetached.
SysInfoSystem hostSysInfoSystem();

// The first program of kSysInfoPrograms that `system` finds is started; when
// none is found, or the one found does not start, kSysInfoUnavailable is shown.
void StartSysInfo(Messages& messages, const SysInfoSystem& system);

#ifdef _WIN32
enum class RegistryRoot { LocalMachine, CurrentUser };

// One registry value as text: a REG_SZ as stored, a REG_DWORD as
// registryDwordText, any other type as empty text. Nothing when the key or
// the value cannot be read.
std::optional<std::wstring> registryValue(RegistryRoot root, const std::wstring& key, const std::wstring& value);

// Where Windows keeps the tool's path, read through `read` (a value under
// HKEY_LOCAL_MACHINE): the MSINFO tool's own PATH value, and only when that
// is missing, MSINFO32.EXE in the folder named by the shared tools' location,
// if that file is there.
struct SysInfoRegistry {
  std::function<std::optional<std::wstring>(const std::wstring& key, const std::wstring& value)> read;
  std::function<bool(const std::filesystem::path& file)> isFile;
};
std::optional<std::filesystem::path> findSysInfoTool(const SysInfoRegistry& registry);
#else
// The executable file `program` in the first folder of a PATH-style list that
// holds one. Empty and relative entries are skipped: they would name the
// diary's own folder.
std::optional<std::filesystem::path> findOnPath(const std::string& program, std::string_view pathList);
#endif

}  // namespace nuvelo
