#include "diary/about_info.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "diary/diary.h"
#include "ledger/settings_file.h"
#include "support/fake_windows.h"
#include "support/recorded_messages.h"
#include "support/temp_folder.h"

namespace nuvelo {
namespace {

using testing::FakeWindows;
using testing::TempFolder;

TEST(AboutTexts, FixedTexts) {
  TempFolder temp;
  const AboutTexts t = aboutTexts(temp.path());
  EXPECT_EQ(t.caption, U"Nuveloのﾊﾞｰｼﾞｮﾝ情報");
  EXPECT_EQ(t.title, U"Nuvelo ﾊﾞｰｼﾞｮﾝ 3.1.0");
  EXPECT_EQ(t.web, U" URL：https://nuvelo.example.org/");
  EXPECT_EQ(t.mail, U" E-Mail：nuvelo@example.org");
  EXPECT_FALSE(t.rights.empty());
  EXPECT_FALSE(t.copyright.empty());
  // The version in the title is the one every message box carries.
  EXPECT_NE(t.title.find(fromUtf8(kVersionText)), std::u32string::npos);
}

struct NameCase {
  const char* name;
  bool writeName;
  std::u32string stored;
  std::u32string shown;
};

class AboutNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(AboutNameTest, NameAsShown) {
  const NameCase& c = GetParam();
  TempFolder temp;
  ASSERT_TRUE(writeSetting(temp.path(), "RIZUMU", U"3000"));
  if (c.writeName) {
    ASSERT_TRUE(writeSetting(temp.path(), "NAME", c.stored));
  }
  EXPECT_EQ(aboutUserName(temp.path()), c.shown);
  EXPECT_EQ(aboutTexts(temp.path()).userName, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, AboutNameTest,
    ::testing::Values(
        NameCase{"TwelveFullWidthWhole", true, U"あいうえおかきくけこさし", U"あいうえおかきくけこさし"},
        NameCase{"FillNotShown", true, U"あ\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000", U"あ"},
        NameCase{"LongerNameCutToTwelve", true, U"あいうえおかきくけこさしすせそ", U"あいうえおかきくけこさし"},
        NameCase{"BlanksAtBothEndsTrimmed", true, U" \u3000山田\u3000花子 ", U"山田\u3000花子"},
        NameCase{"MissingNameEmpty", false, U"", U""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AboutNameFile, NoSettingsFileGivesEmptyName) {
  TempFolder temp;
  EXPECT_EQ(aboutUserName(temp.path()), U"");
}

TEST(AboutNameFile, ReadAgainAtEveryCall) {
  TempFolder temp;
  ASSERT_TRUE(writeSetting(temp.path(), "NAME", U"あ"));
  EXPECT_EQ(aboutTexts(temp.path()).userName, U"あ");
  ASSERT_TRUE(writeSetting(temp.path(), "NAME", U"い"));
  EXPECT_EQ(aboutTexts(temp.path()).userName, U"い");
}

TEST(Versionmenu, OpensTheAboutDialog) {
  RecordedMessages messages;
  FakeWindows shell;
  Diary diary(messages, shell);
  openAbout(diary);
  EXPECT_EQ(shell.aboutShown, 1);
  EXPECT_TRUE(messages.entries.empty());
}

TEST(Versionmenu, FailureShowsTheVersionMenuMessage) {
  RecordedMessages messages;
  FakeWindows shell;
  shell.onAbout = [](Diary&) { throw std::runtime_error("no dialog"); };
  Diary diary(messages, shell);
  openAbout(diary);
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0],
            (RecordedMessages::Entry{MessageKind::Critical, U"Nuvelo 3.1.0", U"ﾊﾞｰｼﾞｮﾝﾒﾆｭｰｴﾗｰ Versionmenu"}));
}

}  // namespace
}  // namespace nuvelo
