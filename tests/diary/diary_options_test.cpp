/*
 * Tests how the holiday mode and the start month are read from the settings file and written back
 * to it. Reading falls back to the defaults for whatever it does not recognize, and writing
 * changes one key at a time in a file that must already exist. Each test works on its own
 * temporary folder.
 */
#include "diary/diary_options.h"

#include <gtest/gtest.h>

#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "support/temp_folder.h"

namespace nuvelo {
namespace {

// ini is the whole file as bytes, with its line ends. An empty expected value means the default
// options.
struct OptionsCase {
  const char* name;
  const char* ini;
  DiaryOptions expected;
};

class OptionsRead : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsRead, UnknownValuesAreTheFirstChoice) {
  testing::TempFolder tmp;
  // Asserted, because without the file the defaults would come back and several cases would pass
  // for the wrong reason.
  ASSERT_TRUE(replaceFileAtomically(settingsPath(tmp.path()), GetParam().ini));
  EXPECT_EQ(readDiaryOptions(tmp.path()), GetParam().expected);
}

// Values are matched with their case, so law is unknown and gives the default. The keys count only
// under [NUVELO]; the same lines under [PERN] are ignored.
INSTANTIATE_TEST_SUITE_P(
    Files, OptionsRead,
    ::testing::Values(OptionsCase{"NoSection", "[PERN]\r\nNOWYM=199812\r\n", {}},
                      OptionsCase{"Both",
                                  "[PERN]\r\n[NUVELO]\r\nHOLIDAYS=LAW\r\nSTART=TODAY\r\n",
                                  {HolidayMode::Law, StartMonth::Today}},
                      OptionsCase{"LowerCaseIsNoValue", "[NUVELO]\r\nHOLIDAYS=law\r\nSTART=today\r\n", {}},
                      OptionsCase{"OtherValues", "[NUVELO]\r\nHOLIDAYS=TABLE\r\nSTART=SETTING\r\n", {}},
                      OptionsCase{"KeysInPernDoNotCount", "[PERN]\r\nHOLIDAYS=LAW\r\nSTART=TODAY\r\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OptionsWrite, OneKeyEachIntoAnExistingFileOnly) {
  testing::TempFolder tmp;
  // Without a settings file the write reports failure and must not create one holding nothing but
  // this section.
  EXPECT_FALSE(writeHolidayMode(tmp.path(), HolidayMode::Law));
  EXPECT_FALSE(settingsFileExists(tmp.path()));
  const std::string pern = "[PERN]\r\nNAME=a\r\nBIRTH=2001/01/01\r\nRIZUMU=3000\r\nNOWYM=199812\r\n";
  ASSERT_TRUE(replaceFileAtomically(settingsPath(tmp.path()), pern));
  ASSERT_TRUE(writeHolidayMode(tmp.path(), HolidayMode::Law));
  ASSERT_TRUE(writeStartMonth(tmp.path(), StartMonth::Today));
  // The new section is added after the existing text, which must stay the same byte for byte.
  EXPECT_EQ(readWholeFile(settingsPath(tmp.path())), pern + "[NUVELO]\r\nHOLIDAYS=LAW\r\nSTART=TODAY\r\n");
  ASSERT_TRUE(writeHolidayMode(tmp.path(), HolidayMode::Table));
  ASSERT_TRUE(writeStartMonth(tmp.path(), StartMonth::Setting));
  // Writing again replaces each value where it stands; a second line for the same key would break
  // this comparison.
  EXPECT_EQ(readWholeFile(settingsPath(tmp.path())), pern + "[NUVELO]\r\nHOLIDAYS=TABLE\r\nSTART=SETTING\r\n");
}

}  // namespace
}  // namespace nuvelo
