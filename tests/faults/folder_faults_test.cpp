// One folder, several writers and files that are not what they seem: the
// diary's save routine and the real nuvelo-ledger binary writing one month at
// once, FIFOs, sockets and devices where files belong, links, owners and
// modes, and kills in the middle of an import of many years.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cli/ledger_fixture.h"
#include "diary/diary.h"
#include "diary/month_page.h"
#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "support/child_process.h"
#include "support/fake_windows.h"
#include "support/recorded_messages.h"
#include "text/field.h"

namespace nuvelo::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char32_t kLedgerError[] = U"DB読込みｴﾗｰ ReadSaveDB";
constexpr char32_t kSettingsError[] = U"INIﾌｧｲﾙが壊れています GetDB_SET";
constexpr auto kBound = 5s;  // for anything that could hang
constexpr uid_t kNobody = 65534;

const std::string kTool = NUVELO_LEDGER_BINARY;

// Temporary files a replacement left anywhere under the folder.
std::vector<std::string> leftovers(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.path().filename().string().find(".tmp-") != std::string::npos) out.push_back(e.path().string());
  return out;
}

// The diary as the program runs it in `folder`: started, then day `day`
// recorded through the entry dialog and saved. True when no failure showed.
bool recordInDiary(const fs::path& folder, int day, std::u32string minutes, RecordedMessages& messages) {
  FakeWindows windows;
  windows.onEntry = [minutes](const EntryForm&, Messages&) {
    return std::optional<DayEntry>(DayEntry{rightAligned(minutes, 3), std::u32string(16, kFullSpace)});
  };
  Diary diary(messages, windows);
  if (!startDiary(diary, folder) || !messages.entries.empty()) return false;
  pressDay(diary, day);
  for (const auto& e : messages.entries)
    if (e.kind == MessageKind::Critical) return false;
  return true;
}

// The minutes field of day d of a month block, as stored.
std::string minutesOf(const std::string& block, int d) {
  return block.substr(static_cast<std::size_t>(d - 1) * kRecordBytes + 2, 3);
}

// Stops the process (and the test) when a call hangs.
class Deadline {
 public:
  explicit Deadline(std::chrono::seconds s) { ::alarm(static_cast<unsigned>(s.count())); }
  ~Deadline() { ::alarm(0); }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;
};

// --- a FIFO, socket or device where a file belongs ---------------------------

enum class Node { Fifo, Socket, Device, LinkToDevNull };
enum class Place { Settings, YearFile };

struct NotAFile {
  const char* name;
  Node node;
  Place place;
};

void PrintTo(const NotAFile& c, std::ostream* os) { *os << c.name; }

// Puts the node at `path`: an empty text when done, else why it cannot be made.
std::string makeNode(Node node, const fs::path& path) {
  switch (node) {
    case Node::Fifo:
      return ::mkfifo(path.c_str(), 0644) == 0 ? "" : std::string("mkfifo: ") + std::strerror(errno);
    case Node::Socket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      if (path.native().size() >= sizeof address.sun_path) return "the path is too long for a socket";
      std::strcpy(address.sun_path, path.c_str());
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
      const std::string why = bound == 0 ? "" : std::string("bind: ") + std::strerror(errno);
      ::close(fd);
      return why;
    }
    case Node::Device:  // the null device: a character device that swallows writes
      return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? ""
                                                                       : std::string("mknod: ") + std::strerror(errno);
    case Node::LinkToDevNull:
      fs::create_symlink("/dev/null", path);
      return "";
  }
  return "unknown node";
}

class NotAFileInPlace : public ::testing::TestWithParam<NotAFile> {
 protected:
  void SetUp() override {
    fs::create_directories(folder.path() / "REDOZAV");
    before = monthBlock(1998, 12, {{1, {U"120", U"よい日"}}});
    folder.writeLedger(1998, before);
    const NotAFile& c = GetParam();
    path = c.place == Place::Settings ? folder.path() / "NUVELO.INI" : folder.ledger(1998);
    fs::remove(path);
    why = makeNode(c.node, path);
    if (why.empty()) type = fs::symlink_status(path).type();
  }

