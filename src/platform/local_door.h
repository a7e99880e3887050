#pragma once
// The door a running program answers on, open to its own user only: a local
// stream socket in a folder only that user can enter (POSIX), or a named pipe
// only that user's processes may open (Windows). A later start knocks on it to
// ask the program behind it to come to the front. The door is served on a
// thread of its own and gives every caller one deadline, so a caller that says
// nothing holds up neither the program nor the next knock.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/file_error.h"

namespace nuvelo {

namespace platform {
// What serves a door, one kind for each system; its end closes the door.
class DoorServer {
 public:
  virtual ~DoorServer() = default;
  virtual bool open(const std::string& name, FileError* why) = 0;
};
}  // namespace platform

class LocalDoor {
 public:
  // Runs on the door's thread for each knock; true when the program came to
  // the front. It should return within a second or so: the knocker waits.
  using Answer = std::function<bool()>;
  // How long a caller has, from the moment it is let in, to say its knock.
  static constexpr std::chrono::milliseconds kKnockDeadline{1000};

  LocalDoor() = default;
  LocalDoor(const LocalDoor&) = delete;
  LocalDoor& operator=(const LocalDoor&) = delete;

  // Opens the door of `name` (letters, digits, '-' and '.'; no separators)
  // and serves it until close(). Fails while a door of that name is open
  // anywhere for this user; a door left by a program that was killed is
  // replaced. `why`, when given, says why it failed.
  bool open(const std::string& name, Answer answer, std::chrono::milliseconds knockDeadline = kKnockDeadline,
            FileError* why = nullptr);
  bool isOpen() const { return server_ != nullptr; }
  // Stops serving, waits for the door's thread and takes the door away.
  void close() { server_.reset(); }

 private:
  std::unique_ptr<platform::DoorServer> server_;
};

// Knocks on this user's door of `name` and waits at most `wait` for the answer
// that the program behind it came to the front. A door of another user is not
// spoken to.
bool knockAndWaitForFront(const std::string& name, std::chrono::milliseconds wait);

// Where this user's door of `name` opens: the socket's path (POSIX) or the
// pipe's name (Windows); empty when there is no place for it.
std::filesystem::path doorAddress(const std::string& name);

}  // namespace nuvelo
