#include "platform/sysinfo.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/recorded_messages.h"
#include "support/temp_folder.h"

namespace nuvelo {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

struct DwordCase {
  std::string bytes;
  std::string shown;
};

class RegistryDwordTest : public ::testing::TestWithParam<DwordCase> {};

TEST_P(RegistryDwordTest, LastByteFirstWithoutLeadingZeros) {
  EXPECT_EQ(registryDwordText(GetParam().bytes), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Bytes, RegistryDwordTest,
                         ::testing::Values(DwordCase{"\x34\x12", "&h1234"}, DwordCase{"\x05", "&h5"},
                                           DwordCase{"\x01\x02\x03\x04", "&h4321"},
                                           DwordCase{"\xff\x0a\xab", "&hABAFF"}, DwordCase{"", "&h"}));

#ifndef _WIN32

void makeFile(const fs::path& p, const std::string& content, fs::perms perms) {
  std::ofstream(p, std::ios::binary) << content;
  fs::permissions(p, perms);
}

constexpr auto kExecutable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;

TEST(FindOnPath, FirstAbsoluteFolderWithAnExecutableFile) {
  TempFolder temp(true);
  const fs::path a = temp.path() / "a", b = temp.path() / "b", c = temp.path() / "c", rel = temp.path() / "rel";
  for (const auto& d : {a, b, c, rel}) fs::create_directory(d);
  makeFile(a / "hardinfo", "plain", fs::perms::owner_read | fs::perms::owner_write);  // not executable
  fs::create_directory(b / "hardinfo");                                               // a folder
  makeFile(c / "hardinfo", "#!/bin/sh\n", kExecutable);
  makeFile(rel / "hardinfo", "#!/bin/sh\n", kExecutable);
  makeFile(temp.path() / "hardinfo", "#!/bin/sh\n", kExecutable);  // in the current folder

  const std::string list = "rel::" + a.string() + ":/no/such/folder:" + b.string() + ":" + c.string();
  EXPECT_EQ(findOnPath("hardinfo", list), c / "hardinfo");
  // Relative and empty entries would find the copies in the current folder; they are skipped.
  EXPECT_EQ(findOnPath("hardinfo", "rel::."), std::nullopt);
  EXPECT_EQ(findOnPath("hardinfo", ""), std::nullopt);
  EXPECT_EQ(findOnPath("kinfocenter", list), std::nullopt);
  EXPECT_EQ(findOnPath("../c/hardinfo", a.string()), std::nullopt);
}

// A fake system: which programs PATH holds, and whether starting works.
struct FakeSystem {
  std::map<std::string, fs::path> onPath;
  bool startWorks = true;
  bool findThrows = false;
  std::vector<fs::path> started;

  SysInfoSystem system() {
    SysInfoSystem s;
    s.find = [this](const std::string& program) -> std::optional<fs::path> {
      if (findThrows) throw std::runtime_error("lookup failed");
      const auto it = onPath.find(program);
      if (it == onPath.end()) return std::nullopt;
      return it->second;
    };
    s.start = [this](const fs::path& p) {
      started.push_back(p);
      return startWorks;
    };
    return s;
  }
};

struct StartCase {
  const char* name;
  std::map<std::string, fs::path> onPath;
  bool startWorks;
  bool findThrows;
  std::vector<fs::path> expectStarted;
  bool expectMessage;
};

class StartSysInfoTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartSysInfoTest, StartsTheFirstToolOrSaysThereIsNone) {
  const StartCase& c = GetParam();
  FakeSystem fake{c.onPath, c.startWorks, c.findThrows, {}};
  RecordedMessages messages;

  StartSysInfo(messages, fake.system());

  EXPECT_EQ(fake.started, c.expectStarted);
  if (c.expectMessage) {
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0],
              (RecordedMessages::Entry{MessageKind::None, U"Nuvelo", U"現時点ではｼｽﾃﾑ情報を使用できません"}));
  } else {
    EXPECT_TRUE(messages.entries.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartSysInfoTest,
    ::testing::Values(
        StartCase{"NoTool", {}, true, false, {}, true},
        StartCase{"OneTool", {{"hardinfo", "/opt/x/hardinfo"}}, true, false, {"/opt/x/hardinfo"}, false},
        StartCase{"FirstInOrderWins",
                  {{"gnome-system-monitor", "/usr/bin/gnome-system-monitor"}, {"kinfocenter", "/usr/bin/kinfocenter"}},
                  true,
                  false,
                  {"/usr/bin/kinfocenter"},
                  false},
        StartCase{"StartFails", {{"hardinfo", "/opt/x/hardinfo"}}, false, false, {"/opt/x/hardinfo"}, true},
        StartCase{"LookupFails", {}, true, true, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartDetached, RunsTheProgramAndReportsWhatCannotStart) {
  TempFolder temp;
  const fs::path mark = temp.path() / "ran";
  const fs::path tool = temp.path() / "tool";
  makeFile(tool, "#!/bin/sh\n: > '" + mark.string() + "'\n", kExecutable);

  ASSERT_TRUE(startDetached(tool));
  // The tool runs on its own; give it a moment.
  for (int i = 0; i < 500 && !fs::exists(mark); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(fs::exists(mark));

  const fs::path notExecutable = temp.path() / "plain";
  makeFile(notExecutable, "#!/bin/sh\n", fs::perms::owner_read);
  EXPECT_FALSE(startDetached(notExecutable));
  EXPECT_FALSE(startDetached(temp.path() / "missing"));
}

#endif

}  // namespace
}  // namespace nuvelo
