// A diary without the folder lock: it shows, it never writes.

#include "diary/diary.h"

namespace nuvelo {

void openReadOnly(Diary& diary, const std::string& why) {
  diary.state.readOnly = why;
  diary.messages.logFailure(kReadOnlyDiary, why);
}

bool mayWrite(Diary& diary) {
  if (!diary.state.readOnly) return true;
  diary.messages.logFailure(kReadOnlyDiary, *diary.state.readOnly);
  diary.messages.show(MessageKind::Warning, kReadOnlyDiary);
  return false;
}

}  // namespace nuvelo
