/*
 * Writes and reads zip archives held wholly in memory. write appends a local header, name and data
 * for each entry while it builds the central directory in a second string, which then follows the
 * data and is closed by the end record. read goes the other way: it finds the end record from the
 * back, follows it to the directory and takes sizes, method and CRC from there, using the local
 * header only to find where the data starts. get16 and get32 check no bounds, so read has to test
 * an offset before using them.
 */
#include "backup/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace nuvelo::zip {

namespace {

// Stored low byte first, so this one appears in the file as "PK" followed by the bytes 3 and 4.
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::size_t kLocalHeaderBytes = 30;
constexpr std::size_t kCentralHeaderBytes = 46;
constexpr std::size_t kEndBytes = 22;
constexpr std::uint16_t kNeeded = 20;             // 2.0: deflate
constexpr std::uint16_t kMadeBy = (3 << 8) | 20;  // Unix, 2.0: the entries carry a file mode
constexpr std::uint16_t kUtf8Names = 0x0800;      // general purpose bit 11
constexpr std::uint16_t kEncrypted = 0x0001;
constexpr std::uint32_t kFileMode = 0100644u << 16;  // a plain file, rw-r--r--
constexpr std::uint16_t kStored = 0, kDeflated = 8;
// More than any generation holds: a damaged or hostile archive cannot make the reader allocate without end.
constexpr std::size_t kMostBytes = 256u << 20;

// Writes byte by byte, low byte first, whatever the machine's own order. Bits above the sixteenth
// are dropped.
void put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// Needs at + 1 inside `b`. The step through unsigned char matters: where char is signed, a byte of
// 0x80 or more would widen to a negative number and fill the upper bits.
std::uint32_t get16(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}
std::uint32_t get32(std::string_view b, std::size_t at) { return get16(b, at) | get16(b, at + 2) << 16; }

std::uint32_t crcOf(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      ::crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Raw deflate (no zlib header), as the zip method 8 holds it; nothing when zlib fails.
std::optional<std::string> deflated(std::string_view bytes) {
  z_stream s{};
  if (deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  // deflateBound gives the most that one Z_FINISH call can need, so a single deflate call is
  // enough and the string is cut to length afterwards.
  std::string out(deflateBound(&s, static_cast<uLong>(bytes.size())), '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  s.avail_in = static_cast<uInt>(bytes.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

// Unpacks raw deflate data to exactly `size` bytes, or gives nothing.
std::optional<std::string> inflated(std::string_view data, std::size_t size) {
  z_stream s{};
  if (inflateInit2(&s, -MAX_WBITS) != Z_OK) return std::nullopt;
  std::string out(size, '\0');
  // One byte more than expected: a stream that holds more than its size says does not end in the buffer.
  out.push_back('\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&s, Z_FINISH);
  // The stream must end, yield the expected size and use up its input. With size 10 the buffer
  // holds 11 bytes: a stream of 11 may still end there, but total_out then differs from 10; bytes
  // left over after the stream are refused as well.
  const bool whole = result == Z_STREAM_END && s.total_out == size && s.avail_in == 0;
  inflateEnd(&s);
  if (!whole) return std::nullopt;
  out.resize(size);
  return out;
}

// Five bits of hours, six of minutes, five of two-second units, so odd seconds are rounded down:
// 13:45:31 gives 26624 + 1440 + 15 = 28079, which reads back as 13:45:30.
std::uint16_t dosTime(const Stamp& t) {
  if (t.year < 1980) return 0;
  return static_cast<std::uint16_t>(t.hour << 11 | t.minute << 5 | t.second / 2);
}
// Seven bits count the years from 1980, which makes 2107 the last; a later year is held there with
// its month and day unchanged. 1998-03-02 gives 18 << 9 | 3 << 5 | 2 = 9314.
std::uint16_t dosDate(const Stamp& t) {
  if (t.year < 1980) return static_cast<std::uint16_t>(1 << 5 | 1);
  return static_cast<std::uint16_t>((std::min(t.year, 2107) - 1980) << 9 | t.month << 5 | t.day);
}

void refuse(std::string* why, const std::string& text) {
  if (why) *why = text;
}

}  // namespace

std::string write(const std::vector<Entry>& entries, const Stamp& stamp) {
  std::string out, directory;
  for (const Entry& e : entries) {
    const std::optional<std::string> packed = deflated(e.bytes);
    // Also falls back to storing when zlib failed. An empty entry is stored, since no deflate
    // stream is shorter than zero bytes.
    const bool deflate = packed && packed->size() < e.bytes.size();
    const std::string_view data = deflate ? std::string_view(*packed) : std::string_view(e.bytes);
    const std::uint16_t method = deflate ? kDeflated : kStored;
    const std::uint32_t crc = crcOf(e.bytes);
    // Taken before the local header is appended, because the directory entry has to point at that
    // header.
    const auto offset = static_cast<std::uint32_t>(out.size());
    // Local and central headers share this run of fields in the same order; writing both through
    // one lambda keeps them in agreement.
    const auto fields = [&](std::string& to) {
      put16(to, kNeeded);
      put16(to, kUtf8Names);
      put16(to, method);
      put16(to, dosTime(stamp));
      put16(to, dosDate(stamp));
      put32(to, crc);
      put32(to, static_cast<std::uint32_t>(data.size()));
      put32(to, static_cast<std::uint32_t>(e.bytes.size()));
      put16(to, static_cast<std::uint32_t>(e.name.size()));
      put16(to, 0);  // no extra field
    };
    put32(out, kLocalHeader);
    fields(out);
    out += e.name;
    out += data;

    put32(directory, kCentralHeader);
    put16(directory, kMadeBy);
    fields(directory);
    put16(directory, 0);  // no comment
    put16(directory, 0);  // disk 0
    put16(directory, 0);  // internal attributes
    put32(directory, kFileMode);
    put32(directory, offset);
    directory += e.name;
  }
  // Must be read before the directory is appended, when the output still ends where the directory
  // will begin.
  const auto directoryOffset = static_cast<std::uint32_t>(out.size());
  out += directory;
  put32(out, kEndOfDirectory);
  put16(out, 0);
  put16(out, 0);
  // The entries in this part and the entries in all; they are equal because the archive is a
  // single part.
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put32(out, static_cast<std::uint32_t>(directory.size()));
  put32(out, directoryOffset);
  put16(out, 0);  // no comment
  return out;
}

std::optional<std::vector<Entry>> read(std::string_view b, std::string* why) {
  std::vector<Entry> entries;
  const auto fail = [&](const std::string& text) -> std::optional<std::vector<Entry>> {
    refuse(why, text);
    return std::nullopt;
  };
  // The end record sits at the very end, or before a comment of at most 65535 bytes.
  if (b.size() < kEndBytes) return fail("too short for a zip archive");
  std::optional<std::size_t> end;
  // Both ends count: an archive of 100000 bytes is searched from 99978 down to 34443.
  const std::size_t lowest = b.size() > kEndBytes + 0xFFFF ? b.size() - kEndBytes - 0xFFFF : 0;
  // Starts one too high because the condition decrements before the body runs; this also lets the
  // search reach offset 0 without the unsigned index wrapping there.
  for (std::size_t at = b.size() - kEndBytes + 1; at-- > lowest;) {
    // The comment length must lead exactly to the end of the bytes, so the signature turning up by
    // chance in a comment is normally passed over.
    if (get32(b, at) == kEndOfDirectory && at + kEndBytes + get16(b, at + 20) == b.size()) {
      end = at;
      break;
    }
  }
  if (!end) return fail("no end of the central directory: not a zip archive");
  const std::size_t count = get16(b, *end + 10);
  const std::size_t directorySize = get32(b, *end + 12);
  const std::size_t directoryOffset = get32(b, *end + 16);
  if (get16(b, *end + 4) != 0 || get16(b, *end + 6) != 0 || get16(b, *end + 8) != count)
    return fail("an archive in several parts");
  // These all-ones values are how zip says that the real number is in a zip64 record.
  if (count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) return fail("a zip64 archive");
  // Compares by subtraction, after the offset is known to be no greater than *end, so the sum
  // cannot overflow.
  if (directoryOffset > *end || directorySize > *end - directoryOffset)
    return fail("the central directory lies outside the archive");

  std::size_t at = directoryOffset, total = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (at + kCentralHeaderBytes > directoryOffset + directorySize || get32(b, at) != kCentralHeader)
      return fail("entry " + std::to_string(k + 1) + ": broken central directory");
    const std::uint32_t flags = get16(b, at + 8), method = get16(b, at + 10), crc = get32(b, at + 16);
    const std::size_t packed = get32(b, at + 20), size = get32(b, at + 24);
    const std::size_t nameLength = get16(b, at + 28), extra = get16(b, at + 30), comment = get16(b, at + 32);
    const std::size_t local = get32(b, at + 42);
    if (at + kCentralHeaderBytes + nameLength > directoryOffset + directorySize)
      return fail("entry " + std::to_string(k + 1) + ": broken central directory");
    std::string name(b.substr(at + kCentralHeaderBytes, nameLength));
    const std::string which = "entry " + name + ": ";
    // The extra field and comment are skipped unread. If they lead past the directory, the header
    // check of the next turn refuses the archive.
    at += kCentralHeaderBytes + nameLength + extra + comment;
    if (flags & kEncrypted) return fail(which + "encrypted");
    if (method != kStored && method != kDeflated) return fail(which + "method " + std::to_string(method));
    if (packed == 0xFFFFFFFF || size == 0xFFFFFFFF) return fail(which + "zip64 sizes");
    // Adds the declared size before unpacking, so the limit applies before inflated allocates its
    // buffer.
    total += size;
    if (total > kMostBytes) return fail(which + "more than " + std::to_string(kMostBytes) + " bytes in all");
    if (local + kLocalHeaderBytes > directoryOffset || get32(b, local) != kLocalHeader)
      return fail(which + "no local header where the directory says");
    // Uses the local header's own name and extra lengths, as its extra field may differ in length
    // from the directory's.
    const std::size_t data = local + kLocalHeaderBytes + get16(b, local + 26) + get16(b, local + 28);
    if (data > directoryOffset || packed > directoryOffset - data) return fail(which + "data outside the archive");
    const std::string_view stored = b.substr(data, packed);
    std::optional<std::string> bytes;
    // Stored data is its own unpacked form, so the two sizes have to be equal.
    if (method == kStored)
      bytes = packed == size ? std::optional<std::string>(std::string(stored)) : std::nullopt;
    else
      bytes = inflated(stored, size);
    if (!bytes) return fail(which + "the data does not unpack to its size");
    if (crcOf(*bytes) != crc) return fail(which + "CRC mismatch");
    entries.push_back({std::move(name), std::move(*bytes)});
  }
  return entries;
}

}  // namespace nuvelo::zip
