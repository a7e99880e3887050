// The sections of NUVELO.INI as the diary reads and writes them: [PERN] with
// its readings, [NUVELO] and [GOAL], every section from one read.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "support/settings_fixture.h"
#include "support/temp_folder.h"

namespace nuvelo {
namespace {

namespace fs = std::filesystem;
using testing::settingsFileBytes;
using testing::TempFolder;

std::string fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void putFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

TEST(SettingsRead, EverySectionFromOneFile) {
  TempFolder tmp;
  putFile(settingsPath(tmp.path()),
          settingsFileBytes({.name = U"あいうえ",
                             .rate = U"2400",
                             .month = U"199803",
                             .extra = "[NUVELO]\r\nHOLIDAYS=LAW\r\n[GOAL]\r\nTARGET=5\r\nFROM=2024/01/01\r\n"}));
  const Settings s = readSettings(tmp.path());
  EXPECT_EQ(s.personal.name.str(), U"あいうえ" + std::u32string(8, kHalfSpace));
  EXPECT_EQ(s.personal.birth.str(), U"2001/01/01");
  EXPECT_EQ(s.personal.perHour(), 2400);
  EXPECT_EQ(s.personal.yearMonth(), YearMonth(1998, 3));
  EXPECT_EQ(s.options, (DiaryOptions{HolidayMode::Law, StartMonth::Setting, std::nullopt, U""}));
  EXPECT_EQ(s.goal, (GoalTexts{U"5", U"2024/01/01", U""}));
}

TEST(SettingsRead, MissingFileReadsEmptyAndIsNotCreated) {
  TempFolder tmp;
  const Settings s = readSettings(tmp.path());
  EXPECT_EQ(s.personal.month.str(), std::u32string(6, kHalfSpace));
  EXPECT_EQ(s.personal.yearMonth(), std::nullopt);
  EXPECT_EQ(s.personal.perHour(), 0);
  EXPECT_EQ(s.options, DiaryOptions{});
  EXPECT_EQ(s.goal, GoalTexts{});
  EXPECT_FALSE(fs::exists(settingsPath(tmp.path())));
}

// What the start-up takes from RIZUMU and NOWYM as a hand-edited file may hold them.
struct PernCase {
  const char* name;
  std::optional<std::u32string> rizumu, nowym;
  double perHour;
  const char32_t* month;      // year / month value / month characters; nullptr: none
  const char32_t* rateField;  // as the settings box shows it, trimmed
};

std::u32string described(const std::optional<YearMonth>& m) {
  if (!m) return U"none";
  return decimalText(m->year()) + U"/" + decimalText(m->month()) + U"/" + m->monthText();
}

class PernReadings : public ::testing::TestWithParam<PernCase> {};

TEST_P(PernReadings, FieldsOfTheirWidthAndTheirValues) {
  const PernCase& c = GetParam();
  TempFolder tmp;
  putFile(settingsPath(tmp.path()), settingsFileBytes({.rate = c.rizumu, .month = c.nowym}));
  const PersonalSettings p = readSettings(tmp.path()).personal;
  EXPECT_EQ(p.perHour(), c.perHour);
  EXPECT_EQ(described(p.yearMonth()), c.month ? c.month : U"none");
  EXPECT_EQ(trim(p.rate.str()), c.rateField);
}

INSTANTIATE_TEST_SUITE_P(Values, PernReadings,
                         ::testing::Values(PernCase{"AsSaved", U"3000", U"199812", 3000, U"1998/12/12", U"3000"},
                                           PernCase{"RateCutToFour", U"30005", U"199812", 3000, U"1998/12/12", U"3000"},
                                           PernCase{"RateWithLetters", U"12ab", U"199812", 12, U"1998/12/12", U"12ab"},
                                           PernCase{"RateBlank", U"    ", U"199812", 0, U"1998/12/12", U""},
                                           PernCase{"RateMissing", std::nullopt, U"199812", 0, U"1998/12/12", U""},
                                           PernCase{"MonthCutToSix", U"3000", U"1998123", 3000, U"1998/12/12", U"3000"},
                                           PernCase{"MonthOutsideTheYear", U"3000", U"199813", 3000, U"1998/13/13",
                                                    U"3000"},
                                           PernCase{"MonthOfOneDigit", U"3000", U"19985", 3000, U"1998/5/5 ", U"3000"},
                                           PernCase{"MonthWithPoint", U"3000", U"1998.5", 3000, U"1998/0/.5", U"3000"},
                                           PernCase{"MonthOfLetters", U"3000", U"abc", 3000, nullptr, U"3000"},
                                           PernCase{"MonthMissing", U"3000", std::nullopt, 3000, nullptr, U"3000"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One replacement must leave the same bytes as four single-key writes would.
// nullptr: no file before the save.
class CombinedWrite : public ::testing::TestWithParam<const char*> {};

TEST_P(CombinedWrite, EqualsFourSingleWritesInOrder) {
  TempFolder one, four;
  if (GetParam() != nullptr) {
    putFile(one.path() / "NUVELO.INI", GetParam());
    putFile(four.path() / "NUVELO.INI", GetParam());
  }
  PersonalSettings p;
  p.name = U"名前" + std::u32string(10, U'\u3000');
  p.birth = U"2001/01/01";
  p.rate = U"3000";
  p.month = U"199812";
  ASSERT_TRUE(writePersonalSettings(one.path(), p));
  ASSERT_TRUE(writeSetting(four.path(), "NAME", p.name));
  ASSERT_TRUE(writeSetting(four.path(), "BIRTH", p.birth));
  ASSERT_TRUE(writeSetting(four.path(), "RIZUMU", p.rate));
  ASSERT_TRUE(writeSetting(four.path(), "NOWYM", p.month));
  EXPECT_EQ(fileBytes(one.path() / "NUVELO.INI"), fileBytes(four.path() / "NUVELO.INI"));
}

INSTANTIATE_TEST_SUITE_P(StartingFiles, CombinedWrite,
                         ::testing::Values(nullptr, "",
                                           "[PERN]\r\nNOWYM=199001\r\nRIZUMU=2000\r\nNAME=x\r\nBIRTH=1\r\n",
                                           "[OTHER]\r\nA=1\r\n[PERN]\r\nRIZUMU=2000\r\n\r\n[LAST]\r\nB=2",
                                           "; note\n[pern]\nname = old\nnowym=199912\n", "[PERN]\r\nNOWYM=199001"));

struct OptionsCase {
  const char* name;
  const char* ini;
  DiaryOptions expected;
};

class OptionsRead : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsRead, UnknownValuesAreTheFirstChoice) {
  TempFolder tmp;
  ASSERT_TRUE(replaceFileAtomically(settingsPath(tmp.path()), GetParam().ini));
  EXPECT_EQ(readSettings(tmp.path()).options, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OptionsRead,
    ::testing::Values(OptionsCase{"NoSection", "[PERN]\r\nNOWYM=199812\r\n", {}},
                      OptionsCase{"Both",
                                  "[PERN]\r\n[NUVELO]\r\nHOLIDAYS=LAW\r\nSTART=TODAY\r\n",
                                  {HolidayMode::Law, StartMonth::Today, std::nullopt, U""}},
                      OptionsCase{"SecondBackupFolder",
                                  "[NUVELO]\r\nBACKUPTO=E:\\Nuvelo\r\n",
                                  {HolidayMode::Table, StartMonth::Setting, std::nullopt, U"E:\\Nuvelo"}},
                      OptionsCase{"LowerCaseIsNoValue", "[NUVELO]\r\nHOLIDAYS=law\r\nSTART=today\r\n", {}},
                      OptionsCase{"OtherValues", "[NUVELO]\r\nHOLIDAYS=TABLE\r\nSTART=SETTING\r\n", {}},
                      OptionsCase{"KeysInPernDoNotCount", "[PERN]\r\nHOLIDAYS=LAW\r\nSTART=TODAY\r\nTIMER=20\r\n", {}},
                      OptionsCase{"TimerLength", "[NUVELO]\r\nTIMER=20\r\n", {.timerLength = 20}},
                      OptionsCase{"TimerLengthBounds", "[NUVELO]\r\nTIMER=999\r\n", {.timerLength = 999}},
                      OptionsCase{"TimerLengthLeadingZero", "[NUVELO]\r\nTIMER=0030\r\n", {.timerLength = 30}},
                      OptionsCase{"TimerLengthZero", "[NUVELO]\r\nTIMER=0\r\n", {}},
                      OptionsCase{"TimerLengthTooLong", "[NUVELO]\r\nTIMER=1000\r\n", {}},
                      OptionsCase{"TimerLengthNotDigits", "[NUVELO]\r\nTIMER=2x\r\n", {}},
                      OptionsCase{"TimerLengthEmpty", "[NUVELO]\r\nTIMER=\r\n", {}},
                      OptionsCase{"TrayAndReminder",
                                  "[NUVELO]\r\nTRAY=ON\r\nREMIND=21:30\r\n",
                                  {.trayIcon = true, .remindAt = TimeOfDay{21, 30}}},
                      OptionsCase{"TrayOffAndNoReminder", "[NUVELO]\r\nTRAY=OFF\r\nREMIND=\r\n", {}},
                      OptionsCase{"NotATimeIsNoReminder", "[NUVELO]\r\nTRAY=on\r\nREMIND=25:00\r\n", {}},
                      OptionsCase{"DarkTheme", "[NUVELO]\r\nTHEME=DARK\r\n", {.theme = Theme::Dark}},
                      OptionsCase{"LightTheme", "[NUVELO]\r\nTHEME=LIGHT\r\n", {}},
                      OptionsCase{"UnknownThemeIsLight", "[NUVELO]\r\nTHEME=dark\r\n", {}},
                      OptionsCase{"ThemeInPernDoesNotCount", "[PERN]\r\nTHEME=DARK\r\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OptionsWrite, OneKeyEachIntoAnExistingFileOnly) {
  TempFolder tmp;
  EXPECT_FALSE(writeHolidayMode(tmp.path(), HolidayMode::Law));
  EXPECT_FALSE(settingsFileExists(tmp.path()));
  const std::string pern = "[PERN]\r\nNAME=a\r\nBIRTH=2001/01/01\r\nRIZUMU=3000\r\nNOWYM=199812\r\n";
  ASSERT_TRUE(replaceFileAtomically(settingsPath(tmp.path()), pern));
  ASSERT_TRUE(writeHolidayMode(tmp.path(), HolidayMode::Law));
  ASSERT_TRUE(writeStartMonth(tmp.path(), StartMonth::Today));
  EXPECT_EQ(readWholeFile(settingsPath(tmp.path())), pern + "[NUVELO]\r\nHOLIDAYS=LAW\r\nSTART=TODAY\r\n");
  ASSERT_TRUE(writeHolidayMode(tmp.path(), HolidayMode::Table));
  ASSERT_TRUE(writeStartMonth(tmp.path(), StartMonth::Setting));
  EXPECT_EQ(readWholeFile(settingsPath(tmp.path())), pern + "[NUVELO]\r\nHOLIDAYS=TABLE\r\nSTART=SETTING\r\n");
  ASSERT_TRUE(writeTimerLength(tmp.path(), 25));
  EXPECT_EQ(readWholeFile(settingsPath(tmp.path())),
            pern + "[NUVELO]\r\nHOLIDAYS=TABLE\r\nSTART=SETTING\r\nTIMER=25\r\n");
  EXPECT_EQ(readSettings(tmp.path()).options.timerLength, 25);
  ASSERT_TRUE(writeTimerLength(tmp.path(), std::nullopt));
  EXPECT_EQ(readWholeFile(settingsPath(tmp.path())),
            pern + "[NUVELO]\r\nHOLIDAYS=TABLE\r\nSTART=SETTING\r\nTIMER=\r\n");
  EXPECT_EQ(readSettings(tmp.path()).options.timerLength, std::nullopt);
  ASSERT_TRUE(writeTrayIcon(tmp.path(), true));
  ASSERT_TRUE(writeRemindTime(tmp.path(), TimeOfDay{6, 5}));
  EXPECT_EQ(readWholeFile(settingsPath(tmp.path())),
            pern + "[NUVELO]\r\nHOLIDAYS=TABLE\r\nSTART=SETTING\r\nTIMER=\r\nTRAY=ON\r\nREMIND=06:05\r\n");
  ASSERT_TRUE(writeRemindTime(tmp.path(), std::nullopt));
  EXPECT_EQ(readWholeFile(settingsPath(tmp.path())),
            pern + "[NUVELO]\r\nHOLIDAYS=TABLE\r\nSTART=SETTING\r\nTIMER=\r\nTRAY=ON\r\nREMIND=\r\n");
  ASSERT_TRUE(writeTheme(tmp.path(), Theme::Dark));
  EXPECT_EQ(readWholeFile(settingsPath(tmp.path())),
            pern + "[NUVELO]\r\nHOLIDAYS=TABLE\r\nSTART=SETTING\r\nTIMER=\r\nTRAY=ON\r\nREMIND=\r\nTHEME=DARK\r\n");
  EXPECT_EQ(readSettings(tmp.path()).options.theme, Theme::Dark);
  ASSERT_TRUE(writeTheme(tmp.path(), Theme::Light));
  EXPECT_EQ(readWholeFile(settingsPath(tmp.path())),
            pern + "[NUVELO]\r\nHOLIDAYS=TABLE\r\nSTART=SETTING\r\nTIMER=\r\nTRAY=ON\r\nREMIND=\r\nTHEME=LIGHT\r\n");
}

}  // namespace
}  // namespace nuvelo
