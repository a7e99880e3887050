#include "about/about.h"

#include "common/guard.h"
#include "ledger/settings_file.h"

namespace nuvelo {

void Versionmenu_Click(Diary& diary) {
  guarded(diary.messages, U"ﾊﾞｰｼﾞｮﾝﾒﾆｭｰｴﾗｰ Versionmenu", [&] { diary.shell.showAboutDialog(diary); });
}

std::u32string aboutUserName(const std::filesystem::path& appFolder) {
  const FixedText<12> name(readSetting(appFolder, "NAME"));
  return trim(name);
}

AboutTexts aboutTexts(const std::filesystem::path& appFolder) {
  const std::u32string program = kProgramTitle;
  AboutTexts t;
  t.caption = program + U"のﾊﾞｰｼﾞｮﾝ情報";
  t.title = program + U" ﾊﾞｰｼﾞｮﾝ " + decimalText(kVersionMajor) + U"." + decimalText(kVersionMinor) + U"." +
            decimalText(kVersionRevision);
  t.userName = aboutUserName(appFolder);
  t.rights = U"この製品は著作権法により保護されています。";
  t.web = U" URL：https://nuvelo.example.org/";
  t.mail = U" E-Mail：nuvelo@example.org";
  t.copyright = U"Copyright (C) 2026 Nuvelo project";
  return t;
}

}  // namespace nuvelo
