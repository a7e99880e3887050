// The diary's files under faults: a folder that turns read-only, a full disk,
// a folder where a file should be, edits behind the program's back and kills in
// the middle of a save. Every case runs the real start-up, day recording and
// save, and checks what is on disk afterwards.

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "diary/diary.h"
#include "diary/month_page.h"
#include "diary/month_store.h"
#include "ledger/ini_file.h"
#include "ledger/ledger_file.h"
#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "platform/program.h"
#include "support/fake_windows.h"
#include "support/recorded_messages.h"
#include "support/temp_folder.h"
#include "text/field.h"
#include "text/text.h"

namespace nuvelo {
namespace {

namespace fs = std::filesystem;
using testing::FakeWindows;
using testing::TempFolder;

constexpr char32_t kLedgerError[] = U"DB読込みｴﾗｰ ReadSaveDB";
constexpr uid_t kNobody = 65534;

std::string recordOf(std::u32string_view month, std::u32string_view minutes, std::u32string_view note) {
  DayRecord r;
  r.Month = month;
  r.Minutes = rightAligned(minutes, 3);
  r.Note = fullWidthFilled(note, 16);
  return encodeRecord(r);
}

std::string block(std::u32string_view month, int days, std::u32string_view minutes, std::u32string_view note) {
  std::string out;
  for (int d = 1; d <= days; ++d) out += recordOf(month, minutes, note);
  return out;
}

// The record a day line stands for: what a save must store for it.
std::string recordOfLine(const std::u32string& line) {
  return recordOf(U"12", charsAt(line, 6, 8), rightChars(line, 16));
}

std::string fileBytes(const fs::path& p) { return readWholeFile(p).value_or("<unreadable>"); }

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Temporary files a replacement left beside the diary's files.
std::vector<std::string> leftovers(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.path().filename().string().find(".tmp-") != std::string::npos) out.push_back(e.path().string());
  return out;
}

bool contains(const std::vector<std::u32string>& texts, std::u32string_view t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

std::vector<std::u32string> textsOf(const RecordedMessages& m) {
  std::vector<std::u32string> out;
  for (const auto& e : m.entries) out.push_back(e.text);
  return out;
}

// What a forked child reports back: its exit code and every message its diary showed.
struct ChildRun {
  int code = -1;
  std::vector<std::u32string> messages;
};

constexpr int kCannotDropPrivileges = 77;

// Runs `body` in a forked child. The child's copy of the diary records its
// messages into its copy of `messages`; they come back through a pipe.
ChildRun inChild(RecordedMessages& messages, const std::function<int()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    messages.entries.clear();
    int code = 0;
    try {
      code = body();
    } catch (...) {
      code = 98;
    }
    std::string out;
    for (const auto& e : messages.entries) out += toUtf8(e.text) + "\n";
    for (std::size_t done = 0; done < out.size();) {
      const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(code);
  }
  ::close(fds[1]);
  std::string in;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) in.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ChildRun run;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  for (std::size_t b = 0, e; (e = in.find('\n', b)) != std::string::npos; b = e + 1)
    run.messages.push_back(fromUtf8(in.substr(b, e - b)));
  return run;
}

// A diary started in a folder of its own: settings for December 1998, and a
// year file that already holds March and December.
class DiaryFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(folder.path() / "REDOZAV");
    ASSERT_TRUE(writeSetting(folder.path(), "NAME", U"あいうえ" + std::u32string(8, kFullSpace)));
    ASSERT_TRUE(writeSetting(folder.path(), "BIRTH", U"2001/01/01"));
    ASSERT_TRUE(writeSetting(folder.path(), "RIZUMU", U"3000"));
    ASSERT_TRUE(writeSetting(folder.path(), "NOWYM", U"199812"));
    march = block(U"03", 31, U"30", U"三月の記録");
    december = recordOf(U"12", U"120", U"よい日") + block(U"12", 30, U"", U"");
    writeBytes(ledger(), march + december);
    ASSERT_TRUE(startDiary(diary));
    ASSERT_TRUE(messages.entries.empty());
    settingsBefore = fileBytes(settings());
    shell.onEntry = [](const EntryForm&, Messages&) {
      return std::optional<DayEntry>(DayEntry{rightAligned(U"45", 3), fullWidthFilled(U"ひとこと", 16)});
    };
  }

  fs::path ledger() const { return folder.path() / "REDOZAV" / "1998.pelrin"; }
  fs::path settings() const { return folder.path() / "NUVELO.INI"; }

  // The December block the page shows now.
  std::string decemberOnPage() const {
    std::string out;
    for (int d = 1; d <= 31; ++d) out += recordOfLine(dayLineText(d, diary.page.day(d)));
    return out;
  }
  // ... and once day 5 has been recorded (a child's recording leaves this page as it was).
  std::string decemberWithDay5() const {
    return decemberOnPage().replace(4 * kRecordBytes, kRecordBytes, recordOf(U"12", U"45", U"ひとこと"));
  }
  void recordDay5() { pressDay(diary, 5); }

  TempFolder folder{true};
  RecordedMessages messages;
  FakeWindows shell;
  Diary diary{messages, shell};
  std::string march, december, settingsBefore;
};

