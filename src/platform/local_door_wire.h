#pragma once
// What the doors of both systems share: the words of a knock and of its
// answer, the names a door may have, and the bookkeeping of the callers let
// in. Not for use outside src/platform.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/local_door.h"

namespace nuvelo::platform::door {

using platform::DoorServer;
using Clock = std::chrono::steady_clock;

inline constexpr std::string_view kRaise = "raise\n";
inline constexpr std::string_view kRaised = "raised\n";
// Callers let in and not yet answered; one more sends the longest waiting away.
// Below 64, the most handles one Win32 wait takes, with room for the door's own.
inline constexpr std::size_t kMaxWaiting = 48;

enum class Heard { Nothing, Knock, Wrong };
// What a caller's words so far come to.
Heard hear(std::string_view words);

// Letters, digits, '-' and '.', not empty and not "." or "..".
bool usableName(std::string_view name);
// "d" and 16 hex digits standing for `name`, for a place whose limit the name
// does not fit.
std::string shortName(std::string_view name);

// This system's server of a door, not yet open: its open() serves the door
// of a usable name on a thread of its own, until the server ends.
std::unique_ptr<DoorServer> makeDoorServer(LocalDoor::Answer answer, std::chrono::milliseconds knockDeadline);

// The door's answer, never throwing into the door's thread.
bool answerOf(const LocalDoor::Answer& answer) noexcept;

// Milliseconds from now until `deadline`, at least 0.
long long millisUntil(Clock::time_point deadline);

}  // namespace nuvelo::platform::door
