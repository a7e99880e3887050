#include "cli/ledger_tool.h"

#include <algorithm>
#include <array>
#include <exception>
#include <map>
#include <ostream>
#include <sstream>

#include "common/atomic_file.h"
#include "common/messages.h"
#include "common/sjis.h"
#include "common/text.h"
#include "diary/day_entry.h"
#include "ledger/calendar_math.h"
#include "ledger/ledger_file.h"
#include "ledger/settings_file.h"

namespace nuvelo::ledger_tool {

namespace {

constexpr char kProgram[] = "nuvelo-ledger";

// ---- small helpers ---------------------------------------------------------

std::string str(std::size_t n) { return std::to_string(n); }

// Joins message pieces in one buffer.
template <typename... Parts>
std::string cat(const Parts&... parts) {
  std::string out;
  (out.append(std::string_view(parts)), ...);
  return out;
}

std::string twoDigits(int n) { return toUtf8(zeroPadded(n, 2)); }

// A field's text for a message: quoted, with control characters made visible.
std::string shown(std::u32string_view text) {
  std::string out = "\"";
  for (char32_t c : text) {
    if (c < 0x20 || c == 0x7F) {
      static constexpr char hex[] = "0123456789ABCDEF";
      out += "\\x";
      out += hex[(c >> 4) & 0xF];
      out += hex[c & 0xF];
    } else if (c == U'"') {
      out += "\\\"";
    } else {
      out += toUtf8(std::u32string_view(&c, 1));
    }
  }
  return out + "\"";
}

std::string hexByte(unsigned char b) {
  static constexpr char hex[] = "0123456789ABCDEF";
  return std::string("0x") + hex[b >> 4] + hex[b & 0xF];
}

// 1-12 for the month bytes "01".."12", otherwise 0.
int monthOfBytes(std::string_view two) {
  if (two.size() != 2 || two[0] < '0' || two[0] > '1' || two[1] < '0' || two[1] > '9') return 0;
  const int m = (two[0] - '0') * 10 + (two[1] - '0');
  return (m >= 1 && m <= 12) ? m : 0;
}

// The year of a "YYYY.pelrin" name.
std::optional<int> yearOfFileName(std::string_view name) {
  const std::string_view ext = kLedgerExtension;
  if (name.size() != 4 + ext.size() || name.substr(4) != ext) return std::nullopt;
  int y = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    if (name[i] < '0' || name[i] > '9') return std::nullopt;
    y = y * 10 + (name[i] - '0');
  }
  return y;
}

// Position (0-based) of the first byte the code page does not decode, if any.
std::optional<std::size_t> firstInvalidSjis(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::u32string head = sjis::decode(bytes.substr(i, 2));
    if (head.empty()) break;
    if (head[0] == sjis::kReplacement) return i;
    i += sjis::encodedWidth(head[0]) == 2 && head.size() == 1 ? 2 : 1;
  }
  return std::nullopt;
}

// Right-aligned half-width digits, or three spaces.
bool minutesBytesWellFormed(std::string_view three) {
  std::size_t i = 0;
  while (i < three.size() && three[i] == ' ') ++i;
  for (; i < three.size(); ++i)
    if (three[i] < '0' || three[i] > '9') return false;
  return true;
}

bool isDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool pathExists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

struct LedgerFile {
  std::string name;  // "1998.pelrin"
  fs::path path;
};

// Every *.pelrin directly under REDOZAV, in name order. False when the folder
// exists but cannot be listed.
bool listLedgerFiles(const fs::path& folder, std::vector<LedgerFile>& files) {
  const fs::path dir = ledgerFolder(folder);
  if (!pathExists(dir)) return true;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return false;
  for (const fs::directory_entry& e : it) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() == kLedgerExtension) files.push_back({name, e.path()});
  }
  std::sort(files.begin(), files.end(), [](const LedgerFile& a, const LedgerFile& b) { return a.name < b.name; });
  return true;
}

std::string ledgerDisplayName(std::string_view fileName) {
  return std::string(kLedgerFolder) + "/" + std::string(fileName);
}

// ---- help texts ------------------------------------------------------------

