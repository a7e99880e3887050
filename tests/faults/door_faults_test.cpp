// The shipped diary started twice in one folder, where the second start must
// still bring the first to the front and end: whatever the temporary folder's
// variable says in each start, and whatever another user has put where the
// door once was or in a runtime folder the diary is pointed at.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/single_diary.h"
#include "platform/local_door.h"
#include "support/child_process.h"
#include "support/other_user.h"
#include "support/temp_folder.h"
#include "support/test_platform.h"

namespace nuvelo::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kDiary[] = NUVELO_BINARY;
constexpr char kInUse[] = "この記帳フォルダは他のNuveloまたはnuvelo-ledgerで使用中です";

using Environment = std::map<std::string, std::optional<std::string>>;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A diary folder of December 1998, and a folder for what the programs write.
struct DiaryFolder {
  TempFolder tmp;
  fs::path folder = tmp.path() / "diary";
  DiaryFolder() {
    fs::create_directories(folder / "REDOZAV");
    std::ofstream(folder / "NUVELO.INI", std::ios::binary) << "[PERN]\r\nRIZUMU=3000\r\nNOWYM=199812\r\n";
  }
  std::string doorName() const { return ui::SingleDiary::serverName(folder).toStdString(); }
};

void apply(const Environment& changes) {
  for (const auto& [name, value] : changes) {
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
}

// The diary program in `folder`, under the offscreen platform, with `changes`
// made to this process's environment; what it writes goes to `log`.
std::unique_ptr<ChildProcess> startDiary(const fs::path& folder, const Environment& changes, const fs::path& log) {
  return std::make_unique<ChildProcess>(
      [&] {
        if (::chdir(folder.c_str()) != 0) return 97;
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        apply(changes);
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::execl(kDiary, kDiary, static_cast<char*>(nullptr));
        return 127;
      },
      log.parent_path());
}

// Whether a diary answers the door of `name` within `bound`, as seen from a
// process with `changes` made to its environment: it is up, with its window.
bool answers(const std::string& name, const Environment& changes, const fs::path& outDir, std::chrono::seconds bound) {
  ChildProcess knocker(
      [&] {
        apply(changes);
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < deadline) {
          if (knockAndWaitForFront(name, 1s)) return 0;
          std::this_thread::sleep_for(50ms);
        }
        return 1;
      },
      outDir);
  return knocker.finish(bound + 10s).exit == 0;
}

// What a killed diary leaves in this user's door folder.
void removeDoorOf(const std::string& name) {
  const fs::path address = doorAddress(name);
  std::error_code ec;
  fs::remove(address, ec);
  fs::remove(fs::path(address.native() + ".lock"), ec);
}

