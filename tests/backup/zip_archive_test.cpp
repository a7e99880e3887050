// The zip container: what write makes, read gives back, and what read refuses.

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "backup/zip_archive.h"

namespace nuvelo::zip {
namespace {

// Writes a fixed list of entries to an archive in memory, reads it back and compares, then damages
// that same archive in known ways and checks that reading refuses it with the right reason. Each
// damage is a function from archive bytes to archive bytes, and the parameterized test runs once
// for each. The noise comes from a generator with a fixed seed, so the archive is the same on
// every run and the damages hit the same places.
std::string noise(std::size_t n) {
  std::mt19937 random(7);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(random() & 0xFF);
  return s;
}

// kDamages depends on this list: NUVELO.INI must stay first, since the first central record is
// taken to be its own, and its text must lie unpacked in the archive for [PERN] to be found. The
// blank year is 37 * 365 = 13505 bytes; the size check below leaves 1350 for it and everything
// else besides the noise.
const std::vector<Entry> kEntries = {
    {"NUVELO.INI", "[PERN]\r\nNAME=\x82\xA0\r\n"},
    {"REDOZAV/1998.pelrin", std::string(37 * 365, ' ')},       // deflates well
    {"REDOZAV/1999.pelrin", noise(4000)},                      // does not: stored
    {"REDOZAV/2000.pelrin", ""},                               // a year only opened
    {"REDOZAV/1998 (競合コピー 2026-12-20).pelrin", "12 45"},  // a name beyond ASCII
};

TEST(ZipArchive, GivesBackEveryEntryByteForByteInOrder) {
  const std::string archive = write(kEntries, {2026, 12, 20, 8, 15, 30});
  std::string why;
  const auto read = zip::read(archive, &why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(*read, kEntries);
  // The blank year is packed, the noise is not inflated by trying.
  EXPECT_LT(archive.size(), 4000 + 37 * 365 / 10);
}

TEST(ZipArchive, AnEmptyArchiveIsOneToo) {
  // No entries must read as an empty list, which is different from the empty optional of a
  // refusal.
  const auto read = zip::read(write({}, {}));
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->empty());
}

struct Damage {
  const char* name;
  // Takes the archive by value, so a damage edits its own copy. A plain function pointer means the
  // lambdas below can capture nothing.
  std::string (*apply)(std::string);
  const char* says;
};

// Gives npos when the part is absent, and the callers index with the result, so the part has to be
// in the archive.
std::size_t offsetOf(const std::string& s, std::string_view part) { return s.find(part); }

const Damage kDamages[] = {
    {"not a zip at all", [](std::string) { return std::string("REDOZAV"); }, "too short"},
    {"cut before its end record", [](std::string s) { return s.substr(0, s.size() - 5); }, "no end of the central"},
    {"a flipped byte in a stored entry",
     [](std::string s) {
       // '[' (0x5B) becomes 'Z' (0x5A): the length stays the same and only the checksum can tell.
       s[offsetOf(s, "[PERN]")] ^= 1;
       return s;
     },
     "CRC mismatch"},
    {"a deflated entry that ends early",
     [](std::string s) {
       // The name is 19 characters long and its first occurrence is in the local header, so this
       // is where the packed data begins. The low three bits of 0xFF announce a last block of type
       // 3, which deflate reserves, so unpacking stops there.
       const std::size_t data = offsetOf(s, "REDOZAV/1998.pelrin") + 19;
       s[data] = static_cast<char>(0xFF);
       s[data + 1] = static_cast<char>(0xFF);
       return s;
     },
     "does not unpack"},
    {"a method this reader does not know",
     [](std::string s) {
       // Central directory entry of the first file: its method field.
       const std::size_t central = s.find("PK\x01\x02");
       // Only the central record changes; the local header keeps the old method, so the reader has
       // to go by the central one to give this reason.
       s[central + 10] = 12;
       return s;
     },
     "method 12"},
    {"an encrypted entry",
     [](std::string s) {
       const std::size_t central = s.find("PK\x01\x02");
       // Bit 0 of the flags at offset 8 marks an encrypted entry; the OR leaves the other flags as
       // they were.
       s[central + 8] |= 1;
       return s;
     },
     "encrypted"},
};

class ZipDamageTest : public ::testing::TestWithParam<Damage> {};

TEST_P(ZipDamageTest, IsRefusedWithItsReason) {
  const std::string damaged = GetParam().apply(write(kEntries, {2026, 12, 20, 8, 15, 0}));
  std::string why;
  EXPECT_FALSE(zip::read(damaged, &why));
  EXPECT_NE(why.find(GetParam().says), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(Archives, ZipDamageTest, ::testing::ValuesIn(kDamages), [](const auto& info) {
  // Test names may hold only letters, digits and underscores, so "method 12" would become
  // method_12. The names in kDamages must still differ after this.
  std::string n;
  for (char c : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
});

}  // namespace
}  // namespace nuvelo::zip
