#include "ledger/ledger_file.h"

#include "calendar/calendar_math.h"
#include "codepage/sjis.h"
#include "ledger/settings_file.h"
#include "platform/atomic_file.h"

namespace nuvelo {
namespace {

std::string fieldBytes(std::u32string_view text, std::size_t width) {
  std::string b = sjis::encode(text);
  // Cut without splitting a double-byte character, then fill with spaces.
  if (b.size() > width) {
    std::size_t i = 0;
    for (char32_t c : text) {
      const std::size_t w = sjis::encodedWidth(c);
      if (i + w > width) break;
      i += w;
    }
    b.resize(i);
  }
  b.resize(width, ' ');
  return b;
}

}  // namespace

std::filesystem::path ledgerFolder(const std::filesystem::path& appFolder) { return appFolder / kLedgerFolder; }

std::filesystem::path ledgerFilePath(const std::filesystem::path& appFolder, std::string_view yearText) {
  return ledgerFolder(appFolder) / (std::string(yearText) + kLedgerExtension);
}

std::optional<std::string> readYearRecords(const std::filesystem::path& path, int year, FileError* why) {
  return readFilePrefix(path, static_cast<std::size_t>(daysInYear(year)) * kRecordBytes, why);
}

std::optional<std::string> readYearFile(const std::filesystem::path& path, FileError* why) {
  return readFileWithin(path, kYearFileLimit, why);
}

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

std::size_t removeStaleSaves(const FolderLock& lock, const std::filesystem::path& appFolder) {
  return removeStaleTemporaryFiles(lock, appFolder, [](std::string_view name) { return name == kSettingsFileName; }) +
         removeStaleTemporaryFiles(lock, ledgerFolder(appFolder),
                                   [](std::string_view name) { return yearOfFileName(name).has_value(); });
}

DayRecord DayRecord::blank() {
  DayRecord r;
  r.Note = std::u32string(16, kFullSpace);
  return r;
}

std::string encodeRecord(const DayRecord& record) {
  return fieldBytes(record.Month.str(), 2) + fieldBytes(record.Minutes.str(), 3) + fieldBytes(record.Note.str(), 32);
}

DayRecord decodeRecord(std::string_view b) {
  DayRecord r;
  r.Month = sjis::decode(b.substr(0, 2));
  r.Minutes = sjis::decode(b.substr(2, 3));
  r.Note = sjis::decode(b.substr(5, 32));
  return r;
}

// A field of digits and spaces alone (what the entry dialog writes) is read
// here: blanks are skipped between digits, so its value is its digits. Code
// page 932 maps every byte below 0x80 to the character of that code, so any
// other such field is read as it stands; the rest goes through the decoder.
std::int64_t recordMinutes(std::string_view b) {
  const std::string_view field = b.substr(2, 3);
  std::int64_t digits = 0;
  bool plain = true;
  for (const char c : field) {
    if (c >= '0' && c <= '9')
      digits = digits * 10 + (c - '0');
    else if (c != ' ')
      plain = false;
  }
  if (plain) return digits;
  char32_t chars[3];
  for (std::size_t i = 0; i < field.size(); ++i) {
    const auto byte = static_cast<unsigned char>(field[i]);
    if (byte >= 0x80) return integerValueOf(sjis::decode(field));
    chars[i] = byte;
  }
  return integerValueOf(std::u32string_view(chars, field.size()));
}

namespace {
// Records are compared on their month bytes only, which is what the month field decodes from.
bool monthMatches(std::string_view file, std::size_t r, const std::string& monthBytes) {
  return file.compare(r * kRecordBytes, 2, monthBytes) == 0;
}
}  // namespace

void loadMonth(std::string_view file, std::u32string_view month, std::size_t recordBound, DayRecords& records) {
  for (auto& rec : records) rec = DayRecord::blank();
  const std::string monthBytes = fieldBytes(month, 2);
  const std::size_t whole = file.size() / kRecordBytes;
  std::size_t i = 0;
  for (std::size_t r = 0; r < recordBound && r < whole && i < records.size(); ++r) {
    if (monthMatches(file, r, monthBytes)) records[i++] = decodeRecord(file.substr(r * kRecordBytes, kRecordBytes));
  }
}

SaveResult saveMonth(std::string_view file, std::u32string_view month, std::size_t recordBound,
                     const DayRecords& records) {
  SaveResult out;
  out.bytes.assign(file);
  const std::string monthBytes = fieldBytes(month, 2);
  const std::size_t whole = file.size() / kRecordBytes;
  std::size_t i = 0;
  std::size_t r = 0;
  for (; r < recordBound && i < records.size(); ++r) {
    if (r >= whole) {
      // End of file: the rest of the month goes here; a trailing piece is overwritten.
      out.bytes.resize(r * kRecordBytes);
      for (; i < records.size(); ++i) out.bytes += encodeRecord(records[i]);
      break;
    }
    if (monthMatches(file, r, monthBytes))
      out.bytes.replace(r * kRecordBytes, kRecordBytes, encodeRecord(records[i++]));
  }
  out.complete = (i == records.size());
  return out;
}

}  // namespace nuvelo
