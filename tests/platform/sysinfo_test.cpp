/*
 * Checks how the system-information tool is found and started, with the system behind StartSysInfo
 * and findSysInfoTool replaced by fakes passed in as function objects. The fakes note what was
 * started and RecordedMessages what the user was told, and a case is judged by both. Off Windows
 * the tool is looked for along a PATH list; on Windows the registry names it. startDetached and
 * registryValue run against the real system, and a started program proves itself by the mark file
 * it leaves.
 */
#include "platform/sysinfo.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/recorded_messages.h"
#include "support/temp_folder.h"

namespace nuvelo {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The bytes stand in stored order, lowest first. They come from a plain literal, which ends at its
// first zero byte, so a case with a zero byte needs a std::string made with a length.
struct DwordCase {
  std::string bytes;
  std::string shown;
};

class RegistryDwordTest : public ::testing::TestWithParam<DwordCase> {};

TEST_P(RegistryDwordTest, LastByteFirstWithoutLeadingZeros) {
  EXPECT_EQ(registryDwordText(GetParam().bytes), GetParam().shown);
}

// Each byte becomes hex on its own without padding, and the last one leads: ff 0a ab gives AB, A,
// FF and so &hABAFF, not &hAB0AFF. The text cannot be turned back into the number. No bytes leave
// the bare prefix.
INSTANTIATE_TEST_SUITE_P(Bytes, RegistryDwordTest,
                         ::testing::Values(DwordCase{"\x34\x12", "&h1234"}, DwordCase{"\x05", "&h5"},
                                           DwordCase{"\x01\x02\x03\x04", "&h4321"},
                                           DwordCase{"\xff\x0a\xab", "&hABAFF"}, DwordCase{"", "&h"}));

#ifndef _WIN32

// The stream is a temporary, so the file is written and closed before its permissions change; one
// made read-only first could not be opened for writing.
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

  // The entries are passed over in turn: rel is relative, the next is empty, a holds a file
  // without execute permission, the next folder does not exist, and b holds a folder of that name.
  // Only c is left.
  const std::string list = "rel::" + a.string() + ":/no/such/folder:" + b.string() + ":" + c.string();
  EXPECT_EQ(findOnPath("hardinfo", list), c / "hardinfo");
  // Relative and empty entries would find the copies in the current folder; they are skipped.
  EXPECT_EQ(findOnPath("hardinfo", "rel::."), std::nullopt);
  EXPECT_EQ(findOnPath("hardinfo", ""), std::nullopt);
  EXPECT_EQ(findOnPath("kinfocenter", list), std::nullopt);
  // Joined to a, this name would reach the executable in c; nullopt shows that a name with a path
  // in it is not followed out of the listed folder.
  EXPECT_EQ(findOnPath("../c/hardinfo", a.string()), std::nullopt);
}

// A fake system: which programs PATH holds, and whether starting works.
struct FakeSystem {
  std::map<std::string, fs::path> onPath;
  bool startWorks = true;
  bool findThrows = false;
  std::vector<fs::path> started;