// What a successful save of day 5 must have left: March untouched, December as
// the page shows it, day 5 as entered and day 1 as recorded before.
void expectDay5Saved(const std::string& bytes, const std::string& march, const std::string& december) {
  ASSERT_EQ(bytes.size(), 62 * kRecordBytes);
  EXPECT_EQ(bytes.substr(0, march.size()), march);
  EXPECT_EQ(bytes.substr(march.size()), december);
  EXPECT_EQ(bytes.substr(march.size() + 4 * kRecordBytes, kRecordBytes), recordOf(U"12", U"45", U"ひとこと"));
  EXPECT_EQ(bytes.substr(march.size(), kRecordBytes), recordOf(U"12", U"120", U"よい日"));
}

// --- permissions, as an ordinary user (root would ignore them) -------------

enum class Protect { Nothing, Folders, Files };
struct PermissionCase {
  const char* name;
  Protect protect;
  bool saves;
};

void PrintTo(const PermissionCase& c, std::ostream* os) { *os << c.name; }

class Permissions : public DiaryFiles, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(Permissions, ReadOnlyAfterStartUpKeepsEverySavedRecord) {
  const PermissionCase& c = GetParam();
  const fs::perms ledgerPerms = fs::status(ledger()).permissions();
  // Root ignores permission bits: the child then acts as uid/gid 65534, which owns the folder.
  const bool root = ::geteuid() == 0;
  if (root) {
    for (const auto& e : fs::recursive_directory_iterator(folder.path()))
      ASSERT_EQ(::chown(e.path().c_str(), kNobody, kNobody), 0) << std::strerror(errno);
    ASSERT_EQ(::chown(folder.path().c_str(), kNobody, kNobody), 0) << std::strerror(errno);
  }
  if (c.protect == Protect::Folders) {
    fs::permissions(folder.path(), fs::perms(0555));
    fs::permissions(folder.path() / "REDOZAV", fs::perms(0555));
  } else if (c.protect == Protect::Files) {
    fs::permissions(ledger(), fs::perms(0444));
    fs::permissions(settings(), fs::perms(0444));
  }

