#pragma once
#include <QWidget>
#include <optional>

#include "diary/diary.h"

namespace nuvelo::ui {
// frm入力, modal, loaded afresh at every opening; the entry once 入力 has
// accepted it, nothing when the close box closed it.
std::optional<DayEntry> askDayEntry(const EntryForm& form, Messages& messages, QWidget* parent,
                                    Theme theme = Theme::Light);
}  // namespace nuvelo::ui