constexpr char kMainHelp[] =
    "nuvelo-ledger — Nuvelo の台帳ファイルを点検・書き出し・取り込みします\n"
    "nuvelo-ledger — checks, exports and imports the ledger files of Nuvelo\n"
    "\n"
    "使い方 / Usage:\n"
    "  nuvelo-ledger check [FOLDER]\n"
    "  nuvelo-ledger export [--format csv|json] [--from YYYYMM] [--to YYYYMM] [FOLDER]\n"
    "  nuvelo-ledger import FILE.csv [--dry-run] [FOLDER]\n"
    "  nuvelo-ledger COMMAND --help\n"
    "\n"
    "FOLDER は NUVELO.INI と REDOZAV のあるフォルダです（省略時は現在のフォルダ）。\n"
    "FOLDER is the folder that holds NUVELO.INI and REDOZAV (default: the current folder).\n";

constexpr char kCheckHelp[] =
    "使い方 / Usage: nuvelo-ledger check [FOLDER]\n"
    "\n"
    "NUVELO.INI と REDOZAV/*.pelrin を読み、日記が黙って読み違えるものを一件一行で報告します:\n"
    "37 の倍数でない長さ、01～12 でない月、同じ月の二つ目のブロック、月の日数より短いブロック、\n"
    "年の日数より多いレコード、Shift_JIS でないバイト、右寄せの数字でも空白でもない分、\n"
    "数値として読めない NOWYM、月が 01～12 でない NOWYM。\n"
    "\n"
    "Reads NUVELO.INI and REDOZAV/*.pelrin and reports, one line each, what the diary would\n"
    "silently mis-read: a length that is not a multiple of 37, a month field not 01-12, a second\n"
    "block of a month, a block shorter than its month, more records than the year has days,\n"
    "bytes that are not Shift_JIS, minutes that are not right-aligned digits or blank, a NOWYM\n"
    "that does not read as a number and a NOWYM whose month is not 01-12.\n"
    "\n"
    "終了コード / Exit status: 0 問題なし / healthy, 1 問題あり / something found, 2 使い方の誤り / usage error\n";

constexpr char kExportHelp[] =
    "使い方 / Usage: nuvelo-ledger export [--format csv|json] [--from YYYYMM] [--to YYYYMM] [FOLDER]\n"
    "\n"
    "記録のある日（分かひとことが空白でない日）を日付順に標準出力へ書き出します。\n"
    "列: date (YYYY-MM-DD), weekday (日～土), minutes, repetitions (NUVELO.INI の RIZUMU から日記と同じ計算), note。\n"
    "  --format csv    RFC 4180 の CSV、UTF-8（BOM 付き）、見出し行、CRLF（既定）\n"
    "  --format json   一行に一つの JSON オブジェクト\n"
    "  --from, --to    この年月（YYYYMM）から／までに限ります（両端を含む）\n"
    "\n"
    "Writes every recorded day (minutes or note not blank) in calendar order to standard output.\n"
    "Columns: date (YYYY-MM-DD), weekday (日..土), minutes, repetitions (from RIZUMU of NUVELO.INI,\n"
    "computed as the diary does), note.\n"
    "  --format csv    RFC 4180 CSV in UTF-8 with a BOM, a header line and CRLF (default)\n"
    "  --format json   JSON lines, one object a line\n"
    "  --from, --to    limit to months from / up to YYYYMM (both included)\n"
    "\n"
    "終了コード / Exit status: 0 成功 / done, 1 失敗 / failed, 2 使い方の誤り / usage error\n";

constexpr char kImportHelp[] =
    "使い方 / Usage: nuvelo-ledger import FILE.csv [--dry-run] [FOLDER]\n"
    "\n"
    "export の CSV を台帳へ取り込みます。列 date, minutes, note を使い、weekday と repetitions は\n"
    "あっても無視します。各日は入力画面と同じ検査を受け、通らない行は行番号と警告文で報告します。\n"
    "通った日は月ごとに台帳へ書き込み（一つのファイルに一回、安全な置き換え）、月の他の日は\n"
    "そのまま残ります。\n"
    "  --dry-run   報告だけして書き込みません\n"
    "\n"
    "Reads a CSV as export writes it into the ledger. The columns date, minutes and note are used;\n"
    "weekday and repetitions are ignored when present. Every day gets the entry dialog's checks;\n"
    "refused lines are reported with their line numbers and the dialog's warning. Accepted days\n"
    "are written month by month (one atomic write a file); the other days of a month keep what\n"
    "they hold.\n"
    "  --dry-run   report only, write nothing\n"
    "\n"
    "終了コード / Exit status: 0 すべて取り込み / all imported, 1 拒否された行や失敗あり / lines refused\n"
    "or failed, 2 使い方の誤り / usage error\n";

// ---- check -----------------------------------------------------------------

