// Year ledger records: decode any bytes, load a month from any file, save a
// month into it and check the length rules, that other months keep their bytes
// and that a reload gives back what was saved.

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "codepage/sjis.h"
#include "fuzz_check.h"
#include "ledger/ledger_file.h"
#include "text/field.h"
#include "text/text.h"

using namespace nuvelo;

namespace {

// Text a user could have put on a day line: characters taken from the input
// through the code page, so the fuzzer reaches double-byte and odd characters.
std::u32string someText(FuzzedDataProvider& in, std::size_t maxBytes) {
  return sjis::decode(in.ConsumeRandomLengthString(maxBytes));
}

bool codecKeeps(std::u32string_view t) {
  for (char32_t c : t)
    if (c == sjis::kReplacement || sjis::decode(sjis::encode(std::u32string(1, c))) != std::u32string(1, c))
      return false;
  return true;
}

std::size_t bytesOf(std::u32string_view t) {
  std::size_t n = 0;
  for (char32_t c : t) n += sjis::encodedWidth(c);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);

  // Any 37 bytes decode to a record of the fixed widths.
  const std::string raw = in.ConsumeBytesAsString(kRecordBytes);
  if (raw.size() == kRecordBytes) {
    const DayRecord r = decodeRecord(raw);
    FUZZ_CHECK(r.Month.str().size() == 2 && r.Minutes.str().size() == 3 && r.Note.str().size() == 32);
    const std::string again = encodeRecord(r);
    FUZZ_CHECK(again.size() == kRecordBytes);
    // Bytes the code page reads and writes back unchanged survive a decode and encode.
    if (sjis::encode(sjis::decode(raw.substr(0, 2))) == raw.substr(0, 2) &&
        sjis::encode(sjis::decode(raw.substr(2, 3))) == raw.substr(2, 3) &&
        sjis::encode(sjis::decode(raw.substr(5, 32))) == raw.substr(5, 32))
      FUZZ_CHECK(again == raw);
    FUZZ_CHECK(decodeRecord(again) == decodeRecord(encodeRecord(decodeRecord(again))));
  }

  // The month: usually a real one, sometimes any two characters.
  std::u32string month;
  if (in.ConsumeBool())
    month = zeroPadded(in.ConsumeIntegralInRange(1, 12), 2);
  else
    month = fixedText(someText(in, 4), 2);
  const std::size_t days = in.ConsumeIntegralInRange<std::size_t>(28, 31);
  const std::size_t bound =
      in.ConsumeBool() ? (in.ConsumeBool() ? 365 : 366) : in.ConsumeIntegralInRange<std::size_t>(0, 40);

  // The days as the save builds them from the day lines.
  DayRecords records(days, DayRecord::blank());
  const int written = in.ConsumeIntegralInRange(0, 4);
  for (int k = 0; k < written; ++k) {
    DayRecord& r = records[in.ConsumeIntegralInRange<std::size_t>(0, days - 1)];
    r.Minutes = rightAligned(in.ConsumeBool() ? decimalText(in.ConsumeIntegralInRange(0, 999)) : someText(in, 6), 3);
    r.Note = fullWidthFilled(someText(in, 40), 16);
  }
  for (DayRecord& r : records) r.Month = month;

