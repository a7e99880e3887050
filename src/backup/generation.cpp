/*
 * Names, writes, reads and lists backup generations, each a zip archive of the diary's files.
 * takeSnapshot gathers the files into memory, writeGeneration packs them under a free name, and
 * readGeneration turns such an archive back into a snapshot. The file name alone carries time,
 * kind and sequence, so generationFileName and parseGenerationFileName must change together;
 * listing, ordering and clearing up all rest on the parser. Most failures of reading and writing
 * are thrown as Failure, while listBackups records them per generation.
 */
#include "backup/generation.h"

#include <algorithm>

#include "calendar/calendar_math.h"
#include "ledger/ledger_file.h"
#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "report/failure.h"
#include "text/text.h"

namespace nuvelo {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "Nuvelo-";
constexpr std::string_view kZip = ".zip";

struct KindWord {
  GenerationKind kind;
  std::string_view word;  // UTF-8
};
// Automatic has no word: its names carry none, and the parser keeps that kind as the default when
// no word matches.
constexpr KindWord kKindWords[] = {
    {GenerationKind::Manual, "手動"},
    {GenerationKind::BeforeRestore, "復元前"},
    {GenerationKind::BeforeMerge, "統合前"},
};

std::string digits(int n, int width) { return toUtf8(zeroPadded(n, width)); }

// The number the text spells when it is exactly `width` digits.
std::optional<int> number(std::string_view text, std::size_t width) {
  if (text.size() != width) return std::nullopt;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// "2", "3" ...: a sequence, never "1" or "02", which no writer makes.
std::optional<int> sequenceOf(std::string_view text) {
  // Four digits at most also keep the number well within an int.
  if (text.empty() || text.size() > 4 || text[0] == '0') return std::nullopt;
  const std::optional<int> n = number(text, text.size());
  return n && *n >= 2 ? n : std::nullopt;
}

bool isRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

fs::path backupFolder(const fs::path& dataFolder) { return dataFolder / pathOfUtf8("バックアップ"); }

std::optional<fs::path> secondBackupFolder(const fs::path& dataFolder) {
  const std::u32string kept = trim(readSettings(dataFolder).options.backupFolder);
  if (kept.empty()) return std::nullopt;
  // Joining with an absolute path yields that path itself, so one expression serves both relative
  // and absolute settings.
  return dataFolder / pathOfUtf8(toUtf8(kept));
}

std::vector<fs::path> backupTargets(const fs::path& dataFolder) {
  std::vector<fs::path> targets{backupFolder(dataFolder)};
  if (const auto second = secondBackupFolder(dataFolder)) {
    std::error_code ec;
    // Two spellings of one folder count as one target, which would otherwise get each generation
    // twice. When the comparison fails, as when neither folder exists yet, the answer is false and
    // the second is kept.
    if (!fs::equivalent(*second, targets.front(), ec)) targets.push_back(*second);
  }
  return targets;
}

std::string utf8Of(const fs::path& path) {
  const std::u8string u8 = path.u8string();
  return std::string(u8.begin(), u8.end());
}

fs::path pathOfUtf8(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string generationFileName(const GenerationName& name) {
  const Date d = name.time.date;
  std::string out = std::string(kPrefix) + digits(d.year(), 4) + "-" + digits(d.month(), 2) + "-" + digits(d.day(), 2) +
                    "-" + digits(name.time.hour, 2) + digits(name.time.minute, 2);
  for (const KindWord& k : kKindWords)
    if (k.kind == name.kind) out += "-" + std::string(k.word);
  if (name.sequence > 1) out += "-" + std::to_string(name.sequence);
  return out + std::string(kZip);
}

std::optional<GenerationName> parseGenerationFileName(std::string_view s) {
  // Nuvelo-YYYY-MM-DD-HHMM, then -kind and -sequence when there are.
  constexpr std::size_t kStamp = 7 + 15;
  // The size test makes the fixed cuts below valid and keeps prefix and extension from
  // overlapping.
  if (s.size() < kStamp + kZip.size() || s.substr(0, kPrefix.size()) != kPrefix ||
      s.substr(s.size() - kZip.size()) != kZip)
    return std::nullopt;
  // In "2026-12-20-0815" the hyphens are at 4, 7 and 10, the hour starts at 11 and the minute at
  // 13.
  const std::string_view stamp = s.substr(kPrefix.size(), 15);
  if (stamp[4] != '-' || stamp[7] != '-' || stamp[10] != '-') return std::nullopt;
  const auto y = number(stamp.substr(0, 4), 4), m = number(stamp.substr(5, 2), 2), d = number(stamp.substr(8, 2), 2);
  const auto h = number(stamp.substr(11, 2), 2), min = number(stamp.substr(13, 2), 2);
  if (!y || !m || !d || !h || !min || *h > 23 || *min > 59) return std::nullopt;
  const std::optional<Date> date = Date::fromYmd(*y, *m, *d);
  if (!date) return std::nullopt;
  GenerationName name{{*date, *h, *min, 0}};
  std::string_view rest = s.substr(kStamp, s.size() - kStamp - kZip.size());
  const auto take = [&rest](std::string_view word) {
    if (rest.size() <= word.size() || rest[0] != '-' || rest.substr(1, word.size()) != word) return false;
    // The word must end the text or be followed by a hyphen, so a longer word that merely begins
    // the same way is not taken. From "-手動-2" this removes "-手動" and leaves "-2" for the sequence.
    if (rest.size() != word.size() + 1 && rest[word.size() + 1] != '-') return false;
    rest.remove_prefix(word.size() + 1);
    return true;
  };
  for (const KindWord& k : kKindWords)
    if (take(k.word)) {
      name.kind = k.kind;
      break;
    }
  // Anything left over must be a valid sequence. Otherwise the whole name is refused, which keeps
  // foreign files with a similar name out of the lists.
  if (!rest.empty()) {
    const std::optional<int> seq = rest[0] == '-' ? sequenceOf(rest.substr(1)) : std::nullopt;
    if (!seq) return std::nullopt;
    name.sequence = *seq;
  }
  return name;
}

bool madeBefore(const GenerationName& a, const GenerationName& b) {
  if (a.time != b.time) return a.time < b.time;
  if (a.sequence != b.sequence) return a.sequence < b.sequence;
  // The kind only settles ties, so that two different names never compare as equal in the sort.
  return a.kind < b.kind;
}

std::vector<GenerationFile> listGenerations(const fs::path& folder) {
  std::vector<GenerationFile> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const auto name = parseGenerationFileName(utf8Of(it->path().filename()));
    if (name && isRegularFile(it->path())) out.push_back({it->path(), *name});
  }
  std::sort(out.begin(), out.end(),
            [](const GenerationFile& a, const GenerationFile& b) { return madeBefore(a.name, b.name); });
  return out;
}

std::optional<int> yearOfEntry(std::string_view name) {
  const std::string folder = std::string(kLedgerFolder) + "/";
  const std::string_view ext = kLedgerExtension;
  // The exact length leaves room for just four characters between folder and extension:
  // "REDOZAV/1998.pelrin" is 8 + 4 + 7 characters.
  if (name.size() != folder.size() + 4 + ext.size() || name.substr(0, folder.size()) != folder ||
      name.substr(name.size() - ext.size()) != ext)
    return std::nullopt;
  return number(name.substr(folder.size(), 4), 4);
}

Snapshot takeSnapshot(const fs::path& dataFolder) {
  Snapshot out;
  const auto add = [&out](const fs::path& path, std::string name) {
    FileError why;
    const auto bytes = readWholeFile(path, &why);
    // One unreadable file gives up the whole snapshot, so a generation is never written with that
    // file silently left out.
    if (!bytes) throw Failure(why.text());
    out.push_back({std::move(name), *bytes});
  };
  if (isRegularFile(settingsPath(dataFolder))) add(settingsPath(dataFolder), kSettingsEntry);
  std::vector<fs::path> years;
  const fs::path ledgers = ledgerFolder(dataFolder);
  std::error_code ec;
  for (fs::directory_iterator it(ledgers, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == kLedgerExtension && isRegularFile(it->path())) years.push_back(it->path());
  // A missing ledger folder is normal before the first save. Any other error, even halfway through
  // the walk, would mean an incomplete list of years and is thrown.
  if (ec && ec != std::errc::no_such_file_or_directory) throw Failure(utf8Of(ledgers) + ": " + ec.message());
  // Sorting gives the entries an order that does not depend on the directory's.
  std::sort(years.begin(), years.end());
  for (const fs::path& p : years) add(p, std::string(kLedgerFolder) + "/" + utf8Of(p.filename()));
  return out;
}

GenerationFile writeGeneration(const fs::path& folder, const Snapshot& snapshot, GenerationKind kind,
                               const LocalTime& time) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw Failure(utf8Of(folder) + ": " + ec.message());
  // The seconds are zero because the file name cannot hold them; the name returned then equals the
  // one parsed back from the file. The archive's stamp below keeps them.
  GenerationName name{{time.date, time.hour, time.minute, 0}, kind};
  fs::path path;
  for (;; ++name.sequence) {
    path = folder / pathOfUtf8(generationFileName(name));
    // The link itself is looked at, not its target, so a dangling link also counts as a taken
    // name. A second manual generation at 08:15 finds the first one and becomes "-手動-2".
    if (!fs::exists(fs::symlink_status(path, ec))) break;
  }
  const Date d = time.date;
  const zip::Stamp stamp{d.year(), d.month(), d.day(), time.hour, time.minute, time.second};
  FileError why;
  if (!replaceFileAtomically(path, zip::write(snapshot, stamp), &why)) throw Failure(why.text());
  return {path, name};
}

Snapshot readGeneration(const fs::path& path) {
  FileError why;
  const auto bytes = readWholeFile(path, &why);
  if (!bytes) throw Failure(why.text());
  std::string fault;
  auto entries = zip::read(*bytes, &fault);
  if (!entries) throw Failure(utf8Of(path) + ": " + fault);
  // The move is needed because the entries sit inside an optional; returning them plainly would
  // copy every file's bytes.
  return std::move(*entries);
}

GenerationSummary summarize(const Snapshot& snapshot) {
  GenerationSummary sum;
  for (const zip::Entry& e : snapshot) {
    const std::optional<int> year = yearOfEntry(e.name);
    if (!year) continue;
    // The year's number of days is the limit handed to loadMonth for records: 365, or 366 in a
    // leap year.
    const auto bound = static_cast<std::size_t>(daysInYear(*year));
    for (int m = 1; m <= 12; ++m) {
      DayRecords records(static_cast<std::size_t>(daysInMonth(*year, m)));
      loadMonth(e.bytes, zeroPadded(m, 2), bound, records);
      for (const DayRecord& r : records) {
        // A day counts when either field has text, so one with a note but no minutes still adds to
        // the days.
        if (isBlankText(r.Minutes.str()) && isBlankText(r.Note.str())) continue;
        ++sum.days;
        sum.minutes += integerValueOf(r.Minutes.str());
      }
    }
  }
  return sum;
}

std::vector<ListedGeneration> listBackups(const fs::path& dataFolder) {
  std::vector<ListedGeneration> out;
  for (const fs::path& folder : backupTargets(dataFolder)) {
    for (const GenerationFile& g : listGenerations(folder)) {
      ListedGeneration listed{g, folder, std::nullopt, {}};
      // Caught for each generation, so one damaged archive does not hide the others.
      try {
        listed.summary = summarize(readGeneration(g.path));
      } catch (const std::exception& e) {
        listed.fault = e.what();  // listed all the same, so that the user sees it is there
      }
      out.push_back(std::move(listed));
    }
  }
  // The arguments are swapped to put the newest first. Being stable, the sort keeps equal names in
  // target order, with the data folder's own backup before its twin in the second folder.
  std::stable_sort(out.begin(), out.end(), [](const ListedGeneration& a, const ListedGeneration& b) {
    return madeBefore(b.file.name, a.file.name);
  });
  return out;
}

std::size_t removeStaleGenerationWrites(const FolderLock& lock, const std::filesystem::path& dataFolder) {
  // Only the backup folder inside the data folder is cleared, not the second one, and the
  // predicate accepts only names that parse as a generation's.
  return removeStaleTemporaryFiles(lock, backupFolder(dataFolder),
                                   [](std::string_view name) { return parseGenerationFileName(name).has_value(); });
}

}  // namespace nuvelo
