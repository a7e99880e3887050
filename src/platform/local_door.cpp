#include <cstdint>
#include <utility>

#include "platform/local_door_wire.h"

namespace nuvelo {

bool LocalDoor::open(const std::string& name, Answer answer, std::chrono::milliseconds knockDeadline, FileError* why) {
  close();
  if (!platform::door::usableName(name)) return fail(why, "open", name, FileErrc::nameNotUsable);
  std::unique_ptr<platform::DoorServer> server = platform::door::makeDoorServer(std::move(answer), knockDeadline);
  if (!server->open(name, why)) return false;
  server_ = std::move(server);
  return true;
}

}  // namespace nuvelo

namespace nuvelo::platform::door {

Heard hear(std::string_view words) {
  if (words == kRaise) return Heard::Knock;
  return kRaise.starts_with(words) ? Heard::Nothing : Heard::Wrong;
}

bool usableName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && c != '-' && c != '.') return false;
  }
  return true;
}

std::string shortName(std::string_view name) {
  // FNV-1a: the name is already a digest of a folder; this only has to keep
  // names apart, not stand up to anyone.
  std::uint64_t h = 14695981039346656037ULL;
  for (const char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  constexpr char kHex[] = "0123456789abcdef";
  std::string out = "d";
  for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(h >> shift) & 0xF];
  return out;
}

bool answerOf(const LocalDoor::Answer& answer) noexcept {
  try {
    return answer && answer();
  } catch (...) {
    return false;
  }
}

long long millisUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? left : 0;
}

}  // namespace nuvelo::platform::door