  // Build the file from whole records of a few months plus an optional trailing piece.
  std::string file;
  const int pieces = in.ConsumeIntegralInRange(0, 12);
  for (int p = 0; p < pieces; ++p) {
    const std::string m = in.ConsumeBool() ? sjis::encode(month) : in.ConsumeBytesAsString(2);
    const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, 31);
    for (std::size_t k = 0; k < n; ++k) {
      std::string rec = (m + "   " + std::string(32, ' ')).substr(0, kRecordBytes);
      if (in.ConsumeBool()) rec = (m + in.ConsumeBytesAsString(35) + std::string(37, ' ')).substr(0, kRecordBytes);
      file += rec;
    }
  }
  if (in.ConsumeBool()) file += in.ConsumeBytesAsString(in.ConsumeIntegralInRange<std::size_t>(0, 36));
  file += in.ConsumeRemainingBytesAsString();

  // The month as a record's first two bytes hold it (a character that does not fit is dropped).
  DayRecord probe;
  probe.Month = month;
  const std::string monthBytes = encodeRecord(probe).substr(0, 2);
  const std::size_t whole = file.size() / kRecordBytes;
  auto isMonth = [&](const std::string& f, std::size_t r) { return f.compare(r * kRecordBytes, 2, monthBytes) == 0; };

  // Load: the month's records in file order within the bound, the rest blank.
  DayRecords loaded(days);
  loadMonth(file, month, bound, loaded);
  {
    std::size_t i = 0;
    for (std::size_t r = 0; r < whole && r < bound && i < days; ++r)
      if (isMonth(file, r)) {
        FUZZ_CHECK(loaded[i] == decodeRecord(file.substr(r * kRecordBytes, kRecordBytes)));
        ++i;
      }
    for (; i < days; ++i) FUZZ_CHECK(loaded[i] == DayRecord::blank());
  }

  // Save.
  const SaveResult saved = saveMonth(file, month, bound, records);
  const std::string& out = saved.bytes;
  std::size_t found = 0;  // records of the month within the bound
  for (std::size_t r = 0; r < whole && r < bound; ++r) found += isMonth(file, r) ? 1 : 0;
  const bool appends = found < days && whole < bound;
  if (appends) {
    // The days not yet in the file follow the last whole record; a trailing piece goes.
    FUZZ_CHECK(out.size() == (whole + days - found) * kRecordBytes);
  } else {
    FUZZ_CHECK(out.size() == file.size());
  }
  if (file.size() % kRecordBytes == 0) FUZZ_CHECK(out.size() % kRecordBytes == 0);
  FUZZ_CHECK(saved.complete == (found >= days || whole < bound));

  // In file order: the month's records within the bound take the days, one
  // each; every other record keeps its bytes, and the days left over follow.
  {
    std::size_t i = 0;
    for (std::size_t r = 0; r < whole; ++r) {
      if (r < bound && isMonth(file, r) && i < days) {
        FUZZ_CHECK(out.compare(r * kRecordBytes, kRecordBytes, encodeRecord(records[i])) == 0);
        ++i;
      } else {
        FUZZ_CHECK(out.compare(r * kRecordBytes, kRecordBytes, file, r * kRecordBytes, kRecordBytes) == 0);
      }
    }
    if (appends) {
      for (std::size_t r = whole; i < days; ++r, ++i)
        FUZZ_CHECK(out.compare(r * kRecordBytes, kRecordBytes, encodeRecord(records[i])) == 0);
    } else {
      FUZZ_CHECK(out.compare(whole * kRecordBytes, std::string::npos, file, whole * kRecordBytes) == 0);
    }
    FUZZ_CHECK(i == (saved.complete ? days : found));
  }

  // A reload gives back what was saved; exactly, when every field fits its bytes.
  if (saved.complete) {
    DayRecords reloaded(days);
    loadMonth(out, month, std::max(bound, out.size() / kRecordBytes), reloaded);
    for (std::size_t d = 0; d < days; ++d) {
      FUZZ_CHECK(encodeRecord(reloaded[d]) == encodeRecord(records[d]));
      const DayRecord& r = records[d];
      if (codecKeeps(r.Month.str()) && codecKeeps(r.Minutes.str()) && codecKeeps(r.Note.str()) &&
          bytesOf(r.Month.str()) <= 2 && bytesOf(r.Minutes.str()) <= 3)
        FUZZ_CHECK(reloaded[d] == r);
    }
    // Saving the same days again changes nothing.
    FUZZ_CHECK(saveMonth(out, month, bound, records).bytes == out);
  }
  return 0;
}
