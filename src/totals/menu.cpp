#include "totals/menu.h"

#include "common/guard.h"
#include "ledger/month_page.h"
#include "totals/ruikei.h"

namespace nuvelo {

void Menumenu_Click(Diary& diary, int index) {
  guarded(diary.messages, U"ﾒﾆｭｰｴﾗｰ Menumenu", [&] {
    switch (index) {
      case 1:
        Ruikei(diary);
        break;
      case 2:
        diary.shell.showSettingsDialog(diary);
        // Saved or cancelled: the dialog re-reads the rate either way, so the page follows it.
        GetDB_SET(diary, 2);
        break;
      case 3:
        diary.closeMainWindow();
        break;
      default:
        break;
    }
  });
}

}  // namespace nuvelo
