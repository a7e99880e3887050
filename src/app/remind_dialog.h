#pragma once
// 通知の時刻: whether to be reminded each day, and at what time.

#include <QDialog>
#include <optional>

#include "calendar/time_of_day.h"

class QCheckBox;
class QTimeEdit;

namespace nuvelo::ui {

class RemindDialog : public QDialog {
  Q_OBJECT
 public:
  RemindDialog(std::optional<TimeOfDay> current, QWidget* parent);
  // The time chosen; none for no reminder.
  std::optional<TimeOfDay> chosen() const;

 private:
  QCheckBox* remind_ = nullptr;
  QTimeEdit* time_ = nullptr;
};

// What the user chose; the outer nothing when the dialog was cancelled.
std::optional<std::optional<TimeOfDay>> askRemindTime(std::optional<TimeOfDay> current, QWidget* parent);

}  // namespace nuvelo::ui
