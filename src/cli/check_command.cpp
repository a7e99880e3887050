/*
 * Goes through a diary folder and gathers as findings what the diary would misread, changing no
 * file. checkFolder leads: it checks the settings, then reports conflict copies without a year,
 * then loads each ledger file through yearFileToCheck and hands its bytes to checkLedgerBytes, and
 * ends with the copies whose extension is not the ledger's. The checks of single values and of
 * ledger bytes take data instead of paths, so they can be called without a folder. runCheck prints
 * the findings in that order and returns kExitFound when there is at least one.
 */
#include "cli/check_command.h"

#include <algorithm>
#include <array>
#include <ostream>

#include "backup/conflict_copies.h"
#include "calendar/calendar_math.h"
#include "calendar/year_month.h"
#include "cli/cli11_adapter.h"
#include "cli/help_texts.h"
#include "codepage/sjis.h"
#include "ledger/day_rules.h"
#include "ledger/ledger_file.h"
#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "progress/goal.h"
#include "text/text.h"

namespace nuvelo::ledger_tool {

namespace {

// Joins message pieces in one buffer.
template <typename... Parts>
std::string cat(const Parts&... parts) {
  // Each part must convert to a string_view, so numbers go through str() before they are passed
  // in.
  std::string out;
  (out.append(std::string_view(parts)), ...);
  return out;
}

std::string hexByte(unsigned char b) {
  static constexpr char hex[] = "0123456789ABCDEF";
  return std::string("0x") + hex[b >> 4] + hex[b & 0xF];
}

// 1-12 for the month bytes "01".."12", otherwise 0.
int monthOfBytes(std::string_view two) {
  if (two.size() != 2 || two[0] < '0' || two[0] > '1' || two[1] < '0' || two[1] > '9') return 0;
  const int m = (two[0] - '0') * 10 + (two[1] - '0');
  // The digit test above still lets "00" and "13" to "19" through; they become 0 here.
  return (m >= 1 && m <= 12) ? m : 0;
}

// Position (0-based) of the first byte the code page does not decode, if any.
std::optional<std::size_t> firstInvalidSjis(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Two bytes are looked at because a character takes one or two. With "A" followed by a
    // two-byte character, the first window holds "A" and half of the next one; only "A" is judged,
    // and the position moves by one, so the next window starts on the whole character.
    const std::u32string head = sjis::decode(bytes.substr(i, 2));
    if (head.empty()) break;
    if (head[0] == sjis::kReplacement) return i;
    // Moves by two only when the window decoded to one character that is two bytes wide; otherwise
    // the second byte is decoded again as the start of the next window.
    i += sjis::encodedWidth(head[0]) == 2 && head.size() == 1 ? 2 : 1;
  }
  return std::nullopt;
}

// Right-aligned half-width digits, or three spaces.
bool minutesBytesWellFormed(std::string_view three) {
  // Spaces may only lead: " 45" and three spaces pass, while "4 5" and "45 " fail, because after
  // the first other character each byte must be a digit.
  std::size_t i = 0;
  while (i < three.size() && three[i] == ' ') ++i;
  for (; i < three.size(); ++i)
    if (three[i] < '0' || three[i] > '9') return false;
  return true;
}

// A stretch of neighbouring records with the same month, counted in records and not in bytes.
struct Run {
  std::size_t start = 0;  // 0-based record
  std::size_t length = 0;
};

// The finding is about the whole file, hence record 0. The hint at the merge command is given only
// when the copy's year is known, as merge needs a year to fold it into.
Finding conflictCopyFinding(const ConflictCopy& copy) {
  return {copy.shown, 0,
          cat("a conflicting copy that ", syncToolName(copy.tool), " left beside ", copy.original,
              "; the diary reads none of it", copy.year ? ": nuvelo-ledger merge folds it into its year" : "",
              " — 同期ツールが残した競合コピーです")};
}

}  // namespace

std::string findingLine(const Finding& f) {
  std::string line = f.file + ": ";
  if (f.record != 0) line += "record " + str(f.record) + ": ";
  return line + f.what;
}

