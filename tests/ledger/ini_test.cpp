/*
 * Checks how an INI document is parsed, looked up, edited and turned back into bytes. A table of
 * small files covers lookups. The write tests then call set() and compare the whole output of
 * bytes(), so a stray change to a neighbouring line, line ending or blank fails as well. The last
 * test feeds in random bytes and parses the written result again.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ledger/ini_file.h"

namespace nuvelo::ini {
namespace {

// "　" in Shift_JIS.
const std::string kFullSpace = "\x81\x40";

// An empty optional means the key is not found, which differs from a key present with an empty
// value (see empty_value).
struct ReadCase {
  const char* name;
  std::string file;
  std::string section, key;
  std::optional<std::string> value;
};
class IniReadTest : public ::testing::TestWithParam<ReadCase> {};
TEST_P(IniReadTest, Value) {
  EXPECT_EQ(Document(GetParam().file).value(GetParam().section, GetParam().key), GetParam().value);
}
// Only the first section of a name is searched: in duplicate_section_first_counts the key stands
// in the second [PERN] and is not found. nul_bytes passes explicit lengths because a plain literal
// would end at the NUL; its 14 bytes stop after the final \r, so that line ends in a lone CR.
INSTANTIATE_TEST_SUITE_P(
    Files, IniReadTest,
    ::testing::Values(
        ReadCase{"crlf", "[PERN]\r\nNOWYM=199812\r\n", "PERN", "NOWYM", "199812"},
        ReadCase{"lf", "[PERN]\nNOWYM=199812\n", "PERN", "NOWYM", "199812"},
        ReadCase{"cr", "[PERN]\rRIZUMU=3000\rNOWYM=199812\r", "PERN", "NOWYM", "199812"},
        ReadCase{"mixed", "[PERN]\r\nA=1\nB=2\rNOWYM=3", "PERN", "NOWYM", "3"},
        ReadCase{"no_final_newline", "[PERN]\r\nNOWYM=199812", "PERN", "NOWYM", "199812"},
        ReadCase{"case_of_names", "[pern]\r\nnowym=199812\r\n", "PERN", "NOWYM", "199812"},
        ReadCase{"blanks_around", " [ PERN ] \r\n \tNOWYM \t= \t199812 \t\r\n", "PERN", "NOWYM", "199812"},
        ReadCase{"full_width_space_kept", "[PERN]\r\nNAME=" + kFullSpace + "\x82\xA0" + kFullSpace + " \r\n", "PERN",
                 "NAME", kFullSpace + "\x82\xA0" + kFullSpace},
        ReadCase{"empty_value", "[PERN]\r\nNOWYM=\r\n", "PERN", "NOWYM", ""},
        ReadCase{"value_with_equals", "[PERN]\r\nK=a=b\r\n", "PERN", "K", "a=b"},
        ReadCase{"comment_is_no_key", "[PERN]\r\n;NOWYM=1\r\n", "PERN", "NOWYM", std::nullopt},
        ReadCase{"comment_then_key", "[PERN]\r\n; NOWYM=1\r\nNOWYM=2\r\n", "PERN", "NOWYM", "2"},
        ReadCase{"other_section", "[X]\r\nNOWYM=1\r\n[PERN]\r\nRIZUMU=3000\r\n", "PERN", "NOWYM", std::nullopt},
        ReadCase{"key_before_any_section", "NOWYM=1\r\n[PERN]\r\n", "PERN", "NOWYM", std::nullopt},
        ReadCase{"missing_section", "[X]\r\nNOWYM=1\r\n", "PERN", "NOWYM", std::nullopt},
        ReadCase{"empty_file", "", "PERN", "NOWYM", std::nullopt},
        ReadCase{"duplicate_key_first_counts", "[PERN]\r\nNOWYM=1\r\nNOWYM=2\r\n", "PERN", "NOWYM", "1"},
        ReadCase{"duplicate_section_first_counts", "[PERN]\r\nA=1\r\n[PERN]\r\nNOWYM=2\r\n", "PERN", "NOWYM",
                 std::nullopt},
        ReadCase{"unclosed_header", "[PERN\r\nNOWYM=5\r\n", "PERN", "NOWYM", "5"},
        ReadCase{"line_without_equals", "[PERN]\r\nNOWYM\r\nNOWYM=6\r\n", "PERN", "NOWYM", "6"},
        ReadCase{"nul_bytes", std::string("[PERN]\r\nK=a\0b\r\n", 14), "PERN", "K", std::string("a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniWriteTest, EmptyFileGetsSectionAndKeyInCrLf) {
  Document d("");
  d.set("PERN", "NAME", "x");
  d.set("PERN", "BIRTH", "2001/01/01");
  EXPECT_EQ(d.bytes(), "[PERN]\r\nNAME=x\r\nBIRTH=2001/01/01\r\n");
}

// The replaced line is written anew with the caller's spelling of the key, no blanks and CR LF,
// even where its neighbours end in LF.
TEST(IniWriteTest, ReplacingChangesOnlyThatLine) {
  const std::string before = "; my diary\n[X]\nNOWYM=1\n\n[PERN]\nNAME=a\n ; note\n  nowym = 199801  \nRIZUMU=3000";
  Document d(before);
  d.set("PERN", "NOWYM", "199812");
  const std::string want = "; my diary\n[X]\nNOWYM=1\n\n[PERN]\nNAME=a\n ; note\nNOWYM=199812\r\nRIZUMU=3000";
  EXPECT_EQ(d.bytes(), want);
  EXPECT_EQ(d.value("X", "NOWYM"), "1");
}

// The new key goes after the section's last non-blank line, so the blank line before [OTHER] still
// separates the two.
TEST(IniWriteTest, AddsAKeyAtTheEndOfItsSectionOnly) {
  Document d("[PERN]\r\nNAME=a\r\n\r\n[OTHER]\r\nK=v\r\n");
  d.set("PERN", "NOWYM", "199812");
  EXPECT_EQ(d.bytes(), "[PERN]\r\nNAME=a\r\nNOWYM=199812\r\n\r\n[OTHER]\r\nK=v\r\n");
}

// The open last line must get its CR LF first; otherwise the addition would run on from it, as in
// K=v[PERN].
TEST(IniWriteTest, AddsAMissingSectionAfterAnUnterminatedLastLine) {
  Document d("[OTHER]\nK=v");
  d.set("PERN", "NOWYM", "199812");
  EXPECT_EQ(d.bytes(), "[OTHER]\nK=v\r\n[PERN]\r\nNOWYM=199812\r\n");
  Document e("[PERN]\nK=v");
  e.set("PERN", "NOWYM", "1");
  EXPECT_EQ(e.bytes(), "[PERN]\nK=v\r\nNOWYM=1\r\n");
}

// Lookups take the first duplicate, so changing a later one would leave value() returning 1.
TEST(IniWriteTest, DuplicatesChangeTheKeyThatIsRead) {
  Document d("[PERN]\r\nNOWYM=1\r\nNOWYM=2\r\n[PERN]\r\nNOWYM=3\r\n");
  d.set("PERN", "NOWYM", "9");
  EXPECT_EQ(d.bytes(), "[PERN]\r\nNOWYM=9\r\nNOWYM=2\r\n[PERN]\r\nNOWYM=3\r\n");
  EXPECT_EQ(d.value("PERN", "NOWYM"), "9");
}

// CR and LF are dropped from the value; kept, they would make the middle part a NOWYM key of its
// own.
TEST(IniWriteTest, LineBreaksInAValueAddNoLines) {
  Document d("[PERN]\r\n");
  d.set("PERN", "NAME", "a\r\nNOWYM=1\nb");
  EXPECT_EQ(d.bytes(), "[PERN]\r\nNAME=aNOWYM=1b\r\n");
  EXPECT_FALSE(d.value("PERN", "NOWYM").has_value());
}

// Mixed line endings, a leading byte order mark and an unfinished last line must all come back
// without normalising.
TEST(IniWriteTest, UnchangedDocumentKeepsEveryByte) {
  const std::string odd = "\xEF\xBB\xBF[PERN]\r\r\n\n\tA = 1 \r\n;c\rB";
  EXPECT_EQ(Document(odd).bytes(), odd);
}

// Random bytes: every lookup has an answer and a written key reads back.
TEST(IniWriteTest, GarbageNeverBreaksReadOrWrite) {
  // The fixed seed repeats the same inputs on each run, so the i printed on failure identifies the
  // input.
  std::mt19937 rng(1);
  std::uniform_int_distribution<int> byte(0, 255), len(0, 600);
  const char alphabet[] = "[]=;\r\n \tPERNOWYM\x81\x40";
  // The bounds are inclusive and sizeof counts the terminating NUL, so the last usable index is
  // sizeof - 2.
  std::uniform_int_distribution<int> pick(0, sizeof alphabet - 2);
  for (int i = 0; i < 3000; ++i) {
    std::string s(static_cast<std::size_t>(len(rng)), '\0');
    // Odd rounds use arbitrary bytes; even rounds draw on INI punctuation and the letters of the
    // names, which makes near-valid sections and keys likelier.
    for (char& c : s) c = (i % 2) ? static_cast<char>(byte(rng)) : alphabet[pick(rng)];
    Document d(s);
    ASSERT_EQ(d.bytes(), s);
    (void)d.value("PERN", "NOWYM");
    d.set("PERN", "NOWYM", "199812");
    ASSERT_EQ(d.value("PERN", "NOWYM"), "199812") << i;
    // Parsing the output again shows that the key is in the bytes themselves, not just in the
    // edited object.
    ASSERT_EQ(Document(d.bytes()).value("PERN", "NOWYM"), "199812") << i;
  }
}

}  // namespace
}  // namespace nuvelo::ini
