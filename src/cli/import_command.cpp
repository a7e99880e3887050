#include "cli/import_command.h"

#include <algorithm>
#include <fstream>
#include <istream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <utility>
#include <variant>

#include "calendar/calendar_math.h"
#include "cli/backup_support.h"
#include "cli/cli11_adapter.h"
#include "cli/csv.h"
#include "cli/help_texts.h"
#include "codepage/sjis.h"
#include "ledger/day_rules.h"
#include "ledger/ledger_file.h"
#include "platform/atomic_file.h"
#include "platform/file_error.h"
#include "platform/folder_lock.h"
#include "text/text.h"

namespace nuvelo::ledger_tool {

namespace {

struct ParsedDate {
  int y = 0, m = 0, d = 0;
};

std::optional<ParsedDate> parseDate(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  auto number = [&](std::size_t from, std::size_t len) -> std::optional<int> {
    int v = 0;
    for (std::size_t k = from; k < from + len; ++k) {
      if (s[k] < '0' || s[k] > '9') return std::nullopt;
      v = v * 10 + (s[k] - '0');
    }
    return v;
  };
  const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
  if (!y || !m || !d) return std::nullopt;
  if (*y < kFirstDiaryYear || *y > kLastDiaryYear || *m < 1 || *m > 12 || *d < 1 || *d > daysInMonth(*y, *m))
    return std::nullopt;
  return ParsedDate{*y, *m, *d};
}

bool validUtf8(const std::string& s) { return toUtf8(fromUtf8(s)) == s; }

// The note exactly as given, filled with full-width spaces to 16 characters:
// what export wrote comes back byte for byte.
std::u32string storedNote(std::u32string_view note) {
  std::u32string n(note);
  n.resize(16, kFullSpace);
  return n;
}

// Whether the records the diary reads for the month come back byte for byte
// when decoded and written again; bytes the code page does not hold would not.
bool monthRewritesCleanly(std::string_view file, int month, std::size_t bound, std::size_t days) {
  const std::string mm = twoDigits(month);
  const std::size_t whole = std::min(file.size() / kRecordBytes, bound);
  std::size_t found = 0;
  for (std::size_t r = 0; r < whole && found < days; ++r) {
    const std::string_view rec = file.substr(r * kRecordBytes, kRecordBytes);
    if (rec.substr(0, 2) != mm) continue;
    ++found;
    if (encodeRecord(decodeRecord(rec)) != rec) return false;
  }
  return true;
}

struct Columns {
  std::size_t count = 0;
  std::size_t date = 0, minutes = 0, note = 0;
};

// The columns the header names; the fault when it cannot be used.
std::optional<std::string> readHeader(const CsvRecord& header, Columns& columns) {
  const std::string at = "line " + str(header.line) + ": ";
  if (!header.error.empty()) return at + header.error;
  std::optional<std::size_t> dateCol, minutesCol, noteCol;
  for (std::size_t c = 0; c < header.fields.size(); ++c) {
    const std::string& h = header.fields[c];
    std::optional<std::size_t>* slot = nullptr;
    if (h == "date")
      slot = &dateCol;
    else if (h == "minutes")
      slot = &minutesCol;
    else if (h == "note")
      slot = &noteCol;
    else if (h == "weekday" || h == "repetitions")
      continue;
    if (slot == nullptr || slot->has_value())
      return at + "見出しの列 " + shown(fromUtf8(h)) + " が使えません / unexpected header column " +
             shown(fromUtf8(h)) + " (expected date, weekday, minutes, repetitions, note)";
    *slot = c;
  }
  if (!dateCol || !minutesCol || !noteCol)
    return at + "見出しに date, minutes, note の列が要ります / the header needs the columns date, minutes and note";
  columns = {header.fields.size(), *dateCol, *minutesCol, *noteCol};
  return std::nullopt;
}

struct LineDay {
  ParsedDate date;
  std::u32string minutes, note;
};

// The checks one line passes or fails on its own, in the order they run: the
// day, or the first failure's text.
std::variant<LineDay, std::string> checkLine(const CsvRecord& rec, const Columns& columns) {
  if (!rec.error.empty()) return rec.error;
  if (rec.fields.size() != columns.count)
    return "expected " + str(columns.count) + " fields, found " + str(rec.fields.size()) +
           " — 欄の数が見出しと違います";
  if (!std::all_of(rec.fields.begin(), rec.fields.end(), validUtf8))
    return std::string("not valid UTF-8 — UTF-8として正しくありません");
  const std::string& dateField = rec.fields[columns.date];
  const auto date = parseDate(dateField);
  if (!date)
    return "date " + shown(fromUtf8(dateField)) + " is not a day YYYY-MM-DD of " + str(kFirstDiaryYear) + "-" +
           str(kLastDiaryYear) + " — 日付が正しくありません";
  LineDay day{*date, fromUtf8(rec.fields[columns.minutes]), fromUtf8(rec.fields[columns.note])};
  if (const auto warning = entryWarning(day.minutes, U"")) return toUtf8(*warning);
  // The minutes box holds three characters; a longer number would be cut.
  if (day.minutes.size() > 3) return "minutes " + shown(day.minutes) + " have more than 3 digits — 「分」は3桁までです";
  if (day.note.size() > 16) return toUtf8(kNoteTooLong);
  if (sjis::decode(sjis::encode(day.note)) != day.note)
    return std::string(
        "the note holds characters that Shift_JIS does not have — ひとことにShift_JISにない文字があります");
  return day;
}

// One year's months merged into the bytes of its file; the days of a month
// the file cannot take are refused, and the month is left as it was.
struct YearMerge {
  std::string bytes;
  std::size_t days = 0, months = 0;
};

YearMerge mergeYear(std::string bytes, int year, const std::map<int, std::vector<PlannedDay>>& monthsOfYear,
                    const std::string& display, std::vector<LineMessage>& refusals) {
  auto refuseAll = [&](const std::vector<PlannedDay>& days, const std::string& why) {
    for (const PlannedDay& d : days) refusals.push_back({d.line, why});
  };
  YearMerge merged{std::move(bytes)};
  const std::size_t bound = static_cast<std::size_t>(daysInYear(year));
  for (const auto& [month, days] : monthsOfYear) {
    const std::size_t count = static_cast<std::size_t>(daysInMonth(year, month));
    if (!monthRewritesCleanly(merged.bytes, month, bound, count)) {
      refuseAll(days, display + ": month " + twoDigits(month) +
                          " holds bytes that would change when rewritten; see nuvelo-ledger check — "
                          "書き直すと変わってしまうバイトがあります");
      continue;
    }
    const std::u32string mm = zeroPadded(month, 2);
    DayRecords recs(count);
    loadMonth(merged.bytes, mm, bound, recs);
    for (DayRecord& r : recs) r.Month = mm;
    for (const PlannedDay& d : days) {
      DayRecord& r = recs[static_cast<std::size_t>(d.day - 1)];
      r.Minutes = d.minutes;
      r.Note = d.note;
    }
    SaveResult saved = saveMonth(merged.bytes, mm, bound, recs);
    if (merged.bytes.size() % kRecordBytes != 0 && saved.bytes.size() != merged.bytes.size()) {
      // Appending would write over the stray bytes of a short last record.
      refuseAll(days, display + ": the last " + str(merged.bytes.size() % kRecordBytes) +
                          " bytes are a piece of a record; month " + twoDigits(month) +
                          " would be written over them; see nuvelo-ledger check — "
                          "最後のレコードが37バイトに足りません");
      continue;
    }
    if (!saved.complete) {
      refuseAll(days, display + " already holds as many records as the year has days; month " + twoDigits(month) +
                          " has no room — 年の日数分のレコードがあり、この月を書く場所がありません");
      continue;
    }
    merged.bytes = std::move(saved.bytes);
    merged.days += days.size();
    ++merged.months;
  }
  return merged;
}

// Every day of the year refused for one reason.
void refuseYear(const std::map<int, std::vector<PlannedDay>>& monthsOfYear, const std::string& why,
                std::vector<LineMessage>& refusals) {
  for (const auto& [month, days] : monthsOfYear)
    for (const PlannedDay& d : days) refusals.push_back({d.line, why});
}

// Refusals and notices in the order of their lines; a line has at most one of them.
void printLineMessages(std::ostream& out, const std::string& name, const ImportReading& reading) {
  auto refusal = reading.refusals.begin();
  auto notice = reading.notices.begin();
  while (refusal != reading.refusals.end() || notice != reading.notices.end()) {
    if (notice == reading.notices.end() || (refusal != reading.refusals.end() && refusal->line < notice->line)) {
      out << name << ": line " << refusal->line << ": " << refusal->text << '\n';
      ++refusal;
    } else {
      out << name << ": line " << notice->line << ": notice: " << notice->text << '\n';
      ++notice;
    }
  }
}

}  // namespace

ImportReading readImportPlan(std::string_view csvText) {
  ImportReading reading;
  const std::vector<CsvRecord> records = parseCsv(csvText);
  if (records.empty()) {
    reading.fault = "見出し行がありません / no header line";
    return reading;
  }
  Columns columns;
  reading.fault = readHeader(records.front(), columns);
  if (reading.fault) return reading;
  std::map<std::string, std::size_t> seen;  // date -> line
  for (std::size_t k = 1; k < records.size(); ++k) {
    const CsvRecord& rec = records[k];
    auto checked = checkLine(rec, columns);
    if (auto* why = std::get_if<std::string>(&checked)) {
      reading.refusals.push_back({rec.line, std::move(*why)});
      continue;
    }
    const LineDay& day = std::get<LineDay>(checked);
    const std::string& dateField = rec.fields[columns.date];
    if (const auto [it, fresh] = seen.emplace(dateField, rec.line); !fresh) {
      reading.refusals.push_back({rec.line, "the date " + dateField + " is already on line " + str(it->second) +
                                                " — 同じ日付が" + str(it->second) + "行目にあります"});
      continue;
    }
    // Legacy files hold notes the dialog would refuse (saved special-day
    // labels with half-width letters); they are taken as they stand.
    if (const auto warning = entryWarning(U"", day.note))
      reading.notices.push_back({rec.line, toUtf8(*warning) + " — imported as it stands / そのまま取り込みます"});
    reading.plan[day.date.y][day.date.m].push_back(
        {rec.line, day.date.d, acceptedMinutes(day.minutes), storedNote(day.note)});
  }
  return reading;
}

WriteOutcome writePlan(const FolderLock& lock, const fs::path& folder, const ImportPlan& plan, bool dryRun,
                       const std::function<void()>& beforeFirstWrite) {
  if (!lock.held()) throw std::logic_error("import writes only under the folder lock");
  WriteOutcome outcome;
  bool written = false;
  // Each year file is flushed on its own; the ledger folder once, after all of them.
  ReplacementRun replacements;
  for (const auto& [year, monthsOfYear] : plan) {
    const std::string yearText = toUtf8(zeroPadded(year, 4));
    const fs::path path = ledgerFilePath(folder, yearText);
    const std::string display = ledgerDisplayName(yearText + kLedgerExtension);
    std::string original;
    if (pathExists(path)) {
      FileError why;
      const auto bytes = readYearFile(path, &why);
      if (!bytes) {
        refuseYear(
            monthsOfYear,
            why.code == FileErrc::tooLarge
                ? display +
                      " is larger than a year file can be; see nuvelo-ledger check — 年のファイルとして大きすぎます"
                : display + " cannot be read — 読み込めません",
            outcome.refusals);
        continue;
      }
      original = *bytes;
    }
    const YearMerge merged = mergeYear(original, year, monthsOfYear, display, outcome.refusals);
    if (!dryRun && merged.bytes != original) {
      std::error_code ec;
      fs::create_directories(ledgerFolder(folder), ec);
      if (!std::exchange(written, true) && beforeFirstWrite) beforeFirstWrite();
      if (!replacements.replace(path, merged.bytes)) {
        outcome.failures.push_back("書き込めません / cannot write: " + pathText(path));
        refuseYear(monthsOfYear, display + " cannot be written — 書き込めません", outcome.refusals);
        continue;
      }
    }
    outcome.days += merged.days;
    outcome.months += merged.months;
  }
  replacements.flush();
  return outcome;
}

int runImport(std::string_view csvText, std::string_view csvName, const ImportOptions& options, std::ostream& out,
              std::ostream& err) {
  const fs::path& folder = options.folder;
  if (reportMissingFolder(folder, err)) return kExitFound;
  // One writer per folder, the diary included, which holds the lock while it
  // runs. A dry run takes it too: it reads what a writer may be changing.
  const FolderLock lock(folder, options.wait);
  if (lock.state() == FolderLock::State::Busy) {
    err << kProgram << ": この記帳フォルダは他のNuveloまたはnuvelo-ledgerで使用中です / the diary folder "
        << pathText(folder) << " is in use by Nuvelo or another nuvelo-ledger; --wait SECONDS waits for it\n";
    return kExitBusy;
  }
  if (!lock.held()) {
    err << kProgram << ": 記帳フォルダをロックできません / cannot lock the diary folder: " << lock.error().text()
        << '\n';
    return kExitFound;
  }
  if (!options.dryRun) removeStaleSaves(lock, folder);
  const std::string name(csvName);
  const ImportReading reading = readImportPlan(csvText);
  if (reading.fault) {
    err << kProgram << ": " << name << ": " << *reading.fault << '\n';
    return kExitFound;
  }
  printLineMessages(out, name, reading);
  // The day's generation, as before the diary's first save of a day.
  BackupKeeper backups;
  if (!options.dryRun) backups.switchOn(&lock);
  const WriteOutcome written = writePlan(lock, folder, reading.plan, options.dryRun,
                                         [&] { reportBackupAttempt(backups.beforeWrite(folder), err); });
  for (const std::string& failure : written.failures) err << kProgram << ": " << failure << '\n';
  for (const LineMessage& r : written.refusals) out << name << ": line " << r.line << ": " << r.text << '\n';
  const std::size_t refused = reading.refusals.size() + written.refusals.size();
  out << name << ": "
      << (options.dryRun ? "取り込める日 / days that would be imported: " : "取り込んだ日 / days imported: ")
      << written.days << " (" << written.months << (written.months == 1 ? " month" : " months")
      << "), 拒否 / refused: " << refused << '\n';
  return refused == 0 ? kExitOk : kExitFound;
}

namespace {

std::optional<std::string> readAll(std::istream& in) {
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return text;
}

// Whole or decimal seconds, up to three places: "0", "10", "2.5".
std::chrono::milliseconds secondsArgument(const std::string& option, const std::string& v) {
  const std::size_t dot = v.find('.');
  const std::string whole = v.substr(0, dot), fraction = dot == std::string::npos ? "" : v.substr(dot + 1);
  auto digits = [](const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const bool shape = !whole.empty() && whole.size() <= 6 && digits(whole) &&
                     (dot == std::string::npos || (!fraction.empty() && fraction.size() <= 3 && digits(fraction)));
  if (!shape)
    throw UsageError{option + " には秒数が要ります / " + option + " needs a number of seconds, not \"" + v + "\""};
  const std::string millis = (fraction + "000").substr(0, 3);
  return std::chrono::milliseconds(std::stoll(whole) * 1000 + std::stoll(millis));
}

int importCommand(CommandLine& line, const Streams& streams) {
  ImportOptions options;
  line.flag("--dry-run", options.dryRun);
  line.valued("--wait", [&](const std::string& v) { options.wait = secondsArgument("--wait", v); });
  const auto& positional = line.parse();
  if (positional.empty()) throw UsageError{"CSV ファイルがありません / no CSV file given"};
  options.folder = folderArgument(positional, 1);
  const std::string& csvArgument = positional[0];
  if (csvArgument == "-") {
    const auto text = readAll(streams.in);
    if (!text) {
      streams.err << kProgram << ": 標準入力を読み込めません / cannot read standard input\n";
      return kExitFound;
    }
    return runImport(*text, csvArgument, options, streams.out, streams.err);
  }
  const fs::path csvPath = pathOfArgument(csvArgument);
  if (!pathExists(csvPath)) {
    streams.err << kProgram << ": ファイルがありません / no such file: " << pathText(csvPath) << '\n';
    return kExitFound;
  }
  // Read as a stream, so that a pipe such as <(...) works as well as a file.
  std::optional<std::string> text;
  if (!isDirectory(csvPath)) {
    std::ifstream file(csvPath, std::ios::binary);
    if (file) text = readAll(file);
  }
  if (!text) {
    streams.err << kProgram << ": 読み込めません / cannot read: " << pathText(csvPath) << '\n';
    return kExitFound;
  }
  return runImport(*text, csvPath.filename().string(), options, streams.out, streams.err);
}

}  // namespace

Subcommand importSubcommand() { return {"import", kImportHelp, importCommand}; }

}  // namespace nuvelo::ledger_tool
