#include "diary/about_info.h"

#include "ledger/settings_file.h"
#include "report/messages.h"
#include "text/text.h"

namespace nuvelo {

std::u32string aboutUserName(const std::filesystem::path& folder) { return trim(readSettings(folder).personal.name); }

AboutTexts aboutTexts(const std::filesystem::path& folder) {
  const std::u32string program = kProgramTitle;
  AboutTexts t;
  t.caption = program + U"のﾊﾞｰｼﾞｮﾝ情報";
  t.title = program + U" ﾊﾞｰｼﾞｮﾝ " + decimalText(kVersionMajor) + U"." + decimalText(kVersionMinor) + U"." +
            decimalText(kVersionPatch);
  t.userName = aboutUserName(folder);
  t.rights = U"この製品は著作権法により保護されています。";
  t.web = U" URL：https://nuvelo.example.org/";
  t.mail = U" E-Mail：nuvelo@example.org";
  t.copyright = U"Copyright (C) 2026 Nuvelo project";
  return t;
}

}  // namespace nuvelo
