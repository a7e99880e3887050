#include "cli/import_command.h"

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>

#include "calendar/calendar_math.h"
#include "cli/csv.h"
#include "codepage/sjis.h"
#include "ledger/day_rules.h"
#include "ledger/ledger_file.h"
#include "platform/atomic_file.h"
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

struct AcceptedDay {
  std::size_t line = 0;
  int day = 0;
  std::u32string minutes;  // 3 characters, as the dialog leaves them
  std::u32string note;     // 16 characters
};

// year -> month -> days
using Plan = std::map<int, std::map<int, std::vector<AcceptedDay>>>;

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

}  // namespace

int runImport(std::string_view csvText, std::string_view csvName, const ImportOptions& options, std::ostream& out,
              std::ostream& err) {
  const fs::path& folder = options.folder;
  if (reportMissingFolder(folder, err)) return kExitFound;
  // One writer per folder, the diary included, which holds the lock while it
  // runs. A dry run takes it too: it reads what a writer may be changing.
  const FolderLock lock(folder, options.wait);
  if (lock.state() == FolderLock::State::Busy) {
    err << kProgram << ": この記帳フォルダは他のNuveloまたはnuvelo-ledgerで使用中です / the diary folder "
        << folder.string() << " is in use by Nuvelo or another nuvelo-ledger; --wait SECONDS waits for it\n";
    return kExitBusy;
  }
  if (!lock.held()) {
    err << kProgram << ": 記帳フォルダをロックできません / cannot lock the diary folder: " << lock.error().text()
        << '\n';
    return kExitFound;
  }
  if (!options.dryRun) {
    removeStaleTemporaryFiles(lock, folder);
    removeStaleTemporaryFiles(lock, ledgerFolder(folder));
  }
  const std::string name(csvName);
  std::size_t refused = 0;
  auto refuse = [&](std::size_t line, const std::string& why) {
    out << name << ": line " << line << ": " << why << '\n';
    ++refused;
  };

  const std::vector<CsvRecord> records = parseCsv(csvText);
  if (records.empty()) {
    err << kProgram << ": " << name << ": 見出し行がありません / no header line\n";
    return kExitFound;
  }
  const CsvRecord& header = records.front();
  if (!header.error.empty()) {
    err << kProgram << ": " << name << ": line " << header.line << ": " << header.error << '\n';
    return kExitFound;
  }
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
    if (slot == nullptr || slot->has_value()) {
      err << kProgram << ": " << name << ": line " << header.line << ": 見出しの列 " << shown(fromUtf8(h))
          << " が使えません / unexpected header column " << shown(fromUtf8(h))
          << " (expected date, weekday, minutes, repetitions, note)\n";
      return kExitFound;
    }
    *slot = c;
  }
  if (!dateCol || !minutesCol || !noteCol) {
    err << kProgram << ": " << name << ": line " << header.line
        << ": 見出しに date, minutes, note の列が要ります / the header needs the columns date, minutes and note\n";
    return kExitFound;
  }

  Plan plan;
  std::map<std::string, std::size_t> seen;  // date -> line
  for (std::size_t k = 1; k < records.size(); ++k) {
    const CsvRecord& rec = records[k];
    if (!rec.error.empty()) {
      refuse(rec.line, rec.error);
      continue;
    }
    if (rec.fields.size() != header.fields.size()) {
      refuse(rec.line, "expected " + str(header.fields.size()) + " fields, found " + str(rec.fields.size()) +
                           " — 欄の数が見出しと違います");
      continue;
    }
    if (!std::all_of(rec.fields.begin(), rec.fields.end(), validUtf8)) {
      refuse(rec.line, "not valid UTF-8 — UTF-8として正しくありません");
      continue;
    }
    const std::string& dateField = rec.fields[*dateCol];
    const auto date = parseDate(dateField);
    if (!date) {
      refuse(rec.line, "date " + shown(fromUtf8(dateField)) + " is not a day YYYY-MM-DD of " + str(kFirstDiaryYear) +
                           "-" + str(kLastDiaryYear) + " — 日付が正しくありません");
      continue;
    }
    const std::u32string minutes = fromUtf8(rec.fields[*minutesCol]);
    const std::u32string note = fromUtf8(rec.fields[*noteCol]);
    if (const auto warning = entryWarning(minutes, U"")) {
      refuse(rec.line, toUtf8(*warning));
      continue;
    }
    // The minutes box holds three characters; a longer number would be cut.
    if (minutes.size() > 3) {
      refuse(rec.line, "minutes " + shown(minutes) + " have more than 3 digits — 「分」は3桁までです");
      continue;
    }
    if (note.size() > 16) {
      refuse(rec.line, toUtf8(kNoteTooLong));
      continue;
    }
    if (sjis::decode(sjis::encode(note)) != note) {
      refuse(rec.line,
             "the note holds characters that Shift_JIS does not have — ひとことにShift_JISにない文字があります");
      continue;
    }
    if (const auto [it, fresh] = seen.emplace(dateField, rec.line); !fresh) {
      refuse(rec.line, "the date " + dateField + " is already on line " + str(it->second) + " — 同じ日付が" +
                           str(it->second) + "行目にあります");
      continue;
    }
    // Legacy files hold notes the dialog would refuse (saved special-day
    // labels with half-width letters); they are taken as they stand.
    if (const auto warning = entryWarning(U"", note))
      out << name << ": line " << rec.line << ": notice: " << toUtf8(*warning)
          << " — imported as it stands / そのまま取り込みます\n";
    AcceptedDay day{rec.line, date->d, acceptedMinutes(minutes), storedNote(note)};
    plan[date->y][date->m].push_back(std::move(day));
  }

  std::size_t written = 0, months = 0;
  for (const auto& [year, monthsOfYear] : plan) {
    const std::string yearText = toUtf8(zeroPadded(year, 4));
    const std::string fileName = yearText + kLedgerExtension;
    const fs::path path = ledgerFilePath(folder, yearText);
    const std::string display = ledgerDisplayName(fileName);
    auto refuseAll = [&](const std::vector<AcceptedDay>& days, const std::string& why) {
      for (const AcceptedDay& d : days) refuse(d.line, why);
    };
    std::string original;
    if (pathExists(path)) {
      const auto bytes = readWholeFile(path);
      if (!bytes) {
        for (const auto& [m, days] : monthsOfYear) refuseAll(days, display + " cannot be read — 読み込めません");
        continue;
      }
      original = *bytes;
    }
    const std::size_t bound = static_cast<std::size_t>(daysInYear(year));
    std::string bytes = original;
    std::size_t yearDays = 0, yearMonths = 0;
    for (const auto& [month, days] : monthsOfYear) {
      const std::size_t count = static_cast<std::size_t>(daysInMonth(year, month));
      if (!monthRewritesCleanly(bytes, month, bound, count)) {
        refuseAll(days, display + ": month " + twoDigits(month) +
                            " holds bytes that would change when rewritten; see nuvelo-ledger check — "
                            "書き直すと変わってしまうバイトがあります");
        continue;
      }
      const std::u32string mm = zeroPadded(month, 2);
      DayRecords recs(count);
      loadMonth(bytes, mm, bound, recs);
      for (DayRecord& r : recs) r.Month = mm;
      for (const AcceptedDay& d : days) {
        DayRecord& r = recs[static_cast<std::size_t>(d.day - 1)];
        r.Minutes = d.minutes;
        r.Note = d.note;
      }
      SaveResult saved = saveMonth(bytes, mm, bound, recs);
      if (bytes.size() % kRecordBytes != 0 && saved.bytes.size() != bytes.size()) {
        // Appending would write over the stray bytes of a short last record.
        refuseAll(days, display + ": the last " + str(bytes.size() % kRecordBytes) +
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
      bytes = std::move(saved.bytes);
      yearDays += days.size();
      ++yearMonths;
    }
    if (!options.dryRun && bytes != original) {
      std::error_code ec;
      fs::create_directories(ledgerFolder(folder), ec);
      if (!replaceFileAtomically(path, bytes)) {
        err << kProgram << ": 書き込めません / cannot write: " << path.string() << '\n';
        for (const auto& [m, days] : monthsOfYear) refuseAll(days, display + " cannot be written — 書き込めません");
        continue;
      }
    }
    written += yearDays;
    months += yearMonths;
  }

  out << name << ": "
      << (options.dryRun ? "取り込める日 / days that would be imported: " : "取り込んだ日 / days imported: ") << written
      << " (" << months << (months == 1 ? " month" : " months") << "), 拒否 / refused: " << refused << '\n';
  return refused == 0 ? kExitOk : kExitFound;
}

}  // namespace nuvelo::ledger_tool
