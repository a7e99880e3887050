#include "cli/export_command.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <ostream>

#include "calendar/calendar_math.h"
#include "cli/cli11_adapter.h"
#include "cli/csv.h"
#include "cli/help_texts.h"
#include "ledger/day_rules.h"
#include "ledger/ledger_file.h"
#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "platform/file_error.h"
#include "text/field.h"
#include "text/text.h"

namespace nuvelo::ledger_tool {

namespace {

constexpr const char32_t* kWeekdays[] = {U"日", U"月", U"火", U"水", U"木", U"金", U"土"};

// Each line is put together in one buffer and written in one piece: a stream
// operation a field costs more than the rest of the export.
struct Line {
  std::string text;
  std::array<std::string, 7> weekdays;  // UTF-8, Sunday first

  Line() {
    for (std::size_t i = 0; i < weekdays.size(); ++i) weekdays[i] = toUtf8(kWeekdays[i]);
  }
  void number(std::int64_t n, int width = 0) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    if (end - digits < width) text.append(static_cast<std::size_t>(width - (end - digits)), '0');
    text.append(digits, end);
  }
  // YYYY-MM-DD
  void date(const ExportedDay& d) {
    number(d.year, 4);
    text += '-';
    number(d.month, 2);
    text += '-';
    number(d.day, 2);
  }
  void weekday(const ExportedDay& d) { text += weekdays[static_cast<std::size_t>(d.weekday - 1)]; }
  // A JSON string: every control character and 0x7F as \u00XX but \t, \n
  // and \r, one spelling that readers comparing bytes can rely on.
  void jsonString(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    text += '"';
    for (const char c : utf8) {
      const auto u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        (text += '\\') += c;
      } else if (c == '\t') {
        text += "\\t";
      } else if (c == '\n') {
        text += "\\n";
      } else if (c == '\r') {
        text += "\\r";
      } else if (u < 0x20 || u == 0x7F) {
        ((text += "\\u00") += kHex[u >> 4]) += kHex[u & 0xF];
      } else {
        text += c;
      }
    }
    text += '"';
  }
  void writeTo(std::ostream& out) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    text.clear();
  }
};

// What the special days report of their own failures goes to standard error.
class ErrorStreamMessages : public Messages {
 public:
  explicit ErrorStreamMessages(std::ostream& err) : err_(err) {}
  void show(MessageKind, const std::u32string& text) override { err_ << kProgram << ": " << toUtf8(text) << '\n'; }
  std::size_t ask(const std::u32string& text, const std::vector<std::u32string>& buttons) override {
    show(MessageKind::None, text);
    return buttons.empty() ? 0 : buttons.size() - 1;  // nobody to ask: the answer that changes nothing
  }
  void logFailure(const std::u32string& failureText, const std::string& reason) override {
    err_ << kProgram << ": " << toUtf8(failureText) << ": " << reason << '\n';
  }

 private:
  std::ostream& err_;
};

}  // namespace

bool labelOnly(const ExportedDay& day, SpecialDays& specialDays, Messages& messages) {
  if (!day.minutes.empty() || isBlankText(day.note)) return false;
  const YearMonth month(day.year, day.month);
  const std::u32string note = fullWidthFilled(day.note, 16);
  std::u32string label(16, kFullSpace);
  if (specialDays.anniversaryLabel(month, day.day, label, messages) && label == note) return true;
  const std::vector<LawHoliday> law = lawHolidaysOf(day.year);
  const auto holiday = std::find_if(law.begin(), law.end(),
                                    [&](const LawHoliday& h) { return h.month == day.month && h.day == day.day; });
  return specialDays.lawLabel(month, day.day, holiday == law.end() ? nullptr : &*holiday, label, messages) &&
         label == note;
}

std::vector<ExportedDay> recordedDays(std::string_view bytes, int year, std::u32string_view rhythm,
                                      const MonthRange& range) {
  std::vector<ExportedDay> out;
  const double rate = valueOf(FixedText<4>(rhythm));
  // Each day's record as the month page loads it; a day without one is blank, so not recorded.
  std::array<std::array<std::string_view, 31>, 13> found{};
  forEachDayRecord(bytes, year, [&](int m, int d, std::string_view record) {
    if (range.contains(year, m)) found[static_cast<std::size_t>(m)][static_cast<std::size_t>(d - 1)] = record;
  });
  for (int m = 1; m <= 12; ++m) {
    for (int d = 1; d <= daysInMonth(year, m); ++d) {
      const std::string_view bytesOfDay = found[static_cast<std::size_t>(m)][static_cast<std::size_t>(d - 1)];
      if (bytesOfDay.empty()) continue;
      const DayRecord rec = decodeRecord(bytesOfDay);
      ExportedDay day;
      day.minutes = trim(rec.Minutes);
      // Only the full-width fill goes: blanks the note itself holds come back on import.
      day.note = leftChars(rec.Note, 16);
      while (!day.note.empty() && day.note.back() == kFullSpace) day.note.pop_back();
      if (day.minutes.empty() && isBlankText(day.note)) continue;
      day.year = year;
      day.month = m;
      day.day = d;
      day.weekday = weekday(year, m, d);
      day.repetitions = repetitions(valueOf(rec.Minutes), rate);
      out.push_back(std::move(day));
    }
  }
  return out;
}

