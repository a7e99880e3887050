#pragma once
// Every message box of the diary goes through this one interface, so the title
// rule lives in one place and tests can read what a user would see, in order.

#include <string>
#include <utility>
#include <vector>

namespace nuvelo {

enum class MessageKind { Critical, Warning, Information, None };

// All boxes are titled with the program and its version; the one box without
// an icon (system information unavailable) carries the bare program name.
std::u32string messageTitle(MessageKind kind);

inline constexpr char32_t kProgramTitle[] = U"Nuvelo";
inline constexpr char32_t kVersionText[] = U"3.1.0";

class Messages {
 public:
  virtual ~Messages() = default;
  // Shows one box with a single OK button and returns when it has been closed.
  virtual void show(MessageKind kind, const std::u32string& text) = 0;
};

// Keeps every message in order and never blocks; for tests and tools.
class RecordedMessages : public Messages {
 public:
  struct Entry {
    MessageKind kind;
    std::u32string title;
    std::u32string text;
    bool operator==(const Entry&) const = default;
  };
  void show(MessageKind kind, const std::u32string& text) override {
    entries.push_back({kind, messageTitle(kind), text});
  }
  // The texts shown so far, in order.
  std::vector<std::u32string> texts() const {
    std::vector<std::u32string> out;
    for (const Entry& e : entries) out.push_back(e.text);
    return out;
  }
  std::vector<Entry> entries;
};

}  // namespace nuvelo
