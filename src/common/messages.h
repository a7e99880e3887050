#pragma once
// Every message box of the diary goes through this one interface, so the title
// rule lives in one place and tests can read what a user would see, in order.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/version.h"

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
  void logFailure(const std::u32string& failureText, const std::string& reason) override {
    failures.emplace_back(failureText, reason);
  }
  struct Question {
    std::u32string title;
    std::u32string text;
    std::vector<std::u32string> buttons;
    bool operator==(const Question&) const = default;
  };
  // Answers from `answers`, first in first out; with none left, the last button.
  std::size_t ask(const std::u32string& text, const std::vector<std::u32string>& buttons) override {
    questions.push_back({messageTitle(MessageKind::Information), text, buttons});
    if (answers.empty()) return buttons.empty() ? 0 : buttons.size() - 1;
    const std::size_t answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // The texts shown so far, in order.
  std::vector<std::u32string> texts() const {
    std::vector<std::u32string> out;
    for (const Entry& e : entries) out.push_back(e.text);
    return out;
  }
  std::vector<Entry> entries;
  std::vector<Question> questions;
  std::deque<std::size_t> answers;
  // (failure text, reason) of every failure, in order.
  std::vector<std::pair<std::u32string, std::string>> failures;
};

}  // namespace nuvelo