// The file at `path` itself, never what a link there leads to: 0 when there is none.
ino_t fileAt(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Callers that misbehave at a door: some that say nothing, and one that
// sends a byte of its knock every 0.9 s until it is sent away.
class Crowd {
 public:
  Crowd(const fs::path& address, int silent) : trickler_(address) {
    for (int i = 0; i < silent; ++i) silent_.push_back(std::make_unique<DoorCaller>(address));
    trickle_ = std::thread([this] {
      for (const char c : std::string("raise\n")) {
        if ((sentAway_ = trickler_.hungUpWithin(sent_ == 0 ? 0ms : 900ms)) || !trickler_.send(c)) return;
        ++sent_;
      }
    });
  }
  ~Crowd() {
    if (trickle_.joinable()) trickle_.join();
  }
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  bool allIn() const {
    for (const auto& c : silent_)
      if (!c->connected()) return false;
    return trickler_.connected();
  }
  // Waits for the trickler's end: whether the door sent it away before it had said its knock.
  bool tricklerSentAway() {
    if (trickle_.joinable()) trickle_.join();
    return sentAway_ && sent_ < std::string("raise\n").size();
  }

 private:
  std::vector<std::unique_ptr<DoorCaller>> silent_;
  DoorCaller trickler_;
  std::size_t sent_ = 0;
  bool sentAway_ = false;
  std::thread trickle_;
};

// Starts the diary twice in the folder, the first with `first` changes to the
// environment and the second with `second`, and checks that the second
// brought the first to the front and ended, leaving it running; with
// `silentCallers`, while those and a trickling one are at the first's door.
void secondReachesFirst(const DiaryFolder& f, const Environment& first, const Environment& second,
                        int silentCallers = 0) {
  const fs::path firstLog = f.tmp.path() / "first.log", secondLog = f.tmp.path() / "second.log";
  auto running = startDiary(f.folder, first, firstLog);
  // Up as its own environment sees it, so that only the second's can be at fault.
  ASSERT_TRUE(answers(f.doorName(), first, f.tmp.path(), 30s))
      << "the first diary never answered: " << readAll(firstLog);
  std::optional<Crowd> crowd;
  if (silentCallers > 0) {
    crowd.emplace(doorAddress(f.doorName()), silentCallers);
    ASSERT_TRUE(crowd->allIn());
  }
  ProcessRun run = startDiary(f.folder, second, secondLog)->finish(20s);
  const std::string said = readAll(secondLog);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exit, 0) << said;
  EXPECT_EQ(said.find(kInUse), std::string::npos) << said;
  if (crowd) {
    EXPECT_TRUE(crowd->tricklerSentAway());
  }
  EXPECT_TRUE(answers(f.doorName(), first, f.tmp.path(), 10s)) << "the first diary still serves";
  ProcessRun ended = running->finish(0ms);
  EXPECT_TRUE(ended.timedOut) << "the first diary ran on until it was ended: " << readAll(firstLog);
  removeDoorOf(f.doorName());
}

// --- callers that misbehave ----------------------------------------------------

// The second start waits 2 s for an answer: a door that kept each of 20 silent
// callers for its second in turn would not give it one.
TEST(MisbehavingCallers, DoNotKeepTheSecondStartFromTheFirst) {
  DiaryFolder f;
  secondReachesFirst(f, {}, {}, 20);
}

// --- the temporary folder's variable -----------------------------------------

enum class Temp { Unset, Short, Other, Long };

struct TempCase {
  const char* name;
  Temp first, second;
};

void PrintTo(const TempCase& c, std::ostream* os) { *os << c.name; }

class TemporaryFolderVariable : public ::testing::TestWithParam<TempCase> {};

TEST_P(TemporaryFolderVariable, DoesNotKeepTheSecondStartFromTheFirst) {
  DiaryFolder f;
  // Past the 108 bytes of a socket address on its own.
  fs::path longFolder = f.tmp.path();
  while (longFolder.native().size() < 130) longFolder /= "a-rather-long-folder-name";
  fs::create_directories(longFolder);
  fs::create_directories(f.tmp.path() / "short");
  fs::create_directories(f.tmp.path() / "other");
  const auto variable = [&](Temp t) -> std::optional<std::string> {
    switch (t) {
      case Temp::Unset:
        return std::nullopt;
      case Temp::Short:
        return (f.tmp.path() / "short").string();
      case Temp::Other:
        return (f.tmp.path() / "other").string();
      case Temp::Long:
        return longFolder.string();
    }
    return std::nullopt;
  };
  // The runtime folder's variable unset: the door's place is then the one
  // that the temporary folder's variable could most easily have swayed.
  secondReachesFirst(f, {{"TMPDIR", variable(GetParam().first)}, {"XDG_RUNTIME_DIR", std::nullopt}},
                     {{"TMPDIR", variable(GetParam().second)}, {"XDG_RUNTIME_DIR", std::nullopt}});
}

INSTANTIATE_TEST_SUITE_P(Door, TemporaryFolderVariable,
                         ::testing::Values(TempCase{"different", Temp::Short, Temp::Other},
                                           TempCase{"unset_in_the_second", Temp::Short, Temp::Unset},
                                           TempCase{"unset_in_the_first", Temp::Unset, Temp::Short},
                                           TempCase{"long_in_both", Temp::Long, Temp::Long},
                                           TempCase{"long_then_short", Temp::Long, Temp::Short}),
                         [](const ::testing::TestParamInfo<TempCase>& info) { return std::string(info.param.name); });

// --- what another user put there ----------------------------------------------