// Works in two passes. The first judges each record and notes the runs of equal months; the second
// cuts these runs into month blocks and judges their number and length.
std::vector<Finding> checkLedgerBytes(std::string_view bytes, std::string_view fileName, std::optional<int> year) {
  std::vector<Finding> out;
  const std::string file = ledgerDisplayName(fileName);
  auto add = [&](std::size_t record, std::string what) { out.push_back({file, record, std::move(what)}); };

  // Without a year there is no count of days to measure the records against, so the name is the
  // only finding.
  if (!year) {
    add(0, "the name is not a four-digit year, so the diary never opens this file — ファイル名が4桁の年ではありません");
    return out;
  }
  // The division drops an incomplete last record. In a year of 365 days, 13510 bytes give 365
  // whole records and 5 bytes left over, reported at record 366.
  const std::size_t whole = bytes.size() / kRecordBytes;
  const std::size_t bound = static_cast<std::size_t>(daysInYear(*year));
  if (bytes.size() % kRecordBytes != 0)
    add(whole + 1, "length " + str(bytes.size()) + " bytes is not a multiple of 37; the last " +
                       str(bytes.size() % kRecordBytes) + " bytes are never read — 長さが37の倍数ではありません");
  if (whole > bound)
    add(bound + 1, "the file holds " + str(whole) + " records, the year has " + str(bound) + " days; records from " +
                       str(bound + 1) + " on are never read — 年の日数より多くのレコードがあります");

  // The diary only ever scans records up to the year's days.
  const std::size_t n = std::min(whole, bound);
  // Thirteen slots let the month number be the index; slot 0 stays empty, since records without a
  // valid month join no run.
  std::array<std::vector<Run>, 13> runs;
  int previous = 0;
  for (std::size_t r = 0; r < n; ++r) {
    const std::string_view rec = bytes.substr(r * kRecordBytes, kRecordBytes);
    const std::string_view monthBytes = rec.substr(0, 2);
    const std::string_view minuteBytes = rec.substr(2, 3);
    const int m = monthOfBytes(monthBytes);
    if (m == 0)
      add(r + 1, "month field " + shown(sjis::decode(monthBytes)) +
                     " is not 01-12, so no month shows this record — 月の欄が01～12ではありません");
    // Offsets and widths in bytes; the three fields together fill the 37 bytes of a record. Each
    // is decoded by itself, so a two-byte character cut at a field's end is not completed with a
    // byte of the next field.
    static constexpr struct {
      const char* name;
      std::size_t offset, width;
    } kFields[] = {{"month", 0, 2}, {"minutes", 2, 3}, {"note", 5, 32}};
    for (const auto& field : kFields) {
      const std::string_view fb = rec.substr(field.offset, field.width);
      if (const auto bad = firstInvalidSjis(fb))
        add(r + 1, std::string(field.name) + " field holds bytes that are not valid Shift_JIS (byte " + str(*bad + 1) +
                       " of the field: " + hexByte(static_cast<unsigned char>(fb[*bad])) +
                       ") — Shift_JISとして正しくないバイトがあります");
    }
    if (!minutesBytesWellFormed(minuteBytes))
      add(r + 1, "minutes field " + shown(sjis::decode(minuteBytes)) +
                     " is neither right-aligned digits nor blank — 分の欄が右寄せの数字でも空白でもありません");
    // The last run of month m can be extended only when the record just before had the same month.
    // That record has already opened or extended a run, so back() has an element.
    if (m != 0) {
      if (m == previous)
        ++runs[static_cast<std::size_t>(m)].back().length;
      else
        runs[static_cast<std::size_t>(m)].push_back({r, 1});
    }
    // An invalid month is stored too, as 0, and so breaks the run: records 01, 01, invalid, 01
    // give two runs of month 01.
    previous = m;
  }

  for (int m = 1; m <= 12; ++m) {
    const std::size_t days = static_cast<std::size_t>(daysInMonth(*year, m));
    const std::string mm = twoDigits(m);
    // A run longer than the month is one block followed by another.
    std::vector<Run> blocks;
    // A January run of 62 records from index 0 becomes blocks at 0 and 31, each 31 long, and the
    // second is reported at record 32. With 40 records the second block has 9, so it is reported
    // both as another block and as too short. A month without records yields no block and no
    // finding.
    for (const Run& run : runs[static_cast<std::size_t>(m)])
      for (std::size_t k = 0; k < run.length; k += days)
        blocks.push_back({run.start + k, std::min(days, run.length - k)});
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      if (b > 0)
        add(blocks[b].start + 1, cat("another block of month ", mm, " starts here (the first starts at record ",
                                     str(blocks[0].start + 1), "); the diary takes days only from the first ",
                                     str(days), " records of month ", mm, " — 同じ月のブロックが二つ以上あります"));
      if (blocks[b].length < days)
        add(blocks[b].start + 1, cat("the block of month ", mm, " has ", str(blocks[b].length),
                                     " records, the month has ", str(days), " days — ブロックが月の日数より短いです"));
    }
  }
  // The block findings were added after those of single records, so sorting brings them together
  // by record. It must be stable to keep findings of the same record in the order they were added.
  std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) { return a.record < b.record; });
  return out;
}

