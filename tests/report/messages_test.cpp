#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/failure.h"
#include "report/messages.h"

namespace nuvelo {
namespace {

// A failure's reason goes to standard error as one line, before the box, so a
// user who reports the message can also say what went wrong.
TEST(FailureLogTest, OneLineOnStandardErrorThenTheMessage) {
  struct Boxes : Messages {
    std::vector<std::u32string> shown;
    void show(MessageKind, const std::u32string& text) override { shown.push_back(text); }
    std::size_t ask(const std::u32string&, const std::vector<std::u32string>&) override { return 0; }
  } boxes;
  ::testing::internal::CaptureStderr();
  const bool ok = guarded(boxes, U"DB読込みｴﾗｰ ReadSaveDB",
                          [] { throw Failure("read REDOZAV/1998.pelrin: Permission denied\nsecond line"); });
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(ok);
  EXPECT_EQ(boxes.shown, std::vector<std::u32string>{U"DB読込みｴﾗｰ ReadSaveDB"});
  EXPECT_EQ(err, "nuvelo: DB読込みｴﾗｰ ReadSaveDB: read REDOZAV/1998.pelrin: Permission denied second line\n");
}

TEST(MessageTitleTest, VersionExceptForTheBoxWithoutIcon) {
  EXPECT_EQ(messageTitle(MessageKind::Information), U"Nuvelo 3.1.0");
  EXPECT_EQ(messageTitle(MessageKind::Warning), U"Nuvelo 3.1.0");
  EXPECT_EQ(messageTitle(MessageKind::None), U"Nuvelo");
}

}  // namespace
}  // namespace nuvelo