  // The functions keep a pointer to this object, so it must outlive the SysInfoSystem and stay
  // where it is.
  SysInfoSystem system() {
    SysInfoSystem s;
    s.find = [this](const std::string& program) -> std::optional<fs::path> {
      if (findThrows) throw std::runtime_error("lookup failed");
      const auto it = onPath.find(program);
      if (it == onPath.end()) return std::nullopt;
      return it->second;
    };
    s.start = [this](const fs::path& p) {
      // Noted before the result is given, so a start that fails is in the list too.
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

// FirstInOrderWins has both tools on PATH, and the map itself would list gnome-system-monitor
// first, so kinfocenter wins by the order in which StartSysInfo asks. StartFails expects both the
// attempt and the message. In LookupFails the exception from find ends as the message and does not
// leave StartSysInfo.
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

  // A true result says only that the program was started, not that it has finished, hence the mark
  // file and a wait of up to about 5 s, 500 times 10 ms.
  ASSERT_TRUE(startDetached(tool));
  // The tool runs on its own; give it a moment.
  for (int i = 0; i < 500 && !fs::exists(mark); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(fs::exists(mark));

  const fs::path notExecutable = temp.path() / "plain";
  makeFile(notExecutable, "#!/bin/sh\n", fs::perms::owner_read);
  EXPECT_FALSE(startDetached(notExecutable));
  EXPECT_FALSE(startDetached(temp.path() / "missing"));
}

#else

// A fake registry: values under HKEY_LOCAL_MACHINE by key and name, and the files there are.
struct FakeRegistry {
  std::map<std::pair<std::wstring, std::wstring>, std::wstring> values;
  std::set<fs::path> files;

  // The functions point at this object and copy nothing from it, so the fake must live as long as
  // the SysInfoRegistry and its copies.
  SysInfoRegistry registry() const {
    SysInfoRegistry r;
    r.read = [this](const std::wstring& key, const std::wstring& value) -> std::optional<std::wstring> {
      const auto it = values.find({key, value});
      if (it == values.end()) return std::nullopt;
      return it->second;
    };
    r.isFile = [this](const fs::path& file) { return files.count(file) > 0; };
    return r;
  }
};

const std::wstring kOwnKey = L"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::wstring kLocationKey = L"SOFTWARE\\Microsoft\\Shared Tools Location";
const std::wstring kLocation = L"C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo";

struct ToolCase {
  const char* name;
  FakeRegistry registry;
  // nullopt means that no tool is named; an empty path is a different result, a tool named by an
  // empty value.
  std::optional<fs::path> expected;
};

class FindSysInfoToolTest : public ::testing::TestWithParam<ToolCase> {};

TEST_P(FindSysInfoToolTest, OwnPathFirstThenTheSharedToolsFolder) {
  EXPECT_EQ(findSysInfoTool(GetParam().registry.registry()), GetParam().expected);
}

// OwnPath lists no files, so the path in the tool's own key is returned although isFile would deny
// it. The shared folder counts only if MSINFO32.EXE is in it. Each FakeRegistry is written as its
// values, then its files.
INSTANTIATE_TEST_SUITE_P(
    Registry, FindSysInfoToolTest,
    ::testing::Values(
        ToolCase{"Neither", {}, std::nullopt},
        ToolCase{
            "OwnPath", {{{{kOwnKey, L"PATH"}, L"D:\\Tools\\msinfo32.exe"}}, {}}, fs::path(L"D:\\Tools\\msinfo32.exe")},
        // Once the tool's own key names a path, the folder is not looked at, even an empty path.
        ToolCase{"OwnPathBeforeFolder",
                 {{{{kOwnKey, L"PATH"}, L"D:\\msinfo.exe"}, {{kLocationKey, L"MSINFO"}, kLocation}},
                  {kLocation + L"\\MSINFO32.EXE"}},
                 fs::path(L"D:\\msinfo.exe")},
        ToolCase{"EmptyOwnPath",
                 {{{{kOwnKey, L"PATH"}, L""}, {{kLocationKey, L"MSINFO"}, kLocation}}, {kLocation + L"\\MSINFO32.EXE"}},
                 fs::path()},
        ToolCase{"FolderWithTheTool",
                 {{{{kLocationKey, L"MSINFO"}, kLocation}}, {kLocation + L"\\MSINFO32.EXE"}},
                 fs::path(kLocation + L"\\MSINFO32.EXE")},
        ToolCase{"FolderWithoutTheTool", {{{{kLocationKey, L"MSINFO"}, kLocation}}, {}}, std::nullopt},
        ToolCase{"ValueOfAnotherName", {{{{kOwnKey, L"Path32"}, L"D:\\msinfo.exe"}}, {}}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// What the dialog's button does with what the registry names.
TEST(StartSysInfoWindows, StartsWhatTheRegistryNamesOrSaysThereIsNone) {
  struct Case {
    FakeRegistry registry;
    bool startWorks;
    std::vector<fs::path> expectStarted;
    bool expectMessage;
  };
  const Case cases[] = {
      {{}, true, {}, true},
      {{{{{kOwnKey, L"PATH"}, L"D:\\msinfo.exe"}}, {}}, true, {L"D:\\msinfo.exe"}, false},
      {{{{{kOwnKey, L"PATH"}, L"D:\\msinfo.exe"}}, {}}, false, {L"D:\\msinfo.exe"}, true},
  };
  for (const Case& c : cases) {
    std::vector<fs::path> started;
    SysInfoSystem system;
    // The program name is ignored, because here the registry decides. The copied SysInfoRegistry
    // still points into c, which lives in cases beyond the call.
    system.find = [registry = c.registry.registry()](const std::string&) { return findSysInfoTool(registry); };
    system.start = [&](const fs::path& p) {
      started.push_back(p);
      return c.startWorks;
    };
    RecordedMessages messages;
    StartSysInfo(messages, system);
    EXPECT_EQ(started, c.expectStarted);
    EXPECT_EQ(messages.entries.size(), c.expectMessage ? 1u : 0u);
    // The size check above does not stop the test, so it is repeated before the first entry is
    // read.
    if (c.expectMessage && messages.entries.size() == 1) {
      EXPECT_EQ(messages.entries[0],
                (RecordedMessages::Entry{MessageKind::None, U"Nuvelo", U"現時点ではｼｽﾃﾑ情報を使用できません"}));
    }
  }
}

// A key of this process's own under HKEY_CURRENT_USER, removed afterwards.
class RegistryValueTest : public ::testing::Test {
 protected:
  // The process id in the key name keeps test runs at the same time apart. A failed assertion here
  // skips the test body, so a test that runs has handle_ open.
  void SetUp() override {
    key_ = L"Software\\Nuvelo-test-" + std::to_wstring(::GetCurrentProcessId());
    ASSERT_EQ(
        ::RegCreateKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle_, nullptr),
        ERROR_SUCCESS);
  }
  void TearDown() override {
    ::RegCloseKey(handle_);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str());
  }
  // size counts bytes, not characters, and for text covers the final zero only if the caller
  // includes it.
  void set(const wchar_t* name, DWORD type, const void* data, std::size_t size) {
    ASSERT_EQ(::RegSetValueExW(handle_, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size)),
              ERROR_SUCCESS);
  }
  std::optional<std::wstring> read(const wchar_t* name) { return registryValue(RegistryRoot::CurrentUser, key_, name); }

  std::wstring key_;
  HKEY handle_ = nullptr;
};

TEST_F(RegistryValueTest, TextDwordOtherTypesAndWhatIsMissing) {
  const std::wstring path = L"C:\\ツール\\msinfo32.exe";
  set(L"Text", REG_SZ, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
  // Stored without its final zero: read no further than the value.
  set(L"Unended", REG_SZ, L"abc", 3 * sizeof(wchar_t));
  // Windows stores this as 34 12 00 00; the two zero bytes at the top leave nothing in the text,
  // which is &h1234.
  const DWORD number = 0x00001234;
  set(L"Number", REG_DWORD, &number, sizeof number);
  const unsigned char bytes[] = {1, 2, 3};
  set(L"Bytes", REG_BINARY, bytes, sizeof bytes);

  EXPECT_EQ(read(L"Text"), path);
  EXPECT_EQ(read(L"Unended"), L"abc");
  EXPECT_EQ(read(L"Number"), L"&h1234");
  // A binary value reads as empty text, which a caller can tell from the nullopt for a value or
  // key that is not there.
  EXPECT_EQ(read(L"Bytes"), L"");
  EXPECT_EQ(read(L"Missing"), std::nullopt);
  EXPECT_EQ(registryValue(RegistryRoot::CurrentUser, key_ + L"\\NoSuchKey", L"Text"), std::nullopt);
}

TEST(StartDetached, RunsTheProgramAndReportsWhatCannotStart) {
  TempFolder temp;
  const fs::path mark = temp.path() / "ran";
  // The helper writes the file its environment names; the started tool inherits it.
  ASSERT_TRUE(::SetEnvironmentVariableW(L"NUVELO_MARK_FILE", mark.c_str()));
  ASSERT_TRUE(startDetached(fs::path(NUVELO_MARK_TOOL)));
  for (int i = 0; i < 1000 && !fs::exists(mark); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::SetEnvironmentVariableW(L"NUVELO_MARK_FILE", nullptr);
  EXPECT_TRUE(fs::exists(mark));

  // The file is there and named like a program, but holds no executable image, so the start itself
  // has to fail.
  std::ofstream(temp.path() / "plain.exe") << "not a program";
  EXPECT_FALSE(startDetached(temp.path() / "plain.exe"));
  EXPECT_FALSE(startDetached(temp.path() / "missing.exe"));
  // findSysInfoTool can return an empty path when the registry value is empty, so startDetached
  // has to refuse one.
  EXPECT_FALSE(startDetached(fs::path()));
}

#endif

}  // namespace
}  // namespace nuvelo