// Returns one finding at most. The tests go from the value as a whole to its spelling, and each
// relies on the ones before: the month and year can be looked at only once the value has been
// read.
std::vector<Finding> checkNowym(std::u32string_view nowymValue) {
  const FixedText<6> nowym(nowymValue);
  const std::string file = kSettingsFileName;
  const std::optional<YearMonth> read = YearMonth::fromSetting(nowym);
  if (!read)
    return {{file, 0,
             "NOWYM " + shown(trim(nowym)) +
                 " does not read as a number; the diary refuses to start (INIﾌｧｲﾙが壊れています GetDB_SET) — "
                 "NOWYMが数値として読めません"}};
  const std::string head = "NOWYM " + shown(nowym.str()) + " has the month " + shown(read->monthText());
  if (read->month() < 1 || read->month() > 12)
    return {{file, 0, head + ", not 01-12 — NOWYMの月が01～12ではありません"}};
  if (!read->isReal())
    return {{file, 0,
             "NOWYM " + shown(nowym.str()) + " has the year " + shown(read->yearText()) +
                 ", so no day of it can be recorded — NOWYMの年が正しくありません"}};
  // Compares the spelling, not the number: month 4 pads to "04", so a month text of "4" is a
  // finding although its number is valid.
  const std::u32string twoDigits = zeroPadded(read->month(), 2);
  if (read->monthText() != twoDigits)
    return {{file, 0,
             head + ": the diary shows " + toUtf8(monthCaption(*read)) + " but keeps its days under the month field " +
                 shown(read->monthText()) + ", apart from month " + toUtf8(twoDigits) +
                 " — NOWYMの月が2桁ではありません"}};
  return {};
}

std::vector<Finding> checkRizumu(std::u32string_view rizumuValue) {
  // The dialog opens with the rate as the diary holds it: its first four characters, trimmed.
  const std::u32string inDialog = trim(FixedText<4>(rizumuValue).str());
  if (!rhythmWarning(inDialog)) return {};
  return {{kSettingsFileName, 0,
           cat("RIZUMU ", shown(inDialog),
               " would be refused by the settings dialog (1000-4000 in half-width digits), yet every 遍 is counted "
               "from it — RIZUMUが設定で入力できる値（半角数字の1000～4000）ではありません")}};
}

std::vector<Finding> checkGoal(const GoalTexts& kept) {
  // The warning from readGoal is both the test and the end of the message, so the rules of a goal
  // are not repeated here.
  const GoalReading read = readGoal(kept.target, kept.from, kept.until);
  if (!read.warning) return {};
  return {{kSettingsFileName, 0,
           cat("[GOAL] TARGET=", shown(kept.target), " FROM=", shown(kept.from), " UNTIL=", shown(kept.until),
               " fails the goal's checks, so the diary shows no goal — ", toUtf8(*read.warning))}};
}

namespace {

std::string sizeOf(const fs::path& path) {
  // The error_code overload reports failure without throwing; the finding is then still made, with
  // a word in place of the number.
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  return ec ? std::string("more") : std::to_string(size);
}

// A year file as check reads it: whole, or for a file larger than any year
// file can be, the records the diary reads and a finding of its size.
std::optional<std::string> yearFileToCheck(const LedgerFile& lf, std::vector<Finding>& out) {
  FileError why;
  auto bytes = readYearFile(lf.path, &why);
  // Bytes that were read go back as they are, and so does any failure other than the size, as an
  // empty result that checkFolder reports as unreadable.
  if (bytes || why.code != FileErrc::tooLarge) return bytes;
  const auto year = yearOfFileName(lf.name);
  out.push_back({ledgerDisplayName(lf.name), 0,
                 cat("the file is ", sizeOf(lf.path), " bytes, more than a year file can hold (", str(kYearFileLimit),
                     "); the diary reads only the records of the year and saves nothing into it — "
                     "年のファイルとして大きすぎます")});
  // The fallback year only decides how much is read. checkLedgerBytes is given the missing year
  // itself and stops at the file name.
  return readYearRecords(lf.path, year.value_or(kFirstDiaryYear));
}

}  // namespace

