// INI reader/writer: parse any bytes, read keys, set keys and check that a set
// changes only the line of its key (or adds it), and that the value reads back.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "ledger/ini_file.h"

namespace {

struct Line {
  std::string content, eol;
  bool operator==(const Line&) const = default;
};

// Independent splitter: CR LF, LF or CR end a line; the last line may have none.
std::vector<Line> split(std::string_view b) {
  std::vector<Line> out;
  std::size_t i = 0;
  while (i < b.size()) {
    std::size_t j = i;
    while (j < b.size() && b[j] != '\r' && b[j] != '\n') ++j;
    if (j == b.size()) {
      out.push_back({std::string(b.substr(i)), ""});
      break;
    }
    const std::size_t eol = (b[j] == '\r' && j + 1 < b.size() && b[j + 1] == '\n') ? 2 : 1;
    out.push_back({std::string(b.substr(i, j - i)), std::string(b.substr(j, eol))});
    i = j + eol;
  }
  return out;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The names the diary uses, in other cases, and a few others.
constexpr std::array<const char*, 4> kSections = {"PERN", "pern", "Other", "X"};
constexpr std::array<const char*, 7> kKeys = {"NAME", "BIRTH", "RIZUMU", "NOWYM", "nowym", "K", "Name2"};

// One set must leave every line but the key's own (or the one it follows) as it was.
void checkOneEdit(const std::vector<Line>& before, const std::vector<Line>& after, const std::string& section,
                  const std::string& written) {
  const Line keyLine{written, "\r\n"};
  const Line header{"[" + section + "]", "\r\n"};
  std::size_t p = 0;
  while (p < before.size() && p < after.size() && before[p] == after[p]) ++p;
  std::size_t s = 0;
  while (s < before.size() - p && s < after.size() - p && before[before.size() - 1 - s] == after[after.size() - 1 - s])
    ++s;
  const std::vector<Line> oldMid(before.begin() + p, before.end() - s);
  const std::vector<Line> newMid(after.begin() + p, after.end() - s);
  FUZZ_CHECK(oldMid.size() <= 1);
  if (oldMid.empty()) {
    // Nothing replaced: the key line was already exactly that, or lines were inserted.
    const bool same = newMid.empty();
    const bool inserted = newMid == std::vector<Line>{keyLine} || newMid == std::vector<Line>{header, keyLine};
    FUZZ_CHECK(same || inserted);
    return;
  }
  // Either the key's line was replaced, or a last line without an ending got one
  // before the insertion.
  if (newMid == std::vector<Line>{keyLine}) return;
  FUZZ_CHECK(oldMid[0].eol.empty());
  const Line terminated{oldMid[0].content, "\r\n"};
  FUZZ_CHECK(newMid == (std::vector<Line>{terminated, keyLine}) ||
             newMid == (std::vector<Line>{terminated, header, keyLine}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int edits = in.ConsumeIntegralInRange(0, 3);
  struct Edit {
    std::string section, key, value;
  };
  std::vector<Edit> plan;
  for (int e = 0; e < edits; ++e) {
    Edit ed;
    ed.section = kSections[in.ConsumeIntegralInRange<std::size_t>(0, kSections.size() - 1)];
    ed.key = kKeys[in.ConsumeIntegralInRange<std::size_t>(0, kKeys.size() - 1)];
    ed.value = in.ConsumeRandomLengthString(64);
    plan.push_back(std::move(ed));
  }
  const std::string original = in.ConsumeRemainingBytesAsString();

  nuvelo::ini::Document doc(original);
  FUZZ_CHECK(doc.bytes() == original);  // a document nobody changed keeps every byte

  // What every (section, key) reads as before any change.
  auto snapshot = [&] {
    std::vector<std::optional<std::string>> v;
    for (const char* sec : kSections)
      for (const char* key : kKeys) v.push_back(doc.value(sec, key));
    return v;
  };
  auto sameName = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    return true;
  };

  for (const Edit& ed : plan) {
    const auto beforeValues = snapshot();
    const std::vector<Line> before = split(doc.bytes());
    doc.set(ed.section, ed.key, ed.value);
    const std::string bytes = doc.bytes();
    const std::vector<Line> after = split(bytes);

    std::string clean;
    for (char c : ed.value)
      if (c != '\r' && c != '\n') clean += c;
    checkOneEdit(before, after, ed.section, ed.key + "=" + clean);

    // The key reads back as set (blanks around values are not kept) ...
    const auto got = doc.value(ed.section, ed.key);
    FUZZ_CHECK(got.has_value() && *got == trimmed(clean));
    // ... also from a fresh parse of the bytes ...
    nuvelo::ini::Document again(bytes);
    FUZZ_CHECK(again.bytes() == bytes);
    FUZZ_CHECK(again.value(ed.section, ed.key) == got);
    // ... and every other key of every section reads as before.
    const auto afterValues = snapshot();
    std::size_t n = 0;
    for (const char* sec : kSections)
      for (const char* key : kKeys) {
        const bool touched = sameName(sec, ed.section) && sameName(key, ed.key);
        if (!touched) FUZZ_CHECK(afterValues[n] == beforeValues[n]);
        ++n;
      }
  }
  return 0;
}
