#pragma once
// A small INI reader/writer over raw bytes. Lines it does not change keep their
// bytes, line endings included; lines it writes end in CR LF.
// Section and key names compare case-insensitively (ASCII letters); half-width
// spaces and tabs around names, "=" and values are trimmed. Lines starting with
// ';' are comments. With duplicates, the first section and first key count.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvelo::ini {

class Document {
 public:
  explicit Document(std::string_view bytes);

  // The value's bytes, or nothing when the section or key is missing.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  // Replaces the key's line, or adds the key (and the section) when missing.
  void set(std::string_view section, std::string_view key, std::string_view valueBytes);

  std::string bytes() const;

 private:
  struct Line {
    std::string content;  // without its line ending
    std::string eol;      // "\r\n", "\n", "\r" or "" for a last line without one
  };
  struct Found {
    std::optional<std::size_t> sectionLine;
    std::optional<std::size_t> keyLine;
    std::size_t insertAfter = 0;  // last non-blank line of the section
  };
  Found find(std::string_view section, std::string_view key) const;

  std::vector<Line> lines_;
};

}  // namespace nuvelo::ini