std::vector<Finding> checkFolder(const fs::path& folder) {
  std::vector<Finding> out;
  const fs::path ini = settingsPath(folder);
  // A missing settings file is no finding; runCheck mentions it on `err`.
  if (pathExists(ini)) {
    FileError why;
    // This read is made for the reason of a failure, which the readSettings call below does not
    // hand back.
    if (!readSettingsFile(folder, &why)) {
      if (why.code == FileErrc::tooLarge)
        out.push_back({kSettingsFileName, 0,
                       cat("the file is ", sizeOf(ini), " bytes, more than any settings file the diary writes (",
                           str(kSettingsFileLimit),
                           "); the diary refuses to start (INIﾌｧｲﾙが壊れています GetDB_SET) — "
                           "設定ファイルとして大きすぎます")});
      else
        out.push_back({kSettingsFileName, 0, "cannot be read — 読み込めません"});
    } else {
      const Settings kept = readSettings(folder);
      for (Finding& f : checkNowym(kept.personal.month)) out.push_back(std::move(f));
      for (Finding& f : checkRizumu(kept.personal.rate)) out.push_back(std::move(f));
      for (Finding& f : checkGoal(kept.goal)) out.push_back(std::move(f));
    }
  }
  const std::vector<ConflictCopy> copies = findConflictCopies(folder);
  for (const ConflictCopy& copy : copies)
    if (!copy.year) out.push_back(conflictCopyFinding(copy));
  std::vector<LedgerFile> files;
  if (!listLedgerFiles(folder, files)) {
    out.push_back({kLedgerFolder, 0, "the folder cannot be listed — フォルダの中を読めません"});
    return out;
  }
  for (const LedgerFile& lf : files) {
    const auto copy =
        std::find_if(copies.begin(), copies.end(), [&](const ConflictCopy& c) { return c.path == lf.path; });
    // A conflict copy gets this finding instead of a check of its records.
    if (copy != copies.end()) {
      out.push_back(conflictCopyFinding(*copy));
      continue;
    }
    // For an oversized file this has already added a finding to `out`; those of its records
    // follow.
    const auto bytes = yearFileToCheck(lf, out);
    if (!bytes) {
      out.push_back({ledgerDisplayName(lf.name), 0, "cannot be read — 読み込めません"});
      continue;
    }
    for (Finding& f : checkLedgerBytes(*bytes, lf.name, yearOfFileName(lf.name))) out.push_back(std::move(f));
  }
  // Copies named with their mark after the extension are no *.pelrin.
  for (const ConflictCopy& copy : copies)
    if (copy.year && copy.path.extension() != kLedgerExtension) out.push_back(conflictCopyFinding(copy));
  return out;
}

int runCheck(const fs::path& folder, std::ostream& out, std::ostream& err) {
  if (reportMissingFolder(folder, err)) return kExitFound;
  // Only a remark: with no findings the status is still kExitOk.
  if (!pathExists(settingsPath(folder)))
    err << kProgram << ": NUVELO.INI がありません（日記は初回の設定から始まります）/ no NUVELO.INI (the diary "
        << "would start with its first-run settings)\n";
  const std::vector<Finding> findings = checkFolder(folder);
  for (const Finding& f : findings) out << findingLine(f) << '\n';
  if (findings.empty()) {
    err << kProgram << ": 問題はありません / no problems found\n";
    return kExitOk;
  }
  // The count goes to `err`, so that `out` holds nothing but findings.
  err << kProgram << ": " << findings.size() << " 件 / " << findings.size()
      << (findings.size() == 1 ? " finding\n" : " findings\n");
  return kExitFound;
}

Subcommand checkSubcommand() {
  return {"check", kCheckHelp,
          [](CommandLine& line, const Streams& s) { return runCheck(folderArgument(line.parse(), 0), s.out, s.err); }};
}

}  // namespace nuvelo::ledger_tool
