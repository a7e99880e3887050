#include "diary/settings_form.h"

#include "calendar/calendar_math.h"
#include "diary/backups.h"
#include "ledger/day_rules.h"
#include "ledger/settings_file.h"
#include "platform/file_error.h"
#include "report/failure.h"
#include "text/field.h"

namespace nuvelo {

namespace {

constexpr char32_t kBirth[] = U"2001/01/01";

constexpr char32_t kNoName[] = U"氏名が未入力です";
constexpr char32_t kNoYearMonth[] = U"記帳年月が未入力です";
constexpr char32_t kBadYear[] = U"記帳年月の「年」に不正な値が含まれています。入力例:1998(半角)";
constexpr char32_t kYearOutOfRange[] = U"1972年より過去年もしくは2100年以降の年が入力されています";
constexpr char32_t kBadMonth[] = U"記帳年月の「月」に不正な値が含まれています。入力例:12(半角)";
constexpr char32_t kMonthOutOfRange[] = U"不正な月が入力されています。入力例:12(半角)";

}  // namespace

SettingsBoxes SettingsForm::load() {
  SettingsBoxes boxes;
  guarded(diary_.messages, U"設定ﾌｫｰﾑﾛｰﾄﾞｴﾗｰ Form_Load", [&] {
    DiaryState& s = diary_.state;
    const PersonalSettings kept = readSettings(s.folder).personal;
    name_ = kept.name;
    date_ = kept.birth;
    s.rate = kept.perHour();
    boxes.name = trim(name_.str());
    boxes.rhythm = trim(kept.rate.str());
    // None on a first run: the boxes start empty.
    if (!s.yearMonth) return;
    boxes.year = s.yearMonth->yearText();
    const int month = s.yearMonth->month();
    boxes.month = month == 0 ? std::u32string() : decimalText(month);
  });
  return boxes;
}

SettingsStep SettingsForm::save(const SettingsBoxes& boxes) {
  if (!mayWrite(diary_)) return SettingsStep::StayOpen;
  return guardedValue(diary_.messages, U"設定ｴﾗｰ cmd設定", SettingsStep::StayOpen,
                      [&] { return checkAndWrite(boxes); });
}

SettingsStep SettingsForm::checkAndWrite(const SettingsBoxes& boxes) {
  DiaryState& s = diary_.state;
  auto refuse = [this](const char32_t* text) {
    diary_.messages.show(MessageKind::Warning, text);
    return SettingsStep::StayOpen;
  };

  const std::u32string name = trim(boxes.name);
  if (name.empty()) return refuse(kNoName);
  name_ = name;

  if (trim(boxes.year).empty() || trim(boxes.month).empty()) return refuse(kNoYearMonth);
  // The character tests look at the text as typed: a leading space is a fault too.
  if (!allHalfWidthDigits(boxes.year)) return refuse(kBadYear);
  const std::int64_t year = integerValueOf(boxes.year);
  if (year < kFirstDiaryYear || year > kLastDiaryYear) return refuse(kYearOutOfRange);
  if (!allHalfWidthDigits(boxes.month)) return refuse(kBadMonth);
  const std::int64_t month = integerValueOf(boxes.month);
  if (month < 1 || month > 12) return refuse(kMonthOutOfRange);

  if (const auto warning = rhythmWarning(boxes.rhythm)) return refuse(warning->c_str());
  const std::int64_t rate = integerValueOf(boxes.rhythm);

  PersonalSettings values;
  values.rate = decimalText(rate);
  name_ = fullWidthFilled(name_.str(), 12);
  values.name = name_;
  date_ = kBirth;
  values.birth = date_;
  const YearMonth shown(static_cast<int>(year), static_cast<int>(month));
  values.month = shown.settingText();

  // Rhythm and CurrentYearMonth take the new values only once the file holds
  // them, so a failed write leaves memory and file agreeing on the old ones.
  backupBeforeSave(diary_);
  if (!writePersonalSettings(s.folder, values))
    throw Failure(pathText(settingsPath(s.folder)) + ": cannot write: " + systemErrorText());
  s.rate = values.perHour();
  s.yearMonth = shown;
  return SettingsStep::Close;
}

}  // namespace nuvelo
