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

#ifndef _WIN32
// Looked for on PATH in this order; the first one found is started.
inline constexpr std::array<const char*, 3> kSysInfoPrograms = {"kinfocenter", "hardinfo", "gnome-system-monitor"};

// How StartSysInfo finds and starts a program; tests put fakes here.
struct SysInfoSystem {
  std::function<std::optional<std::filesystem::path>(const std::string& program)> find;
  std::function<bool(const std::filesystem::path& program)> start;
};

// The executable file `program` in the first folder of a PATH-style list that
// holds one. Empty and relative entries are skipped: they would name the
// diary's own folder.
std::optional<std::filesystem::path> findOnPath(const std::string& program, std::string_view pathList);

// Starts the program with no arguments, detached from the diary (it outlives
// it and leaves no zombie). False when it could not be started.
bool startDetached(const std::filesystem::path& program);

// PATH of the environment and startDetached.
SysInfoSystem hostSysInfoSystem();

void StartSysInfo(Messages& messages, const SysInfoSystem& system);
#endif

}  // namespace nuvelo