struct Run {
  std::size_t start = 0;  // 0-based record
  std::size_t length = 0;
};

}  // namespace

std::string findingLine(const Finding& f) {
  std::string line = f.file + ": ";
  if (f.record != 0) line += "record " + str(f.record) + ": ";
  return line + f.what;
}

std::vector<Finding> checkLedgerBytes(std::string_view bytes, std::string_view fileName, std::optional<int> year) {
  std::vector<Finding> out;
  const std::string file = ledgerDisplayName(fileName);
  auto add = [&](std::size_t record, std::string what) { out.push_back({file, record, std::move(what)}); };

  if (!year) {
    add(0, "the name is not a four-digit year, so the diary never opens this file — ファイル名が4桁の年ではありません");
    return out;
  }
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
    if (m != 0) {
      if (m == previous)
        ++runs[static_cast<std::size_t>(m)].back().length;
      else
        runs[static_cast<std::size_t>(m)].push_back({r, 1});
    }
    previous = m;
  }

  for (int m = 1; m <= 12; ++m) {
    const std::size_t days = static_cast<std::size_t>(daysInMonth(*year, m));
    const std::string mm = twoDigits(m);
    // A run longer than the month is one block followed by another.
    std::vector<Run> blocks;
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
  std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) { return a.record < b.record; });
  return out;
}

std::vector<Finding> checkNowym(std::u32string_view nowymValue) {
  std::vector<Finding> out;
  const FixedText<6> nowym(nowymValue);
  const std::string file = kSettingsFileName;
  if (!readsAsNumber(nowym)) {
    out.push_back({file, 0,
                   "NOWYM " + shown(trim(nowym)) +
                       " does not read as a number; the diary refuses to start (INIﾌｧｲﾙが壊れています GetDB_SET) — "
                       "NOWYMが数値として読めません"});
    return out;
  }
  const std::u32string month = rightChars(nowym, 2);
  const bool digits = allHalfWidthDigits(month) && month.size() == 2;
  const std::int64_t m = digits ? integerValueOf(month) : 0;
  if (m < 1 || m > 12)
    out.push_back({file, 0,
                   "NOWYM " + shown(nowym.str()) + " has the month " + shown(month) +
                       ", not 01-12 — NOWYMの月が01～12ではありません"});
  return out;
}

std::vector<Finding> checkFolder(const fs::path& folder) {
  std::vector<Finding> out;
  const fs::path ini = settingsPath(folder);
  if (pathExists(ini)) {
    if (!readWholeFile(ini))
      out.push_back({kSettingsFileName, 0, "cannot be read — 読み込めません"});
    else
      for (Finding& f : checkNowym(readSetting(folder, "NOWYM"))) out.push_back(std::move(f));
  }
  std::vector<LedgerFile> files;
  if (!listLedgerFiles(folder, files)) {
    out.push_back({kLedgerFolder, 0, "the folder cannot be listed — フォルダの中を読めません"});
    return out;
  }
  for (const LedgerFile& lf : files) {
    const auto bytes = readWholeFile(lf.path);
    if (!bytes) {
      out.push_back({ledgerDisplayName(lf.name), 0, "cannot be read — 読み込めません"});
      continue;
    }
    for (Finding& f : checkLedgerBytes(*bytes, lf.name, yearOfFileName(lf.name))) out.push_back(std::move(f));
  }
  return out;
}

