#pragma once
// A Messages that keeps every message in order and never blocks.

#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "report/messages.h"

namespace nuvelo {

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