  LedgerFolder folder;
  fs::path path;
  std::string before, why;
  fs::file_type type = fs::file_type::none;
};

TEST_P(NotAFileInPlace, DiarySaysSoAndTheToolReturns) {
  if (!why.empty()) GTEST_SKIP() << why;
  const bool settings = GetParam().place == Place::Settings;
  RecordedMessages messages;
  FakeWindows windows;
  windows.onEntry = [](const EntryForm&, Messages&) {
    return std::optional<DayEntry>(DayEntry{U" 45", std::u32string(16, kFullSpace)});
  };
  Diary diary(messages, windows);
  {
    const Deadline deadline(kBound);
    const bool started = startDiary(diary, folder.path());
    EXPECT_EQ(started, !settings);
    if (started) pressDay(diary, 5);
  }
  if (settings) {
    // The diary ends before any window, and the first run never replaces the node.
    EXPECT_EQ(messages.entries,
              (std::vector<RecordedMessages::Entry>{{MessageKind::Critical, U"Nuvelo 3.1.0", kSettingsError}}));
    EXPECT_EQ(windows.settingsShown, 0);
    EXPECT_EQ(windows.closed, 1);
  } else {
    // One failure for the page build, one for the save (the encouragement
    // follows, as after any entry); the page holds no record.
    std::vector<std::u32string> failures;
    for (const auto& e : messages.entries)
      if (e.kind == MessageKind::Critical) failures.push_back(e.text);
    EXPECT_EQ(failures, (std::vector<std::u32string>(2, kLedgerError)));
    for (int d = 1; d <= 31; ++d) {
      if (d == 5) continue;  // the line just entered
      EXPECT_EQ(diary.page.day(d).minutes, U"   ") << "day " << d;
      EXPECT_EQ(diary.page.day(d).note, std::u32string(16, kFullSpace)) << "day " << d;
    }
  }
  EXPECT_EQ(fs::symlink_status(path).type(), type);
  EXPECT_EQ(leftovers(folder.path()), std::vector<std::string>{});

  const std::string shown = settings ? "NUVELO.INI" : "REDOZAV/1998.pelrin";
  const ProcessRun check = runBounded(kTool, {"check", folder.path().string()}, folder.path());
  EXPECT_FALSE(check.timedOut);
  EXPECT_EQ(check.exit, 1);
  EXPECT_NE(check.out.find(shown), std::string::npos) << check.out;
  const ProcessRun exported = runBounded(kTool, {"export", folder.path().string()}, folder.path());
  EXPECT_FALSE(exported.timedOut);
  EXPECT_EQ(exported.exit, 1);
  EXPECT_NE(exported.err.find(settings ? "NUVELO.INI" : "1998.pelrin"), std::string::npos) << exported.err;

  const fs::path csv = folder.path() / "days.csv";
  writeBytes(csv, "date,minutes,note\r\n1998-12-05,45,\r\n");
  const ProcessRun imported = runBounded(kTool, {"import", csv.string(), folder.path().string()}, folder.path());
  EXPECT_FALSE(imported.timedOut);
  if (settings) {  // import never reads the settings file
    EXPECT_EQ(imported.exit, 0) << imported.out << imported.err;
    EXPECT_EQ(readBytes(folder.ledger(1998)), monthBlock(1998, 12, {{1, {U"120", U"よい日"}}, {5, {U" 45", U""}}}));
  } else {
    EXPECT_EQ(imported.exit, 1);
    EXPECT_NE(imported.out.find("line 2: REDOZAV/1998.pelrin cannot be read"), std::string::npos) << imported.out;
  }
  EXPECT_EQ(fs::symlink_status(path).type(), type);
}