using Thing = OtherUsersThing::Kind;
enum class Runtime {
  Unset,         // the thing is at the door's old place: the temporary folder and the name
  OthersFolder,  // the runtime folder's variable names a folder of the other user's
  OthersLink,    // ... a link of the other user's to that folder
  OpenToAll,     // ... a folder of this user's that anyone may write in
};

struct PlantCase {
  const char* name;
  Runtime runtime;
  Thing thing;
};

void PrintTo(const PlantCase& c, std::ostream* os) { *os << c.name; }

class PlantedByAnotherUser : public ::testing::TestWithParam<PlantCase> {};

TEST_P(PlantedByAnotherUser, ChangesNothingAndTheSecondStartStillRaisesTheFirst) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: a process of another user";
  const PlantCase& c = GetParam();
  DiaryFolder f;
  // A temporary folder anyone may write in, as the system's is.
  const fs::path shared = f.tmp.path() / "shared";
  fs::create_directory(shared);
  ::chmod(shared.c_str(), 01777);
  ::chmod(f.tmp.path().c_str(), 0755);

  Environment env{{"TMPDIR", shared.string()}};
  fs::path runtime;
  std::optional<fs::path> own;
  switch (c.runtime) {
    case Runtime::Unset:
      env["XDG_RUNTIME_DIR"] = std::nullopt;
      runtime = shared;
      break;
    case Runtime::OthersFolder:
      runtime = shared / "run";
      own = runtime;
      env["XDG_RUNTIME_DIR"] = runtime.string();
      break;
    case Runtime::OthersLink:
      runtime = shared / "run";
      own = runtime;
      env["XDG_RUNTIME_DIR"] = (shared / "run-link").string();
      break;
    case Runtime::OpenToAll:
      runtime = shared / "run-open";
      fs::create_directory(runtime);
      ::chmod(runtime.c_str(), 0777);
      env["XDG_RUNTIME_DIR"] = runtime.string();
      break;
  }
  const fs::path path = runtime / f.doorName();
  const fs::path linkTarget = shared / "where-the-link-leads";
  OtherUsersThing thing({c.thing, path, own, linkTarget});
  if (!thing.made() && thing.status() == kCannotBecomeOther) GTEST_SKIP() << "cannot switch to uid 65534";
  ASSERT_TRUE(thing.made()) << "the other user's child failed with " << thing.status();
  if (c.runtime == Runtime::OthersLink) {
    const OtherUsersThing link({Thing::Link, shared / "run-link", std::nullopt, runtime});
    ASSERT_TRUE(link.made());
  }
  const fs::file_type planted = fs::symlink_status(path).type();
  const ino_t plantedFile = fileAt(path);

  secondReachesFirst(f, env, env);

  EXPECT_EQ(thing.heard(), "") << "the other user's socket heard a knock";
  EXPECT_EQ(fs::symlink_status(path).type(), planted) << "what the other user put there is still there";
  EXPECT_EQ(fileAt(path), plantedFile) << "and not replaced";
  EXPECT_FALSE(fs::exists(fs::symlink_status(linkTarget))) << "nothing was made through the link";
  if (c.thing == Thing::Folder) {
    EXPECT_TRUE(fs::is_empty(path));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Door, PlantedByAnotherUser,
    ::testing::Values(
        PlantCase{"answering_socket_at_the_old_place", Runtime::Unset, Thing::AnsweringSocket},
        PlantCase{"link_at_the_old_place", Runtime::Unset, Thing::Link},
        PlantCase{"folder_at_the_old_place", Runtime::Unset, Thing::Folder},
        PlantCase{"answering_socket_in_their_runtime_folder", Runtime::OthersFolder, Thing::AnsweringSocket},
        PlantCase{"folder_in_their_runtime_folder", Runtime::OthersFolder, Thing::Folder},
        PlantCase{"answering_socket_behind_their_link", Runtime::OthersLink, Thing::AnsweringSocket},
        PlantCase{"answering_socket_in_a_folder_open_to_all", Runtime::OpenToAll, Thing::AnsweringSocket}),
    [](const ::testing::TestParamInfo<PlantCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nuvelo::testing
