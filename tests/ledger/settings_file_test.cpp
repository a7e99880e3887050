#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "codepage/sjis.h"
#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "support/temp_folder.h"

namespace nuvelo {
namespace {
namespace fs = std::filesystem;
using testing::TempFolder;

const std::u32string kFull = U"\u3000";

class SettingsFileTest : public ::testing::Test {
 protected:
  fs::path ini() const { return tmp.path() / "NUVELO.INI"; }
  void put(const std::string& bytes) const { ASSERT_TRUE(replaceFileAtomically(ini(), bytes)); }
  std::string bytes() const { return readWholeFile(ini()).value_or("<none>"); }
  TempFolder tmp;
};

TEST_F(SettingsFileTest, MissingFileReadsEmptyAndIsNotCreated) {
  EXPECT_FALSE(settingsFileExists(tmp.path()));
  EXPECT_EQ(readSetting(tmp.path(), "NOWYM"), U"");
  EXPECT_FALSE(fs::exists(ini()));
}

TEST_F(SettingsFileTest, PresenceIsOfExactlyThatFile) {
  fs::create_directory(tmp.path() / "sub");
  std::ofstream(tmp.path() / "sub" / "NUVELO.INI") << "[PERN]\r\n";
  EXPECT_FALSE(settingsFileExists(tmp.path()));
  put("");
  EXPECT_TRUE(settingsFileExists(tmp.path()));
  fs::remove(ini());
  fs::create_directory(ini());
  EXPECT_FALSE(settingsFileExists(tmp.path()));
}

TEST_F(SettingsFileTest, SavingIntoAMissingFileGivesExactlyTheseBytes) {
  const std::u32string name = U"あいうえ" + std::u32string(8, U'\u3000');
  ASSERT_TRUE(writeSetting(tmp.path(), "NAME", name));
  ASSERT_TRUE(writeSetting(tmp.path(), "BIRTH", U"2001/01/01"));
  ASSERT_TRUE(writeSetting(tmp.path(), "RIZUMU", U"3000"));
  ASSERT_TRUE(writeSetting(tmp.path(), "NOWYM", U"199812"));
  std::string fill;
  for (int i = 0; i < 8; ++i) fill += "\x81\x40";
  EXPECT_EQ(bytes(), "[PERN]\r\nNAME=\x82\xA0\x82\xA2\x82\xA4\x82\xA6" + fill +
                         "\r\nBIRTH=2001/01/01\r\nRIZUMU=3000\r\nNOWYM=199812\r\n");
  // The full-width fill is part of the value and comes back whole.
  EXPECT_EQ(readSetting(tmp.path(), "NAME"), name);
  EXPECT_EQ(readSetting(tmp.path(), "BIRTH"), U"2001/01/01");
  EXPECT_EQ(readSetting(tmp.path(), "RIZUMU"), U"3000");
  EXPECT_EQ(readSetting(tmp.path(), "NOWYM"), U"199812");
}

// The diary's own sections: written only into a file that exists, after the
// [PERN] lines, which keep every byte.
TEST_F(SettingsFileTest, OwnSectionsNeverStartAFileAndLeavePernAsItIs) {
  EXPECT_FALSE(writeSettingsIn(tmp.path(), "NUVELO", {{"HOLIDAYS", U"LAW"}}));
  EXPECT_FALSE(fs::exists(ini()));
  const std::string pern = "[PERN]\r\nNAME=x\r\nRIZUMU=3000\nNOWYM=199812";  // mixed line ends, no last one
  put(pern);
  ASSERT_TRUE(writeSettingsIn(tmp.path(), "NUVELO", {{"HOLIDAYS", U"LAW"}}));
  ASSERT_TRUE(writeSettingsIn(tmp.path(), "GOAL", {{"TARGET", U"1000000"}, {"FROM", U"2026/01/01"}}));
  ASSERT_TRUE(writeSettingsIn(tmp.path(), "NUVELO", {{"HOLIDAYS", U"TABLE"}}));
  const std::string after = bytes();
  EXPECT_EQ(after.substr(0, pern.size()), pern);
  EXPECT_EQ(readSettingIn(tmp.path(), "NUVELO", "HOLIDAYS"), U"TABLE");
  EXPECT_EQ(readSettingIn(tmp.path(), "GOAL", "FROM"), U"2026/01/01");
  EXPECT_EQ(readSettingIn(tmp.path(), "GOAL", "HOLIDAYS"), U"");
  EXPECT_EQ(readSetting(tmp.path(), "NOWYM"), U"199812");
  EXPECT_EQ(after.find("HOLIDAYS"), after.rfind("HOLIDAYS"));  // one line, rewritten in place
}

TEST_F(SettingsFileTest, SavingTwiceKeepsEachKeyOnce) {
  for (const auto& [name, ym] : {std::pair{U"あ", U"199812"}, std::pair{U"いろは", U"200001"}}) {
    writeSetting(tmp.path(), "NAME", (std::u32string(name) + std::u32string(11, U'\u3000')).substr(0, 12));
    writeSetting(tmp.path(), "BIRTH", U"2001/01/01");
    writeSetting(tmp.path(), "RIZUMU", U"4000");
    writeSetting(tmp.path(), "NOWYM", ym);
  }
  std::string fill;
  for (int i = 0; i < 11; ++i) fill += "\x81\x40";
  EXPECT_EQ(bytes(), "[PERN]\r\nNAME=\x82\xA2\x82\xEB\x82\xCD" + fill.substr(0, 18) +
                         "\r\nBIRTH=2001/01/01\r\nRIZUMU=4000\r\nNOWYM=200001\r\n");
}

TEST_F(SettingsFileTest, TwelveFullWidthCharactersWithoutFill) {
  const std::u32string name = U"あいうえおかきくけこさし";
  writeSetting(tmp.path(), "NAME", name);
  EXPECT_EQ(readSetting(tmp.path(), "NAME"), name);
}

TEST_F(SettingsFileTest, AWriteChangesNoOtherLine) {
  const std::string before =
      "; kept\n[Other]\nNOWYM=111111\n[pern]\nname = \x82\xA0\n\tBIRTH=1999/09/09\t\nnowym=199801\nX=\xFF\xFE\n";
  put(before);
  ASSERT_TRUE(writeSetting(tmp.path(), "NOWYM", U"199812"));
  EXPECT_EQ(
      bytes(),
      "; kept\n[Other]\nNOWYM=111111\n[pern]\nname = \x82\xA0\n\tBIRTH=1999/09/09\t\nNOWYM=199812\r\nX=\xFF\xFE\n");
  ASSERT_TRUE(writeSetting(tmp.path(), "RIZUMU", U"3000"));
  EXPECT_EQ(bytes(),
            "; kept\n[Other]\nNOWYM=111111\n[pern]\nname = \x82\xA0\n\tBIRTH=1999/09/09\t\nNOWYM=199812\r\nX=\xFF\xFE\n"
            "RIZUMU=3000\r\n");
  EXPECT_EQ(readSetting(tmp.path(), "NAME"), U"あ");
  EXPECT_EQ(readSetting(tmp.path(), "birth"), U"1999/09/09");
}

TEST_F(SettingsFileTest, ReadNeverChangesTheFile) {
  const std::string before = "[PERN]\nNOWYM=199812";
  put(before);
  const auto stamp = fs::last_write_time(ini());
  EXPECT_EQ(readSetting(tmp.path(), "NOWYM"), U"199812");
  EXPECT_EQ(readSetting(tmp.path(), "NONE"), U"");
  EXPECT_EQ(bytes(), before);
  EXPECT_EQ(fs::last_write_time(ini()), stamp);
}

TEST_F(SettingsFileTest, ValuesAreCutAt255Bytes) {
  put("[PERN]\r\nA=" + std::string(300, '1') + "\r\n");
  EXPECT_EQ(readSetting(tmp.path(), "A"), std::u32string(255, U'1'));
  // 200 full-width characters: 127 of them fill 254 bytes; half of one more would not fit.
  std::string wide;
  for (int i = 0; i < 200; ++i) wide += "\x82\xA0";
  put("[PERN]\r\nA=" + wide + "\r\n");
  EXPECT_EQ(readSetting(tmp.path(), "A"), std::u32string(127, U'あ'));
  put("[PERN]\r\nA=x" + wide + "\r\n");
  EXPECT_EQ(readSetting(tmp.path(), "A"), U"x" + std::u32string(127, U'あ'));
}

struct BadFile {
  const char* name;
  std::string bytes;
  std::u32string nowym;
};
class SettingsBadInputTest : public SettingsFileTest, public ::testing::WithParamInterface<BadFile> {};
TEST_P(SettingsBadInputTest, ReadsADefinedValueAndWritesSafely) {
  put(GetParam().bytes);
  EXPECT_EQ(readSetting(tmp.path(), "NOWYM"), GetParam().nowym);
  ASSERT_TRUE(writeSetting(tmp.path(), "NOWYM", U"200012"));
  EXPECT_EQ(readSetting(tmp.path(), "NOWYM"), U"200012");
  const std::string after = bytes();
  EXPECT_EQ(after.rfind("NOWYM=200012\r\n") != std::string::npos, true);
}
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsBadInputTest,
    ::testing::Values(BadFile{"binary", std::string("\x00\xFF\x81\n\x9F\x00[\x01]=\r", 11), U""},
                      BadFile{"invalid_sjis_value", "[PERN]\r\nNOWYM=19\x85\x40\x82\r\n", U"19\uFFFD@\uFFFD"},
                      BadFile{"lead_byte_before_newline", "[PERN]\r\nNOWYM=\x82\r\nRIZUMU=3000\r\n", U"\uFFFD"},
                      BadFile{"long_line", "[PERN]\r\nNOWYM=" + std::string(1000, '9') + "\r\n",
                              std::u32string(255, U'9')},
                      BadFile{"duplicate_sections", "[PERN]\r\nNOWYM=199801\r\n[PERN]\r\nNOWYM=199802\r\n", U"199801"},
                      BadFile{"duplicate_keys", "[PERN]\r\nNOWYM=199801\r\nNOWYM=199802\r\n", U"199801"},
                      BadFile{"no_final_newline", "[PERN]\r\nNOWYM=199803", U"199803"},
                      BadFile{"letters", "[PERN]\r\nNOWYM=abcdef\r\n", U"abcdef"}, BadFile{"empty", "", U""}),
    [](const auto& info) { return std::string(info.param.name); });

// Up to the limit a settings file is read and written as any; beyond it no
// key reads (so NOWYM makes it a broken file) and no writer replaces it.
TEST_F(SettingsFileTest, AFileLargerThanTheLimitIsNeitherReadNorWritten) {
  const std::string head = "[PERN]\r\nNOWYM=199812\r\n;";
  for (const std::size_t size : {kSettingsFileLimit, kSettingsFileLimit + 1}) {
    SCOPED_TRACE(size);
    const std::string file = head + std::string(size - head.size(), 'x');
    put(file);
    const bool fits = size <= kSettingsFileLimit;
    FileError why;
    EXPECT_EQ(readSettingsFile(tmp.path(), &why).has_value(), fits);
    EXPECT_EQ(why.code, fits ? std::error_code() : make_error_code(FileErrc::tooLarge));
    EXPECT_EQ(readSettings(tmp.path()).personal.month.str(), fits ? U"199812" : U"      ");
    EXPECT_EQ(writeSetting(tmp.path(), "NOWYM", U"199901"), fits);  // the same length: still within
    if (fits) {
      EXPECT_EQ(readSetting(tmp.path(), "NOWYM"), U"199901");
    } else {
      EXPECT_FALSE(writeHolidayMode(tmp.path(), HolidayMode::Law));
      EXPECT_EQ(bytes(), file);
    }
  }
}

TEST_F(SettingsFileTest, FailedWriteReportsFalseAndLeavesWhatWasThere) {
  fs::create_directory(ini());
  EXPECT_FALSE(writeSetting(tmp.path(), "NOWYM", U"199812"));
  EXPECT_TRUE(fs::is_directory(ini()));
  EXPECT_EQ(readSetting(tmp.path(), "NOWYM"), U"");
  EXPECT_FALSE(writeSetting(tmp.path() / "missing", "NOWYM", U"199812"));
  EXPECT_FALSE(fs::exists(tmp.path() / "missing"));
}

}  // namespace
}  // namespace nuvelo
