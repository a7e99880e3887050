#include "ledger/ini_file.h"

namespace nuvelo::ini {
namespace {

std::string_view trimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// "[name]" -> name; nothing for other lines.
std::optional<std::string_view> sectionName(std::string_view line) {
  line = trimSpaces(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  const auto close = line.find(']');
  return trimSpaces(close == std::string_view::npos ? line : line.substr(0, close));
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};
std::optional<KeyLine> keyLine(std::string_view line) {
  const std::string_view t = trimSpaces(line);
  if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
  const auto eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyLine{trimSpaces(t.substr(0, eq)), trimSpaces(t.substr(eq + 1))};
}

}  // namespace

Document::Document(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto end = bytes.find_first_of("\r\n", i);
    if (end == std::string_view::npos) {
      lines_.push_back({std::string(bytes.substr(i)), ""});
      break;
    }
    std::size_t eolLen = (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1;
    lines_.push_back({std::string(bytes.substr(i, end - i)), std::string(bytes.substr(end, eolLen))});
    i = end + eolLen;
  }
}

Document::Found Document::find(std::string_view section, std::string_view key) const {
  Found f;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = sectionName(lines_[i].content);
    if (!f.sectionLine) {
      if (name && sameName(*name, section)) {
        f.sectionLine = i;
        f.insertAfter = i;
      }
      continue;
    }
    if (name) break;  // the next section starts
    if (!trimSpaces(lines_[i].content).empty()) f.insertAfter = i;
    if (const auto kl = keyLine(lines_[i].content); kl && sameName(kl->key, key)) {
      f.keyLine = i;
      break;
    }
  }
  return f;
}

std::optional<std::string> Document::value(std::string_view section, std::string_view key) const {
  const Found f = find(section, key);
  if (!f.keyLine) return std::nullopt;
  return std::string(keyLine(lines_[*f.keyLine].content)->value);
}

void Document::set(std::string_view section, std::string_view key, std::string_view valueBytes) {
  // A line break inside a value would start new lines of its own.
  std::string content = std::string(key) + "=";
  for (char c : valueBytes)
    if (c != '\r' && c != '\n') content += c;
  const Found f = find(section, key);
  if (f.keyLine) {
    lines_[*f.keyLine] = {std::move(content), "\r\n"};
    return;
  }
  auto terminate = [this](std::size_t i) {
    if (lines_[i].eol.empty()) lines_[i].eol = "\r\n";
  };
  if (f.sectionLine) {
    terminate(f.insertAfter);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(f.insertAfter) + 1, {std::move(content), "\r\n"});
    return;
  }
  if (!lines_.empty()) terminate(lines_.size() - 1);
  lines_.push_back({"[" + std::string(section) + "]", "\r\n"});
  lines_.push_back({std::move(content), "\r\n"});
}

std::string Document::bytes() const {
  std::string out;
  for (const Line& l : lines_) out += l.content + l.eol;
  return out;
}

}  // namespace nuvelo::ini
