#include "diary/diary.h"
#include "report/failure.h"

namespace nuvelo {

// Its messages carry the name Menumenu.
void chooseMenuItem(Diary& diary, MenuItem item) {
  guarded(diary.messages, U"ﾒﾆｭｰｴﾗｰ Menumenu", [&] {
    switch (item) {
      case MenuItem::CumulativeTotals:
        showCumulativeTotals(diary);
        break;
      case MenuItem::Settings:
        diary.windows.askSettings(diary);
        // Saved or cancelled: the dialog re-reads the rate either way, so the page follows it.
        rebuildMonthPage(diary);
        break;
      case MenuItem::Quit:
        diary.closeMainWindow();
        break;
    }
  });
}

// Its messages carry the name Versionmenu.
void openAbout(Diary& diary) {
  guarded(diary.messages, U"ﾊﾞｰｼﾞｮﾝﾒﾆｭｰｴﾗｰ Versionmenu", [&] { diary.windows.showAbout(diary); });
}

}  // namespace nuvelo