INSTANTIATE_TEST_SUITE_P(Faults, NotAFileInPlace,
                         ::testing::Values(NotAFile{"fifo_settings", Node::Fifo, Place::Settings},
                                           NotAFile{"socket_settings", Node::Socket, Place::Settings},
                                           NotAFile{"device_settings", Node::Device, Place::Settings},
                                           NotAFile{"dev_null_link_settings", Node::LinkToDevNull, Place::Settings},
                                           NotAFile{"fifo_year_file", Node::Fifo, Place::YearFile},
                                           NotAFile{"socket_year_file", Node::Socket, Place::YearFile},
                                           NotAFile{"device_year_file", Node::Device, Place::YearFile},
                                           NotAFile{"dev_null_link_year_file", Node::LinkToDevNull, Place::YearFile}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- links, owners and modes ------------------------------------------------

TEST(LinkedFiles, SavesGoThroughTheLinkToItsTarget) {
  LedgerFolder folder;
  TempFolder elsewhere;
  fs::create_directories(folder.path() / "REDOZAV");
  const fs::path target = elsewhere.path() / "1998.pelrin";
  writeBytes(target, monthBlock(1998, 12, {{1, {U"120", U"よい日"}}}));
  fs::create_symlink(target, folder.ledger(1998));
  const fs::path settingsTarget = elsewhere.path() / "NUVELO.INI";
  fs::rename(folder.path() / "NUVELO.INI", settingsTarget);
  fs::create_symlink(settingsTarget, folder.path() / "NUVELO.INI");

  RecordedMessages messages;
  ASSERT_TRUE(recordInDiary(folder.path(), 5, U"45", messages)) << toUtf8(messages.texts().front());
  ASSERT_TRUE(writeSetting(folder.path(), "NOWYM", U"199811"));
  const fs::path csv = folder.path() / "days.csv";
  writeBytes(csv, "date,minutes,note\r\n1998-12-06,7,\r\n");
  const ProcessRun imported = runBounded(kTool, {"import", csv.string(), folder.path().string()}, folder.path());
  EXPECT_EQ(imported.exit, 0) << imported.out << imported.err;

  EXPECT_TRUE(fs::is_symlink(folder.ledger(1998)));
  EXPECT_TRUE(fs::is_symlink(folder.path() / "NUVELO.INI"));
  const std::string bytes = readBytes(target);
  ASSERT_EQ(bytes.size(), 31 * kRecordBytes);
  EXPECT_EQ(bytes.substr(0, kRecordBytes), recordBytes(U"12", U"120", U"よい日"));
  EXPECT_EQ(minutesOf(bytes, 5), " 45");
  EXPECT_EQ(bytes.substr(5 * kRecordBytes, kRecordBytes), recordBytes(U"12", U"  7", U""));
  EXPECT_EQ(readSetting(folder.path(), "NOWYM"), U"199811");
  EXPECT_NE(readBytes(settingsTarget).find("NOWYM=199811"), std::string::npos);
  EXPECT_EQ(leftovers(folder.path()), std::vector<std::string>{});
  EXPECT_EQ(leftovers(elsewhere.path()), std::vector<std::string>{});
}

TEST(OwnersAndModes, SurviveAnImportRunAsRoot) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: an import by root into a user's folder";
  LedgerFolder folder;
  folder.writeLedger(1998, monthBlock(1998, 12));
  const fs::path ledger = folder.ledger(1998);
  ASSERT_EQ(::chown(ledger.c_str(), kNobody, kNobody), 0) << std::strerror(errno);
  ASSERT_EQ(::chmod(ledger.c_str(), 0600), 0);
  const fs::path csv = folder.path() / "days.csv";
  writeBytes(csv, "date,minutes,note\r\n1998-12-05,45,\r\n");

  const ProcessRun imported = runBounded(kTool, {"import", csv.string(), folder.path().string()}, folder.path());
  ASSERT_EQ(imported.exit, 0) << imported.out << imported.err;
  struct stat st {};
  ASSERT_EQ(::stat(ledger.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kNobody);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(readBytes(ledger), monthBlock(1998, 12, {{5, {U" 45", U""}}}));
}

// --- several writers in one folder ------------------------------------------

// Diaries (the save routine in forked children that hold the folder lock as
// the program does) and imports (the real binary) write different days of
// December at one moment, round after round. A writer either lands whole or
// says it did not: nothing is lost silently.
TEST(SeveralWriters, EveryReportedSaveIsInTheFileAndNoOtherIs) {
  LedgerFolder folder;
  fs::create_directories(folder.path() / "REDOZAV");
  folder.writeLedger(1998, monthBlock(1998, 12));
  std::map<int, std::u32string> expected;  // day -> minutes, 3 characters
  for (int d = 1; d <= 31; ++d) expected[d] = U"   ";

  constexpr int kRounds = 12, kDiaries = 4, kImports = 4;
  std::mt19937 random(20240612);
  int landed = 0, refused = 0;
  for (int round = 0; round < kRounds; ++round) {
    struct Writer {
      int day;
      std::u32string minutes;
      std::unique_ptr<ChildProcess> process;
    };
    std::vector<Writer> writers;
    StartGate gate;
    for (int k = 0; k < kDiaries + kImports; ++k) {
      const int serial = round * (kDiaries + kImports) + k;
      const int day = serial % 31 + 1;
      const std::u32string minutes = rightAligned(decimalText(serial % 998 + 1), 3);
      // Some wait for the folder, some give up at once.
      const bool waits = std::uniform_int_distribution<int>(0, 1)(random) == 1;
      std::unique_ptr<ChildProcess> p;
      if (k < kDiaries) {
        const fs::path f = folder.path();
        p = std::make_unique<ChildProcess>(
            [f, day, minutes, waits] {
              const FolderLock lock(f, waits ? 3000ms : 0ms);
              if (!lock.held()) return 3;
              removeStaleSaves(lock, f);
              RecordedMessages messages;
              const bool saved = recordInDiary(f, day, minutes, messages);
              std::this_thread::sleep_for(5ms);  // the diary stays open a while
              return saved ? 0 : 1;
            },
            folder.path(), &gate);
      } else {
        const fs::path csv = folder.path() / ("days-" + std::to_string(k) + ".csv");
        writeBytes(csv, "date,minutes,note\r\n1998-12-" + toUtf8(zeroPadded(day, 2)) + "," +
                            toUtf8(decimalText(integerValueOf(minutes))) + ",\r\n");
        std::vector<std::string> args{"import", csv.string(), folder.path().string()};
        if (waits) args.insert(args.begin() + 1, {"--wait", "3"});
        p = std::make_unique<ChildProcess>(kTool, args, folder.path(), &gate);
      }
      writers.push_back({day, minutes, std::move(p)});
    }
    gate.open();
    std::vector<ProcessRun> runs;
    for (Writer& w : writers) runs.push_back(w.process->finish(30s));

    const std::string bytes = readBytes(folder.ledger(1998));
    ASSERT_EQ(bytes.size(), 31 * kRecordBytes) << "round " << round;
    for (std::size_t k = 0; k < writers.size(); ++k) {
      const Writer& w = writers[k];
      const ProcessRun& r = runs[k];
      ASSERT_FALSE(r.timedOut) << "round " << round << " writer " << k;
      // 0: saved; 3: the folder was in use, said so and wrote nothing.
      ASSERT_TRUE(r.exit == 0 || r.exit == 3) << "round " << round << " writer " << k << ": " << r.exit << r.err;
      if (r.exit == 0) {
        expected[w.day] = w.minutes;
        ++landed;
      } else {
        ++refused;
        if (k >= static_cast<std::size_t>(kDiaries)) {
          EXPECT_NE(r.err.find("使用中です"), std::string::npos) << r.err;
        }
      }
    }
    // The minutes of every day (a diary's save also stores the labels of special days as notes).
    for (int d = 1; d <= 31; ++d)
      EXPECT_EQ(minutesOf(bytes, d), toUtf8(expected[d])) << "round " << round << " day " << d;
  }
  std::cout << "[ writers  ] " << landed << " saves landed, " << refused << " said the folder was in use\n";
  EXPECT_GT(landed, 0);
  EXPECT_TRUE(FolderLock(folder.path()).held());
  EXPECT_EQ(leftovers(folder.path()), std::vector<std::string>{});
}

// --- a kill in the middle of an import of many years ------------------------

TEST(KilledImport, LeavesEveryYearFileWholeAndTheFolderFree) {
  LedgerFolder folder;
  fs::create_directories(folder.path() / "REDOZAV");
  // Two versions of January in every year of the calendar.
  std::string csvA = "date,minutes,note\r\n", csvB = csvA;
  std::map<int, std::string> fileA, fileB;
  for (int y = kFirstDiaryYear; y <= kLastDiaryYear; ++y) {
    std::map<int, Day> a, b;
    for (int d = 1; d <= 31; ++d) {
      const std::string date = std::to_string(y) + "-01-" + toUtf8(zeroPadded(d, 2));
      csvA += date + ",111,一\r\n";
      csvB += date + ",222,二\r\n";
      a[d] = {U"111", U"一"};
      b[d] = {U"222", U"二"};
    }
    fileA[y] = monthBlock(y, 1, a);
    fileB[y] = monthBlock(y, 1, b);
    folder.writeLedger(y, fileA[y]);
  }
  const fs::path pathA = folder.path() / "a.csv", pathB = folder.path() / "b.csv";
  writeBytes(pathA, csvA);
  writeBytes(pathB, csvB);

  // How long one whole import takes here, to kill within it.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(runBounded(kTool, {"import", pathB.string(), folder.path().string()}, folder.path(), 60s).exit, 0);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);

  std::mt19937 random(20240613);
  int killedMidway = 0;
  for (int round = 0; round < 25; ++round) {
    ChildProcess import(kTool, {"import", (round % 2 ? pathB : pathA).string(), folder.path().string()}, folder.path());
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<long>(0, whole.count())(random)));
    ::kill(import.pid(), SIGKILL);
    const ProcessRun r = import.finish(kBound);
    killedMidway += r.exit == 128 + SIGKILL ? 1 : 0;
    int asA = 0, asB = 0;
    for (int y = kFirstDiaryYear; y <= kLastDiaryYear; ++y) {
      const std::string bytes = readBytes(folder.ledger(y));
      asA += bytes == fileA[y];
      asB += bytes == fileB[y];
      EXPECT_TRUE(bytes == fileA[y] || bytes == fileB[y]) << "round " << round << " year " << y << ": a mix";
    }
    EXPECT_EQ(asA + asB, kLastDiaryYear - kFirstDiaryYear + 1);
    const FolderLock free(folder.path());
    EXPECT_TRUE(free.held()) << "round " << round << ": " << free.error().text();
  }
  std::cout << "[ kills    ] 25 imports of " << (kLastDiaryYear - kFirstDiaryYear + 1) << " years, " << killedMidway
            << " killed before their end\n";

  // The next import clears what the kills left and finds every file whole.
  const ProcessRun last = runBounded(kTool, {"import", pathA.string(), folder.path().string()}, folder.path(), 60s);
  EXPECT_EQ(last.exit, 0) << last.out << last.err;
  for (int y = kFirstDiaryYear; y <= kLastDiaryYear; ++y) EXPECT_EQ(readBytes(folder.ledger(y)), fileA[y]) << y;
  EXPECT_EQ(leftovers(folder.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace nuvelo::testing
