// The local door: a knock gets the program's answer, one door of a name is
// open at a time, and callers that say nothing or dribble their words hold up
// neither the next knock nor the door, each sent away at its own deadline.
#include "platform/local_door.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/test_platform.h"

namespace nuvelo {
namespace {
using namespace std::chrono_literals;
using testing::DoorCaller;

// A name no other test process uses.
std::string freshName() {
  static const unsigned run = std::random_device{}();
  static std::atomic<int> counter{0};
  return "nuvelo-door-test-" + std::to_string(run) + "-" + std::to_string(counter++);
}

// A door that counts its knocks and answers what it is set to.
struct CountingDoor {
  std::atomic<int> knocks{0};
  std::atomic<bool> raise{true};
  std::atomic<bool> throws{false};
  LocalDoor door;

  bool open(const std::string& name, std::chrono::milliseconds deadline = LocalDoor::kKnockDeadline,
            FileError* why = nullptr) {
    return door.open(
        name,
        [this] {
          ++knocks;
          if (throws) throw std::runtime_error("the program is going");
          return raise.load();
        },
        deadline, why);
  }
};

TEST(LocalDoorTest, AKnockGetsTheProgramsAnswer) {
  const std::string name = freshName();
  CountingDoor d;
  FileError why;
  ASSERT_TRUE(d.open(name, LocalDoor::kKnockDeadline, &why)) << why.text();
  EXPECT_TRUE(d.door.isOpen());
  EXPECT_TRUE(knockAndWaitForFront(name, 5s));
  EXPECT_EQ(d.knocks, 1);

  d.raise = false;  // nothing came to the front
  EXPECT_FALSE(knockAndWaitForFront(name, 5s));
  d.throws = true;  // an answer that fails is a no, and the door goes on
  EXPECT_FALSE(knockAndWaitForFront(name, 5s));
  d.throws = false;
  d.raise = true;
  EXPECT_TRUE(knockAndWaitForFront(name, 5s));
  EXPECT_EQ(d.knocks, 4);

  EXPECT_FALSE(knockAndWaitForFront(freshName(), 5s));  // no door of that name
  d.door.close();
  EXPECT_FALSE(d.door.isOpen());
  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(knockAndWaitForFront(name, 30s));
  EXPECT_LT(std::chrono::steady_clock::now() - before, 10s) << "a closed door is no door: nothing to wait for";
  EXPECT_EQ(d.knocks, 4);
}

TEST(LocalDoorTest, OneDoorOfANameAtATime) {
  const std::string name = freshName();
  CountingDoor first, second;
  ASSERT_TRUE(first.open(name));
  FileError why;
  EXPECT_FALSE(second.open(name, LocalDoor::kKnockDeadline, &why));
  EXPECT_FALSE(second.door.isOpen());
  EXPECT_EQ(why.code, make_error_code(FileErrc::heldByAnother)) << why.text();
  // The first still serves, and the knock is the first's.
  EXPECT_TRUE(knockAndWaitForFront(name, 5s));
  EXPECT_EQ(first.knocks, 1);
  EXPECT_EQ(second.knocks, 0);

  first.door.close();
  ASSERT_TRUE(second.open(name, LocalDoor::kKnockDeadline, &why)) << why.text();
  EXPECT_TRUE(knockAndWaitForFront(name, 5s));
  EXPECT_EQ(second.knocks, 1);
}

TEST(LocalDoorTest, NamesADoorCannotHave) {
  for (const char* name : {"", ".", "..", "a/b", "a\\b", "nuvelo x"}) {
    LocalDoor door;
    FileError why;
    EXPECT_FALSE(door.open(
        name, [] { return true; }, LocalDoor::kKnockDeadline, &why))
        << name;
    EXPECT_EQ(why.code, make_error_code(FileErrc::nameNotUsable)) << name;
    EXPECT_TRUE(doorAddress(name).empty()) << name;
    EXPECT_FALSE(knockAndWaitForFront(name, 1s)) << name;
  }
}

// With every caller given 1000 ms from the moment it is let in, a knock that
// gets its answer in under 900 ms cannot have waited for any of them in turn.
struct Crowd {
  int silent;
};

class MisbehavingCallers : public ::testing::TestWithParam<Crowd> {};

TEST_P(MisbehavingCallers, HoldUpNoKnockAndAreSentAwayAtTheirDeadline) {
  constexpr auto kDeadline = 1000ms;
  const std::string name = freshName();
  CountingDoor d;
  ASSERT_TRUE(d.open(name, kDeadline));
  const std::filesystem::path address = doorAddress(name);
  ASSERT_FALSE(address.empty());

  std::vector<std::unique_ptr<DoorCaller>> silent;
  for (int i = 0; i < GetParam().silent; ++i) {
    silent.push_back(std::make_unique<DoorCaller>(address));
    ASSERT_TRUE(silent.back()->connected()) << "caller " << i;
  }
  // One byte of the knock every 0.9 s: each byte in time, the whole never.
  DoorCaller trickler(address);
  ASSERT_TRUE(trickler.connected());
  std::size_t sent = 0;
  bool hungUp = false;
  std::thread trickle([&] {
    for (const char c : std::string("raise\n")) {
      if ((hungUp = trickler.hungUpWithin(sent == 0 ? 0ms : 900ms))) return;
      if (!trickler.send(c)) break;
      ++sent;
    }
    hungUp = trickler.hungUpWithin(3s);
  });

  EXPECT_TRUE(knockAndWaitForFront(name, 900ms));
  EXPECT_EQ(d.knocks, 1);
  trickle.join();
  EXPECT_TRUE(hungUp);
  EXPECT_LT(sent, std::string("raise\n").size()) << "its deadline passed while it was still sending";
  // The silent ones too, the earliest each at its own deadline; some were
  // sent away sooner, to make room.
  for (std::size_t i = 0; i < silent.size(); ++i) EXPECT_TRUE(silent[i]->hungUpWithin(3s)) << "caller " << i;
  EXPECT_EQ(d.knocks, 1);
  EXPECT_TRUE(knockAndWaitForFront(name, 900ms));  // and the door still serves
}

void PrintTo(const Crowd& c, std::ostream* os) { *os << c.silent << " silent"; }

// 60 is more than the door keeps waiting at once: the longest waiting go first.
INSTANTIATE_TEST_SUITE_P(Door, MisbehavingCallers, ::testing::Values(Crowd{20}, Crowd{60}));

}  // namespace
}  // namespace nuvelo