  const ChildRun run = inChild(messages, [&] {
    if (root &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 || ::geteuid() != kNobody))
      return kCannotDropPrivileges;
    recordDay5();
    return writeSetting(folder.path(), "NOWYM", U"199901") ? 0 : 1;
  });
  if (run.code == kCannotDropPrivileges) GTEST_SKIP() << "cannot switch to uid/gid 65534 in a child process";
  fs::permissions(folder.path(), fs::perms::owner_all, fs::perm_options::add);
  fs::permissions(folder.path() / "REDOZAV", fs::perms::owner_all, fs::perm_options::add);

  EXPECT_EQ(contains(run.messages, kLedgerError), !c.saves);
  EXPECT_EQ(run.code, c.saves ? 0 : 1) << "writeSetting";
  if (c.saves) {
    expectDay5Saved(fileBytes(ledger()), march, decemberWithDay5());
    EXPECT_EQ(ini::Document(fileBytes(settings())).value("PERN", "NOWYM"), "199901");
  } else {
    EXPECT_EQ(fileBytes(ledger()), march + december);
    EXPECT_EQ(fileBytes(settings()), settingsBefore);
    EXPECT_EQ(fs::status(ledger()).permissions(), c.protect == Protect::Files ? fs::perms(0444) : ledgerPerms);
  }
  EXPECT_EQ(leftovers(folder.path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Faults, Permissions,
                         ::testing::Values(PermissionCase{"writable", Protect::Nothing, true},
                                           PermissionCase{"read_only_folders", Protect::Folders, false},
                                           PermissionCase{"read_only_files", Protect::Files, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- a full disk: no write may grow a file beyond the limit -----------------

class FullDisk : public DiaryFiles, public ::testing::WithParamInterface<rlim_t> {};

TEST_P(FullDisk, FailedWritesLeaveTheOldFiles) {
  const rlim_t limit = GetParam();
  const ChildRun run = inChild(messages, [&] {
    ignoreFileSizeSignal();  // as the programs do: a write beyond the limit then fails with EFBIG
    const rlimit rl{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) return 90;
    recordDay5();
    return writeSetting(folder.path(), "NOWYM", U"199901") ? 0 : 1;
  });
  const bool ledgerFits = march.size() + december.size() <= limit;
  const bool settingsFit = settingsBefore.size() <= limit;  // NOWYM keeps its length

  EXPECT_EQ(contains(run.messages, kLedgerError), !ledgerFits);
  EXPECT_EQ(run.code, settingsFit ? 0 : 1) << "writeSetting";
  if (ledgerFits)
    expectDay5Saved(fileBytes(ledger()), march, decemberWithDay5());
  else
    EXPECT_EQ(fileBytes(ledger()), march + december);
  if (settingsFit)
    EXPECT_EQ(ini::Document(fileBytes(settings())).value("PERN", "NOWYM"), "199901");
  else
    EXPECT_EQ(fileBytes(settings()), settingsBefore);
  EXPECT_EQ(leftovers(folder.path()), std::vector<std::string>{});

  // The next start finds everything saved before the failure.
  RecordedMessages m;
  FakeWindows s;
  Diary next{m, s};
  ASSERT_TRUE(startDiary(next));
  EXPECT_EQ(next.state.yearMonth, settingsFit ? YearMonth(1999, 1) : YearMonth(1998, 12));
  next.state.yearMonth = YearMonth(1998, 12);
  rebuildMonthPage(next);
  EXPECT_TRUE(m.entries.empty());
  EXPECT_EQ(charsAt(dayLineText(1, next.page.day(1)), 6, 8), U"120");
  EXPECT_EQ(charsAt(dayLineText(5, next.page.day(5)), 6, 8), ledgerFits ? U" 45" : U"   ");
}

// Nothing fits, part of the settings file fits, the settings but not the year
// file fit, and room for all.
INSTANTIATE_TEST_SUITE_P(Faults, FullDisk, ::testing::Values(rlim_t{0}, rlim_t{40}, rlim_t{1000}, rlim_t{1 << 20}));

// --- a folder where a file should be ----------------------------------------

TEST_F(DiaryFiles, FolderInPlaceOfTheYearFile) {
  writeBytes(folder.path() / "REDOZAV" / "1997.pelrin", march);
  recordDay5();  // a day saved before the damage
  const std::string saved = fileBytes(ledger());
  fs::remove(ledger());
  fs::create_directory(ledger());
  writeBytes(ledger() / "inside", saved);
  messages.entries.clear();

  rebuildMonthPage(diary);  // the page build cannot read the year
  recordDay5();             // nor can the save write it
  EXPECT_EQ(std::count(messages.entries.begin(), messages.entries.end(),
                       RecordedMessages::Entry{MessageKind::Critical, U"Nuvelo 3.1.0", kLedgerError}),
            2);
  EXPECT_TRUE(fs::is_directory(ledger()));
  EXPECT_EQ(fileBytes(ledger() / "inside"), saved);
  EXPECT_EQ(fileBytes(folder.path() / "REDOZAV" / "1997.pelrin"), march);
  EXPECT_EQ(leftovers(folder.path()), std::vector<std::string>{});

  // Once the file is back, every record saved before is there.
  fs::remove_all(ledger());
  writeBytes(ledger(), saved);
  messages.entries.clear();
  rebuildMonthPage(diary);
  EXPECT_TRUE(messages.entries.empty());
  EXPECT_EQ(charsAt(dayLineText(5, diary.page.day(5)), 6, 8), U" 45");
  EXPECT_EQ(charsAt(dayLineText(1, diary.page.day(1)), 6, 8), U"120");
}

TEST_F(DiaryFiles, FolderInPlaceOfTheSettingsFile) {
  fs::remove(settings());
  fs::create_directory(settings());
  EXPECT_FALSE(writeSetting(folder.path(), "NOWYM", U"199901"));
  EXPECT_EQ(readSetting(folder.path(), "NOWYM"), U"");
  EXPECT_TRUE(fs::is_directory(settings()));
  EXPECT_TRUE(fs::is_empty(settings()));
  EXPECT_EQ(leftovers(folder.path()), std::vector<std::string>{});
}

// --- files changed behind the program's back --------------------------------

struct OutsideEdit {
  const char* name;
  // The file as another program left it between the page build and the save ...
  std::function<std::string(const std::string& march, const std::string& december)> onDisk;
  // ... and what the save must make of it, given the December block of the page.
  std::function<std::string(const std::string& march, const std::string& decemberOnPage)> expected;
};

void PrintTo(const OutsideEdit& c, std::ostream* os) { *os << c.name; }

class EditedBehindTheBack : public DiaryFiles, public ::testing::WithParamInterface<OutsideEdit> {};

TEST_P(EditedBehindTheBack, SaveKeepsOtherMonthsAsTheyNowAre) {
  const OutsideEdit& c = GetParam();
  writeBytes(ledger(), c.onDisk(march, december));
  recordDay5();
  EXPECT_FALSE(contains(textsOf(messages), kLedgerError));
  EXPECT_EQ(fileBytes(ledger()), c.expected(march, decemberWithDay5()));
}

const std::string kJanuary = block(U"01", 31, U"10", U"一月");
const std::string kMarchAgain = block(U"03", 31, U"99", U"別の記録");

INSTANTIATE_TEST_SUITE_P(
    Faults, EditedBehindTheBack,
    ::testing::Values(
        OutsideEdit{"month_appended", [](auto& m, auto& d) { return m + d + kJanuary; },
                    [](auto& m, auto& page) { return m + page + kJanuary; }},
        OutsideEdit{"other_month_rewritten", [](auto&, auto& d) { return kMarchAgain + d; },
                    [](auto&, auto& page) { return kMarchAgain + page; }},
        OutsideEdit{"blocks_reordered", [](auto& m, auto& d) { return d + m; },
                    [](auto& m, auto& page) { return page + m; }},
        OutsideEdit{"month_removed", [](auto& m, auto&) { return m; }, [](auto& m, auto& page) { return m + page; }},
        OutsideEdit{"file_emptied", [](auto&, auto&) { return std::string(); }, [](auto&, auto& page) { return page; }},
        OutsideEdit{"trailing_piece", [](auto& m, auto& d) { return m + d + "12 5"; },
                    [](auto& m, auto& page) { return m + page + "12 5"; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiaryFiles, SettingsEditedBehindTheBackKeepTheirNewLines) {
  const std::string edited =
      "; kept by hand\r\n[PERN]\r\nNAME=別の名前\r\nBIRTH=2001/01/01\nRIZUMU=2400\r\nNOWYM=199812\r\n[Other]\r\nX=1";
  writeBytes(settings(), edited);
  ASSERT_TRUE(writeSetting(folder.path(), "NOWYM", U"199903"));
  std::string expected = edited;
  expected.replace(expected.find("NOWYM=199812"), 12, "NOWYM=199903");
  EXPECT_EQ(fileBytes(settings()), expected);
}

// --- a kill in the middle of a save ------------------------------------------

// The December block with every day set to `minutes` and `note`.
void fillPage(Diary& diary, std::u32string_view minutes, std::u32string_view note) {
  for (int d = 1; d <= 31; ++d) {
    PageDay& day = diary.page.day(d);
    day.minutes = rightAligned(minutes, 3);
    day.note = fullWidthFilled(note, 16);
    day.label.clear();
  }
}

TEST_F(DiaryFiles, KillDuringSavesLeavesOldOrNewMonth) {
  const std::string initial = fileBytes(ledger());
  // Two versions of December that differ in every record.
  fillPage(diary, U"1", U"一");
  const std::string versionA = decemberOnPage();
  fillPage(diary, U"222", U"ににに");
  const std::string versionB = decemberOnPage();
  const std::vector<std::string> nowyms = {"199812", "199811"};

  std::mt19937 random(20240611);
  int rounds = 0, leftoverRounds = 0;
  std::size_t mostLeftovers = 0, previousLeft = 0;
  for (; rounds < 40; ++rounds) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ready[0]);
      for (unsigned k = 0;; ++k) {
        fillPage(diary, k % 2 ? U"222" : U"1", k % 2 ? U"ににに" : U"一");
        saveMonthToLedger(diary);
        writeSetting(folder.path(), "NOWYM", fromUtf8(nowyms[k % 2]));
        if (k == 0) (void)!::write(ready[1], "s", 1);  // one whole save is done
      }
    }
    ::close(ready[1]);
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string bytes = fileBytes(ledger());
    ASSERT_EQ(bytes.size(), initial.size()) << "round " << rounds;
    EXPECT_EQ(bytes.substr(0, march.size()), march) << "round " << rounds;
    const std::string dec = bytes.substr(march.size());
    EXPECT_TRUE(dec == versionA || dec == versionB) << "round " << rounds << ": a mix of versions";

    const ini::Document ini(fileBytes(settings()));
    const auto nowym = ini.value("PERN", "NOWYM");
    EXPECT_TRUE(nowym == nowyms[0] || nowym == nowyms[1]) << "round " << rounds;
    EXPECT_EQ(ini.value("PERN", "RIZUMU"), "3000");
    EXPECT_EQ(ini.value("PERN", "BIRTH"), "2001/01/01");

    // A kill can leave the temporary file of the save it interrupted. Saves
    // leave them (one could be another writer's) to the folder lock's holder.
    const std::size_t left = leftovers(folder.path()).size();
    EXPECT_LE(left, previousLeft + 1) << "round " << rounds;
    mostLeftovers = std::max(mostLeftovers, left - previousLeft);
    leftoverRounds += left > previousLeft ? 1 : 0;
    previousLeft = left;
  }
  std::cout << "[ kills    ] " << rounds << " rounds, " << leftoverRounds << " left a temporary file, at most "
            << mostLeftovers << " in one round\n";

  // Every file still loads and saves, and the lock holder clears what the kills left.
  messages.entries.clear();
  rebuildMonthPage(diary);
  EXPECT_TRUE(messages.entries.empty());
  recordDay5();
  EXPECT_TRUE(writeSetting(folder.path(), "NOWYM", U"199812"));
  const FolderLock lock(folder.path());
  ASSERT_TRUE(lock.held()) << lock.error().text();
  EXPECT_EQ(removeStaleSaves(lock, folder.path()), previousLeft);
  EXPECT_EQ(leftovers(folder.path()), std::vector<std::string>{});
}

// A save removes no temporary file: a fresh one may be another writer's in the
// middle of its save. The folder lock's holder removes those of the diary's
// own files (NUVELO.INI's in the folder, YYYY.pelrin's in REDOZAV), and
// nothing else; without the lock, nothing goes.
TEST_F(DiaryFiles, OnlyTheLockHolderRemovesTemporaries) {
  const fs::path dir = folder.path() / "REDOZAV";
  struct Sibling {
    fs::path path;
    bool removed;
  };
  const Sibling siblings[] = {
      {dir / "1998.pelrin.tmp-a1B2c3", true},
      {dir / "1997.pelrin.tmp-Zz9Yy8", true},
      {folder.path() / "NUVELO.INI.tmp-Q1w2E3", true},
      {dir / "1998.pelrin.tmp-abc", false},
      {dir / "1998.pelrin.tmp-ab.c12", false},
      {dir / "1998.pelrin.tmp-a1B2c3d", false},
      {dir / "1998.pelrin.bak", false},
      {dir / ".tmp-a1B2c3", false},
      // Other programs' files of the same pattern, and the diary's names in the wrong folder.
      {dir / "thesis.odt.tmp-a1b2c3", false},
      {folder.path() / "thesis.odt.tmp-a1b2c3", false},
      {dir / "98.pelrin.tmp-a1b2c3", false},
      {dir / "NUVELO.INI.tmp-a1b2c3", false},
      {folder.path() / "1998.pelrin.tmp-a1b2c3", false},
  };
  for (const Sibling& s : siblings) writeBytes(s.path, "x");
  fs::create_directory(dir / "1998.pelrin.tmp-d1r000");
  fs::create_symlink("1998.pelrin", dir / "1998.pelrin.tmp-l1nk00");

  recordDay5();
  EXPECT_FALSE(contains(textsOf(messages), kLedgerError));
  expectDay5Saved(fileBytes(ledger()), march, decemberWithDay5());
  for (const Sibling& s : siblings) EXPECT_TRUE(fs::exists(s.path)) << s.path << " went in a save";

  const FolderLock holder(folder.path());
  ASSERT_TRUE(holder.held()) << holder.error().text();
  const FolderLock other(folder.path());
  ASSERT_EQ(other.state(), FolderLock::State::Busy);
  EXPECT_EQ(removeStaleSaves(other, folder.path()), 0u);
  for (const Sibling& s : siblings) EXPECT_TRUE(fs::exists(s.path)) << s.path << " went without the lock";

  EXPECT_EQ(removeStaleSaves(holder, folder.path()), 3u);
  for (const Sibling& s : siblings) EXPECT_EQ(fs::exists(s.path), !s.removed) << s.path;
  EXPECT_TRUE(fs::is_directory(dir / "1998.pelrin.tmp-d1r000"));
  EXPECT_TRUE(fs::is_symlink(dir / "1998.pelrin.tmp-l1nk00"));
  expectDay5Saved(fileBytes(ledger()), march, decemberWithDay5());
}

}  // namespace
}  // namespace nuvelo
