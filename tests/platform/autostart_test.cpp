// Opening the diary at login: the entry written where the system looks,
// and removed again.

#include "platform/autostart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/atomic_file.h"
#include "support/temp_folder.h"

#ifdef _WIN32
#include "support/shell_link_win32.h"
#else
#include "support/child_process.h"
#endif

namespace nuvelo::testing {
namespace {

namespace fs = std::filesystem;

TEST(AutostartTest, WrittenAndRemoved) {
  TempFolder tmp;
  const fs::path folder = tmp.path() / "autostart";  // not there yet
  EXPECT_FALSE(autostartEnabled(folder));
  const AutostartEntry entry{tmp.path() / "bin" / "nuvelo", tmp.path() / "data"};
  ASSERT_TRUE(writeAutostart(entry, folder));
  EXPECT_TRUE(autostartEnabled(folder));
  EXPECT_TRUE(fs::is_regular_file(autostartFile(folder)));
  ASSERT_TRUE(writeAutostart(entry, folder)) << "a second write replaces the first";
  EXPECT_TRUE(removeAutostart(folder));
  EXPECT_FALSE(autostartEnabled(folder));
  EXPECT_FALSE(fs::exists(autostartFile(folder)));
  EXPECT_TRUE(removeAutostart(folder)) << "nothing left to remove is no failure";
}

#ifdef _WIN32

// The shortcut, read back through the shell, starts the program in the data
// folder, with spaces and Japanese in the names. (Wine keeps the program's
// path in the ANSI code page only, where Windows adds it in Unicode: its
// Japanese would come back as "?" under an English Wine.)
TEST(AutostartTest, TheShortcutStartsTheProgramInItsFolder) {
  TempFolder tmp;
  const AutostartEntry entry{tmp.path() / "My Programs" / "nuvelo.exe", tmp.path() / u8"唱題 日記"};
  ASSERT_TRUE(writeAutostart(entry, tmp.path()));
  const auto target = readShortcut(autostartFile(tmp.path()));
  ASSERT_TRUE(target);
  EXPECT_EQ(target->program, entry.program);
  EXPECT_EQ(target->folder, entry.folder);
}

#else

TEST(AutostartTest, TheFolderFollowsXdgConfigHome) {
  struct Restore {
    std::string old;
    bool had;
    ~Restore() {
      if (had)
        ::setenv("XDG_CONFIG_HOME", old.c_str(), 1);
      else
        ::unsetenv("XDG_CONFIG_HOME");
    }
  };
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const Restore restore{old ? old : "", old != nullptr};
  ::setenv("XDG_CONFIG_HOME", "/tmp/nuvelo-config", 1);
  EXPECT_EQ(autostartFile(autostartFolder()), fs::path("/tmp/nuvelo-config/autostart/org.example.nuvelo.desktop"));
  // Relative or empty: not a place to look in, so the home's.
  ::setenv("XDG_CONFIG_HOME", "relative", 1);
  EXPECT_EQ(autostartFolder(), fs::path(std::getenv("HOME")) / ".config" / "autostart");
  ::setenv("XDG_CONFIG_HOME", "", 1);
  EXPECT_EQ(autostartFolder(), fs::path(std::getenv("HOME")) / ".config" / "autostart");
}

struct EntryCase {
  const char* name;
  const char* program;
  const char* folder;
  const char* exec;  // the Exec line
  const char* path;  // the Path line
};

const EntryCase kEntryCases[] = {
    {"Plain", "/usr/bin/nuvelo", "/home/u/Nuvelo", "Exec=\"/usr/bin/nuvelo\"", "Path=/home/u/Nuvelo"},
    {"Spaces", "/opt/my apps/nuvelo", "/home/u/My Diary", "Exec=\"/opt/my apps/nuvelo\"", "Path=/home/u/My Diary"},
    {"Japanese", "/usr/bin/nuvelo", "/home/u/唱題日記", "Exec=\"/usr/bin/nuvelo\"", "Path=/home/u/唱題日記"},
    // Inside the quotes ", `, $ and \ take a backslash, which the value escapes
    // again; % is doubled.
    {"Reserved", "/opt/a$b`c\"d\\e%f/nuvelo", "/home/u/a\\b%c", "Exec=\"/opt/a\\\\$b\\\\`c\\\\\"d\\\\\\\\e%%f/nuvelo\"",
     "Path=/home/u/a\\\\b%c"},
};

class AutostartEntryText : public ::testing::TestWithParam<EntryCase> {};

// desktop-file-validate is the freedesktop project's own check of entries.
TEST_P(AutostartEntryText, EscapedAndValid) {
  const EntryCase& c = GetParam();
  const std::string text = autostartDesktopEntry({c.program, c.folder});
  EXPECT_NE(text.find(std::string("\n") + c.exec + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find(std::string("\n") + c.path + "\n"), std::string::npos) << text;

  const char* validator = "/usr/bin/desktop-file-validate";
  if (!fs::exists(validator)) GTEST_SKIP() << "no desktop-file-validate (Debian: desktop-file-utils)";
  TempFolder tmp;
  ASSERT_TRUE(writeAutostart({c.program, c.folder}, tmp.path()));
  ChildProcess check(validator, {autostartFile(tmp.path()).string()}, tmp.path());
  const ProcessRun run = check.finish(std::chrono::seconds(30));
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("error"), std::string::npos) << run.out;
  EXPECT_EQ(readWholeFile(autostartFile(tmp.path())), text);
}

INSTANTIATE_TEST_SUITE_P(Entries, AutostartEntryText, ::testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

#endif

}  // namespace
}  // namespace nuvelo::testing
