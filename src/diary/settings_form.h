#pragma once
// frm設定 without its window: the prefill at each opening, the checks and the
// save of 設定, and ｷｬﾝｾﾙ. The dialog only moves texts between these and its boxes.

#include <string>

#include "diary/diary.h"
#include "text/text.h"

namespace nuvelo {

// The texts of the four boxes, as shown or as typed.
struct SettingsBoxes {
  std::u32string name;    // txt氏名
  std::u32string year;    // txt年
  std::u32string month;   // txt月
  std::u32string rhythm;  // txtリズム
};

// What a press of 設定 does with the dialog.
enum class SettingsStep { StayOpen, Close };

class SettingsForm {
 public:
  explicit SettingsForm(Diary& diary) : diary_(diary) {}

  // The load: re-reads [PERN] (the rate follows the file from here, even when
  // the dialog is then cancelled) and returns the boxes' texts: the name and the
  // rate as kept, the year and month of the month shown.
  // A failure shows "設定ﾌｫｰﾑﾛｰﾄﾞｴﾗｰ Form_Load" and returns the boxes filled so far.
  SettingsBoxes load();

  // 設定 (cmd設定(0)): checks and writes the four [PERN] keys in one
  // replacement of the file, so a failure leaves the file exactly as it was
  // instead of some keys new and some old. A save that fails a check shows its
  // warning and keeps the dialog open; a failed write shows "設定ｴﾗｰ cmd設定".
  SettingsStep save(const SettingsBoxes& boxes);

  const FixedText<12>& nameField() const { return name_; }
  const FixedText<10>& dateField() const { return date_; }

 private:
  SettingsStep checkAndWrite(const SettingsBoxes& boxes);

  Diary& diary_;
  FixedText<12> name_;
  FixedText<10> date_;
};

}  // namespace nuvelo
