#include "cli/export_command.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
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

std::string dateText(int y, int m, int d) { return toUtf8(zeroPadded(y, 4)) + "-" + twoDigits(m) + "-" + twoDigits(d); }

std::string weekdayText(const ExportedDay& d) { return toUtf8(kWeekdays[d.weekday - 1]); }

// nlohmann writes \b and \f as short escapes and 0x7F as it is; the tool's
// JSON lines carry all three as \u00XX, and readers may compare bytes.
std::string withUnicodeControlEscapes(const std::string& dumped) {
  std::string out;
  out.reserve(dumped.size());
  for (std::size_t i = 0; i < dumped.size(); ++i) {
    const char c = dumped[i];
    if (c == '\x7F') {
      out += "\\u007f";
    } else if (c == '\\' && i + 1 < dumped.size()) {
      const char next = dumped[++i];
      if (next == 'b')
        out += "\\u0008";
      else if (next == 'f')
        out += "\\u000c";
      else
        (out += '\\') += next;
    } else {
      out += c;
    }
  }
  return out;
}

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
      // Only the full-width fill goes: blanks the note itself holds come back on import.
      day.note = leftChars(rec.Note, 16);
      while (!day.note.empty() && day.note.back() == kFullSpace) day.note.pop_back();
      if (day.minutes.empty() && isBlankText(day.note)) continue;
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
    out << dateText(d.year, d.month, d.day) << ',' << weekdayText(d) << ',' << csvField(toUtf8(d.minutes)) << ','
        << d.repetitions << ',' << csvField(toUtf8(d.note)) << "\r\n";
  }
}

void writeJsonLines(std::ostream& out, const std::vector<ExportedDay>& days) {
  for (const ExportedDay& d : days) {
    nlohmann::ordered_json line;
    line["date"] = dateText(d.year, d.month, d.day);
    line["weekday"] = weekdayText(d);
    if (d.minutes.empty())
      line["minutes"] = nullptr;
    else
      line["minutes"] = integerValueOf(d.minutes);
    line["repetitions"] = d.repetitions;
    line["note"] = toUtf8(d.note);
    out << withUnicodeControlEscapes(line.dump()) << '\n';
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