namespace {

int runCheck(const fs::path& folder, std::ostream& out, std::ostream& err) {
  if (!isDirectory(folder)) {
    err << kProgram << ": フォルダがありません / no such folder: " << folder.string() << '\n';
    return kExitFound;
  }
  if (!pathExists(settingsPath(folder)))
    err << kProgram << ": NUVELO.INI がありません（日記は初回の設定から始まります）/ no NUVELO.INI (the diary "
        << "would start with its first-run settings)\n";
  const std::vector<Finding> findings = checkFolder(folder);
  for (const Finding& f : findings) out << findingLine(f) << '\n';
  if (findings.empty()) {
    err << kProgram << ": 問題はありません / no problems found\n";
    return kExitOk;
  }
  err << kProgram << ": " << findings.size() << " 件 / " << findings.size()
      << (findings.size() == 1 ? " finding\n" : " findings\n");
  return kExitFound;
}

// ---- export ----------------------------------------------------------------

constexpr const char32_t* kWeekdays[] = {U"日", U"月", U"火", U"水", U"木", U"金", U"土"};

std::string dateText(int y, int m, int d) { return toUtf8(zeroPadded(y, 4)) + "-" + twoDigits(m) + "-" + twoDigits(d); }

std::string csvField(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (u < 0x20 || u == 0x7F) {
          static constexpr char hex[] = "0123456789abcdef";
          out += "\\u00";
          out += hex[u >> 4];
          out += hex[u & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

}  // namespace

std::vector<ExportedDay> recordedDays(std::string_view bytes, int year, std::u32string_view rhythm,
                                      const MonthRange& range) {
  std::vector<ExportedDay> out;
  const std::size_t bound = static_cast<std::size_t>(daysInYear(year));
  const double rate = valueOf(FixedText<4>(rhythm));
  for (int m = 1; m <= 12; ++m) {
    if (!range.contains(year, m)) continue;
    DayRecords records(static_cast<std::size_t>(daysInMonth(year, m)));
    loadMonth(bytes, zeroPadded(m, 2), bound, records);
    for (std::size_t i = 0; i < records.size(); ++i) {
      const DayRecord& rec = records[i];
      ExportedDay day;
      day.minutes = trim(rec.Minutes);
      day.note = trim(leftChars(rec.Note, 16));
      if (day.minutes.empty() && day.note.empty()) continue;
      day.year = year;
      day.month = m;
      day.day = static_cast<int>(i) + 1;
      day.weekday = weekday(year, m, day.day);
      day.repetitions = repetitions(valueOf(rec.Minutes), rate);
      out.push_back(std::move(day));
    }
  }
  return out;
}

void writeCsv(std::ostream& out, const std::vector<ExportedDay>& days) {
  out << "\xEF\xBB\xBF"
      << "date,weekday,minutes,repetitions,note\r\n";
  for (const ExportedDay& d : days) {
    out << dateText(d.year, d.month, d.day) << ',' << toUtf8(kWeekdays[d.weekday - 1]) << ','
        << csvField(toUtf8(d.minutes)) << ',' << d.repetitions << ',' << csvField(toUtf8(d.note)) << "\r\n";
  }
}

void writeJsonLines(std::ostream& out, const std::vector<ExportedDay>& days) {
  for (const ExportedDay& d : days) {
    out << "{\"date\":\"" << dateText(d.year, d.month, d.day) << "\",\"weekday\":\"" << toUtf8(kWeekdays[d.weekday - 1])
        << "\",\"minutes\":";
    if (d.minutes.empty())
      out << "null";
    else
      out << integerValueOf(d.minutes);
    out << ",\"repetitions\":" << d.repetitions << ",\"note\":" << jsonString(toUtf8(d.note)) << "}\n";
  }
}

int runExport(const ExportOptions& options, std::ostream& out, std::ostream& err) {
  const fs::path& folder = options.folder;
  if (!isDirectory(folder)) {
    err << kProgram << ": フォルダがありません / no such folder: " << folder.string() << '\n';
    return kExitFound;
  }
  std::u32string rhythm;
  if (!pathExists(settingsPath(folder))) {
    err << kProgram << ": NUVELO.INI がないため遍数は 0 です / no NUVELO.INI, so repetitions are 0\n";
  } else if (!readWholeFile(settingsPath(folder))) {
    err << kProgram << ": 読み込めません / cannot read: " << settingsPath(folder).string() << '\n';
    return kExitFound;
  } else {
    rhythm = readSetting(folder, "RIZUMU");
  }

  std::vector<LedgerFile> files;
  if (!listLedgerFiles(folder, files)) {
    err << kProgram << ": フォルダの中を読めません / cannot list: " << ledgerFolder(folder).string() << '\n';
    return kExitFound;
  }
  // Everything is read before anything is written, so a failure leaves no half output.
  std::vector<ExportedDay> days;
  for (const LedgerFile& lf : files) {
    const auto year = yearOfFileName(lf.name);
    if (!year) continue;  // the diary never opens it either
    if (*year * 100 + 12 < options.range.from || *year * 100 + 1 > options.range.to) continue;
    const auto bytes = readWholeFile(lf.path);
    if (!bytes) {
      err << kProgram << ": 読み込めません / cannot read: " << lf.path.string() << '\n';
      return kExitFound;
    }
    std::vector<ExportedDay> more = recordedDays(*bytes, *year, rhythm, options.range);
    days.insert(days.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  if (options.format == ExportFormat::Csv)
    writeCsv(out, days);
  else
    writeJsonLines(out, days);
  out.flush();
  if (!out) {
    err << kProgram << ": 書き出せません / cannot write the output\n";
    return kExitFound;
  }
  return kExitOk;
}

// ---- import ----------------------------------------------------------------

std::vector<CsvRecord> parseCsv(std::string_view t) {
  std::vector<CsvRecord> out;
  std::size_t i = 0;
  std::size_t line = 1;
  if (t.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  auto atLineEnd = [&](std::size_t k) {
    return t[k] == '\n' || (t[k] == '\r' && k + 1 < t.size() && t[k + 1] == '\n');
  };
  auto skipLineEnd = [&] {
    i += (t[i] == '\r') ? 2 : 1;
    ++line;
  };
  while (i < t.size()) {
    if (atLineEnd(i)) {  // empty line
      skipLineEnd();
      continue;
    }
    CsvRecord rec;
    rec.line = line;
    bool done = false;
    while (!done && rec.error.empty()) {
      std::string field;
      if (i < t.size() && t[i] == '"') {
        ++i;
        bool closed = false;
        while (i < t.size()) {
          if (t[i] == '"') {
            if (i + 1 < t.size() && t[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          if (t[i] == '\n') ++line;
          field += t[i++];
        }
        if (!closed) {
          rec.error = "a quoted field is not closed — 引用符が閉じていません";
          break;
        }
        if (i < t.size() && t[i] != ',' && !atLineEnd(i)) {
          rec.error = "text after a closing quote — 閉じ引用符の後に文字があります";
          break;
        }
      } else {
        while (i < t.size() && t[i] != ',' && !atLineEnd(i)) {
          if (t[i] == '"') {
            rec.error = "a quote inside an unquoted field — 引用符で囲まれていない欄に引用符があります";
            break;
          }
          field += t[i++];
        }
        if (!rec.error.empty()) break;
      }
      rec.fields.push_back(std::move(field));
      if (i >= t.size()) {
        done = true;
      } else if (t[i] == ',') {
        ++i;
        if (i >= t.size() || atLineEnd(i)) {
          rec.fields.emplace_back();
          if (i < t.size()) skipLineEnd();
          done = true;
        }
      } else {
        skipLineEnd();
        done = true;
      }
    }
    if (!rec.error.empty()) {
      // Resume at the next line.
      while (i < t.size() && t[i] != '\n') ++i;
      if (i < t.size()) {
        ++i;
        ++line;
      }
    }
    out.push_back(std::move(rec));
  }
  return out;
}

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
  if (!isDirectory(folder)) {
    err << kProgram << ": フォルダがありません / no such folder: " << folder.string() << '\n';
    return kExitFound;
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
    if (const auto warning = entryWarning(minutes, note)) {
      refuse(rec.line, toUtf8(*warning));
      continue;
    }
    if (const auto [it, fresh] = seen.emplace(dateField, rec.line); !fresh) {
      refuse(rec.line, "the date " + dateField + " is already on line " + str(it->second) + " — 同じ日付が" +
                           str(it->second) + "行目にあります");
      continue;
    }
    RecordedMessages messages;
    AcceptedDay day{rec.line, date->d, acceptedMinutes(minutes, messages), acceptedNote(note, messages)};
    if (!messages.entries.empty()) {
      refuse(rec.line, toUtf8(messages.entries.front().text));
      continue;
    }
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

// ---- command line ----------------------------------------------------------

namespace {

struct UsageError {
  std::string message;
};

// YYYYMM with a month 01-12.
int yearMonthArgument(const std::string& option, const std::string& v) {
  const bool shape = v.size() == 6 && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
  const int ym = shape ? std::stoi(v) : 0;
  if (!shape || ym % 100 < 1 || ym % 100 > 12)
    throw UsageError{option + " には YYYYMM が要ります / " + option + " needs YYYYMM, not \"" + v + "\""};
  return ym;
}

// Options and positional arguments of one command.
class Arguments {
 public:
  explicit Arguments(std::vector<std::string> args) : args_(std::move(args)) {}

  bool wantsHelp() const {
    for (const std::string& a : args_) {
      if (a == "--") return false;
      if (a == "--help" || a == "-h") return true;
    }
    return false;
  }

  // Walks the arguments; `option` gets (name, value-or-empty) and returns
  // whether it takes a value.
  template <typename Option>
  std::vector<std::string> parse(const std::vector<std::string>& valued, Option option) {
    std::vector<std::string> positional;
    bool onlyPositional = false;
    for (std::size_t k = 0; k < args_.size(); ++k) {
      const std::string& a = args_[k];
      if (onlyPositional || a.size() < 2 || a[0] != '-') {
        positional.push_back(a);
        continue;
      }
      if (a == "--") {
        onlyPositional = true;
        continue;
      }
      std::string name = a, value;
      const std::size_t eq = a.find('=');
      const bool inlineValue = eq != std::string::npos;
      if (inlineValue) {
        name = a.substr(0, eq);
        value = a.substr(eq + 1);
      }
      const bool takesValue = std::find(valued.begin(), valued.end(), name) != valued.end();
      if (takesValue && !inlineValue) {
        if (k + 1 >= args_.size()) throw UsageError{cat(name, " に値がありません / ", name, " needs a value")};
        value = args_[++k];
      } else if (!takesValue && inlineValue) {
        throw UsageError{cat(name, " は値をとりません / ", name, " takes no value")};
      }
      option(name, value);
    }
    return positional;
  }

 private:
  std::vector<std::string> args_;
};

[[noreturn]] void unknownOption(const std::string& name) {
  throw UsageError{"知らないオプションです / unknown option: " + name};
}

fs::path folderArgument(const std::vector<std::string>& positional, std::size_t at) {
  if (positional.size() > at + 1) throw UsageError{"引数が多すぎます / too many arguments: " + positional[at + 1]};
  return positional.size() > at ? fs::path(positional[at]) : fs::path(".");
}

int dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kMainHelp;
    return kExitUsage;
  }
  const std::string& command = args.front();
  if (command == "--help" || command == "-h" || command == "help") {
    out << kMainHelp;
    return kExitOk;
  }
  Arguments rest(std::vector<std::string>(args.begin() + 1, args.end()));

  if (command == "check") {
    if (rest.wantsHelp()) return out << kCheckHelp, kExitOk;
    const auto positional = rest.parse({}, [](const std::string& n, const std::string&) { unknownOption(n); });
    return runCheck(folderArgument(positional, 0), out, err);
  }
  if (command == "export") {
    if (rest.wantsHelp()) return out << kExportHelp, kExitOk;
    ExportOptions options;
    const auto positional = rest.parse({"--format", "--from", "--to"}, [&](const std::string& n, const std::string& v) {
      if (n == "--format") {
        if (v == "csv")
          options.format = ExportFormat::Csv;
        else if (v == "json")
          options.format = ExportFormat::Json;
        else
          throw UsageError{"--format は csv か json です / --format is csv or json, not \"" + v + "\""};
      } else if (n == "--from") {
        options.range.from = yearMonthArgument(n, v);
      } else if (n == "--to") {
        options.range.to = yearMonthArgument(n, v);
      } else {
        unknownOption(n);
      }
    });
    if (options.range.from > options.range.to) throw UsageError{"--from が --to より後です / --from is after --to"};
    options.folder = folderArgument(positional, 0);
    return runExport(options, out, err);
  }
  if (command == "import") {
    if (rest.wantsHelp()) return out << kImportHelp, kExitOk;
    ImportOptions options;
    const auto positional = rest.parse({}, [&](const std::string& n, const std::string&) {
      if (n == "--dry-run")
        options.dryRun = true;
      else
        unknownOption(n);
    });
    if (positional.empty()) throw UsageError{"CSV ファイルがありません / no CSV file given"};
    options.folder = folderArgument(positional, 1);
    const fs::path csvPath = positional[0];
    if (!pathExists(csvPath)) {
      err << kProgram << ": ファイルがありません / no such file: " << csvPath.string() << '\n';
      return kExitFound;
    }
    const auto text = readWholeFile(csvPath);
    if (!text) {
      err << kProgram << ": 読み込めません / cannot read: " << csvPath.string() << '\n';
      return kExitFound;
    }
    return runImport(*text, csvPath.filename().string(), options, out, err);
  }
  throw UsageError{"知らないコマンドです / unknown command: " + command};
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    return dispatch(args, out, err);
  } catch (const UsageError& e) {
    err << kProgram << ": " << e.message << "\n"
        << "使い方は nuvelo-ledger --help で / see nuvelo-ledger --help\n";
    return kExitUsage;
  } catch (const std::exception& e) {
    err << kProgram << ": 思いがけない失敗 / unexpected failure: " << e.what() << '\n';
    return kExitFound;
  } catch (...) {
    err << kProgram << ": 思いがけない失敗 / unexpected failure\n";
    return kExitFound;
  }
}

}  // namespace nuvelo::ledger_tool