void writeCsv(std::ostream& out, const std::vector<ExportedDay>& days) {
  out << "\xEF\xBB\xBF"
      << "date,weekday,minutes,repetitions,note\r\n";
  Line line;
  for (const ExportedDay& d : days) {
    line.date(d);
    line.text += ',';
    line.weekday(d);
    (line.text += ',') += csvField(toUtf8(d.minutes));
    line.text += ',';
    line.number(d.repetitions);
    ((line.text += ',') += csvField(toUtf8(d.note))) += "\r\n";
    line.writeTo(out);
  }
}

void writeJsonLines(std::ostream& out, const std::vector<ExportedDay>& days) {
  Line line;
  for (const ExportedDay& d : days) {
    line.text += "{\"date\":\"";
    line.date(d);
    line.text += "\",\"weekday\":\"";
    line.weekday(d);
    line.text += "\",\"minutes\":";
    if (d.minutes.empty())
      line.text += "null";
    else
      line.number(integerValueOf(d.minutes));
    line.text += ",\"repetitions\":";
    line.number(d.repetitions);
    line.text += ",\"note\":";
    line.jsonString(toUtf8(d.note));
    line.text += "}\n";
    line.writeTo(out);
  }
}

int runExport(const ExportOptions& options, std::ostream& out, std::ostream& err) {
  const fs::path& folder = options.folder;
  if (reportMissingFolder(folder, err)) return kExitFound;
  std::u32string rhythm;
  if (!pathExists(settingsPath(folder))) {
    err << kProgram << ": NUVELO.INI がないため遍数は 0 です / no NUVELO.INI, so repetitions are 0\n";
  } else if (!readSettingsFile(folder)) {
    err << kProgram << ": 読み込めません / cannot read: " << pathText(settingsPath(folder)) << '\n';
    return kExitFound;
  } else {
    rhythm = readSettings(folder).personal.rate.str();
  }

  std::vector<LedgerFile> files;
  if (!listLedgerFiles(folder, files)) {
    err << kProgram << ": フォルダの中を読めません / cannot list: " << pathText(ledgerFolder(folder)) << '\n';
    return kExitFound;
  }
  // Everything is read before anything is written, so a failure leaves no half output.
  std::vector<ExportedDay> days;
  for (const LedgerFile& lf : files) {
    const auto year = yearOfFileName(lf.name);
    if (!year) continue;  // the diary never opens it either
    if (*year * 100 + 12 < options.range.from || *year * 100 + 1 > options.range.to) continue;
    const auto bytes = readYearRecords(lf.path, *year);
    if (!bytes) {
      err << kProgram << ": 読み込めません / cannot read: " << pathText(lf.path) << '\n';
      return kExitFound;
    }
    std::vector<ExportedDay> more = recordedDays(*bytes, *year, rhythm, options.range);
    days.insert(days.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  if (options.skipLabels) {
    SpecialDays specialDays;
    specialDays.requestFill();
    ErrorStreamMessages messages(err);
    std::erase_if(days, [&](const ExportedDay& d) { return labelOnly(d, specialDays, messages); });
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

namespace {

// YYYYMM with a month 01-12.
int yearMonthArgument(const std::string& option, const std::string& v) {
  const bool shape = v.size() == 6 && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
  const int ym = shape ? std::stoi(v) : 0;
  if (!shape || ym % 100 < 1 || ym % 100 > 12)
    throw UsageError{option + " には YYYYMM が要ります / " + option + " needs YYYYMM, not \"" + v + "\""};
  return ym;
}

int exportCommand(CommandLine& line, const Streams& streams) {
  ExportOptions options;
  line.oneOfTwo("--format", {"csv", ExportFormat::Csv}, {"json", ExportFormat::Json}, options.format);
  line.valued("--from", [&](const std::string& v) { options.range.from = yearMonthArgument("--from", v); });
  line.valued("--to", [&](const std::string& v) { options.range.to = yearMonthArgument("--to", v); });
  line.flag("--skip-labels", options.skipLabels);
  const auto& positional = line.parse();
  if (options.range.from > options.range.to) throw UsageError{"--from が --to より後です / --from is after --to"};
  options.folder = folderArgument(positional, 0);
  return runExport(options, streams.out, streams.err);
}

}  // namespace

Subcommand exportSubcommand() { return {"export", kExportHelp, exportCommand}; }

}  // namespace nuvelo::ledger_tool
