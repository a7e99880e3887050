#pragma once
// Every message box of the diary goes through this one interface, so the title
// rule lives in one place and tests can read what a user would see, in order.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report/version.h"

namespace nuvelo {

enum class MessageKind { Critical, Warning, Information, None };

// All boxes are titled with the program and its version; the one box without
// an icon (system information unavailable) carries the bare program name.
std::u32string messageTitle(MessageKind kind);

inline constexpr char32_t kProgramTitle[] = U"Nuvelo";

class Messages {
 public:
  virtual ~Messages() = default;
  // Shows one box with a single OK button and returns when it has been closed.
  virtual void show(MessageKind kind, const std::u32string& text) = 0;
  // Asks a question: one box with the question icon, the program's title and
  // these buttons, left to right. Returns the index of the button chosen; a box
  // closed without a button counts as the last one, which must be the one that
  // changes nothing.
  virtual std::size_t ask(const std::u32string& text, const std::vector<std::u32string>& buttons) = 0;
  // Why a failure message is about to be shown: one line on standard error, so
  // a user who reports the message can also say what went wrong.
  virtual void logFailure(const std::u32string& failureText, const std::string& reason);
};

}  // namespace nuvelo
