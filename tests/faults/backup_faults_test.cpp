// Kills in the middle of a restore: the real nuvelo-ledger killed at random
// moments while it puts a generation of many years back. Every file stays
// whole, old bytes or new, and the next restore finishes the job.

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>
#include <random>
#include <thread>

#include "backup/generation.h"
#include "cli/ledger_fixture.h"
#include "platform/folder_lock.h"
#include "support/child_process.h"

namespace nuvelo::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kTool = NUVELO_LEDGER_BINARY;
constexpr int kFirst = 1990, kLast = 2049;

std::vector<std::string> leftovers(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.path().filename().string().find(".tmp-") != std::string::npos) out.push_back(e.path().string());
  return out;
}

std::map<int, std::string> yearsOf(const char32_t* minutes) {
  std::map<int, std::string> out;
  for (int y = kFirst; y <= kLast; ++y) {
    std::map<int, Day> days;
    for (int d = 1; d <= 31; ++d) days[d] = {minutes, U"日"};
    out[y] = monthBlock(y, 1, days) + monthBlock(y, 2);
  }
  return out;
}

TEST(KilledRestore, LeavesEveryFileWholeOldOrNew) {
  LedgerFolder folder;
  const std::map<int, std::string> a = yearsOf(U"111"), b = yearsOf(U"222");
  const auto put = [&](const std::map<int, std::string>& years) {
    for (const auto& [y, bytes] : years) folder.writeLedger(y, bytes);
  };
  const fs::path backups = backupFolder(folder.path());
  put(b);
  const fs::path genB = writeGeneration(backups, takeSnapshot(folder.path()), GenerationKind::Manual,
                                        {*Date::fromYmd(2026, 1, 2), 0, 0, 0})
                            .path;
  put(a);
  const fs::path genA = writeGeneration(backups, takeSnapshot(folder.path()), GenerationKind::Manual,
                                        {*Date::fromYmd(2026, 1, 1), 0, 0, 0})
                            .path;
  const std::string settings = readBytes(folder.path() / "NUVELO.INI");
  const std::string zipA = readBytes(genA), zipB = readBytes(genB);

  // How long one whole restore takes here, to kill within it.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(runBounded(kTool, {"restore", genB.string(), folder.path().string()}, folder.path(), 60s).exit, 0);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  for (const auto& [y, bytes] : b) ASSERT_EQ(readBytes(folder.ledger(y)), bytes) << y;

  std::mt19937 random(20261220);
  int killedMidway = 0, mixed = 0;
  for (int round = 0; round < 25; ++round) {
    ChildProcess restore(kTool, {"restore", (round % 2 ? genB : genA).string(), folder.path().string()}, folder.path());
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<long>(0, whole.count())(random)));
    ::kill(restore.pid(), SIGKILL);
    const ProcessRun r = restore.finish(5s);
    killedMidway += r.exit == 128 + SIGKILL ? 1 : 0;
    int asA = 0, asB = 0;
    for (int y = kFirst; y <= kLast; ++y) {
      const std::string bytes = readBytes(folder.ledger(y));
      asA += bytes == a.at(y);
      asB += bytes == b.at(y);
      EXPECT_TRUE(bytes == a.at(y) || bytes == b.at(y)) << "round " << round << " year " << y << ": a mix";
    }
    EXPECT_EQ(asA + asB, kLast - kFirst + 1);
    mixed += asA > 0 && asB > 0;
    EXPECT_EQ(readBytes(folder.path() / "NUVELO.INI"), settings) << "round " << round;
    const FolderLock free(folder.path());
    EXPECT_TRUE(free.held()) << "round " << round << ": " << free.error().text();
  }
  std::cout << "[ kills    ] 25 restores of " << (kLast - kFirst + 1) << " years, " << killedMidway
            << " killed before their end, " << mixed << " left between the two\n";
  // The generations restored from are never written.
  EXPECT_EQ(readBytes(genA), zipA);
  EXPECT_EQ(readBytes(genB), zipB);

  // The next restore clears what the kills left and puts every year back.
  const ProcessRun last = runBounded(kTool, {"restore", genA.string(), folder.path().string()}, folder.path(), 60s);
  EXPECT_EQ(last.exit, 0) << last.out << last.err;
  for (const auto& [y, bytes] : a) EXPECT_EQ(readBytes(folder.ledger(y)), bytes) << y;
  EXPECT_EQ(leftovers(folder.path()), std::vector<std::string>{});
  for (const GenerationFile& g : listGenerations(backups)) EXPECT_NO_THROW(readGeneration(g.path)) << g.path;
}

}  // namespace
}  // namespace nuvelo::testing
