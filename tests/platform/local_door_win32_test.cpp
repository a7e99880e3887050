// The door on Windows: a named pipe named for this user, whose security
// descriptor lets in this user alone, that nobody can have made first, and
// whose server the knocker can tell. A caller or server of another user is
// not played here: under Wine every process is the one user.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "platform/local_door.h"

namespace nuvelo {
namespace {
using namespace std::chrono_literals;

std::string freshName() {
  static const unsigned run = std::random_device{}();
  static std::atomic<int> counter{0};
  return "nuvelo-door-win32-test-" + std::to_string(run) + "-" + std::to_string(counter++);
}

// This process's user, as its token tells it (a TOKEN_USER).
std::vector<BYTE> thisUser() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> user(size);
  if (!::GetTokenInformation(token, TokenUser, user.data(), size, &size)) user.clear();
  ::CloseHandle(token);
  return user;
}

PSID sidOf(std::vector<BYTE>& user) { return reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid; }

std::wstring sidText(std::vector<BYTE>& user) {
  LPWSTR text = nullptr;
  if (!::ConvertSidToStringSidW(sidOf(user), &text)) return {};
  std::wstring out(text);
  ::LocalFree(text);
  return out;
}

HANDLE openClient(const std::filesystem::path& address) {
  return ::CreateFileW(address.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

TEST(LocalDoorWin32Test, APipeOfThisUsersNameAndThisProcess) {
  std::vector<BYTE> user = thisUser();
  ASSERT_FALSE(user.empty());
  const std::string name = freshName();
  const std::wstring address = doorAddress(name).wstring();
  const std::wstring expected = L"\\\\.\\pipe\\" + std::wstring(name.begin(), name.end()) + L"-" + sidText(user);
  EXPECT_EQ(address, expected);

  LocalDoor door;
  ASSERT_TRUE(door.open(name, [] { return true; }));
  const HANDLE client = openClient(address);
  ASSERT_NE(client, INVALID_HANDLE_VALUE) << ::GetLastError();
  // What the knocker checks before it says a word.
  ULONG server = 0;
  EXPECT_TRUE(::GetNamedPipeServerProcessId(client, &server)) << ::GetLastError();
  EXPECT_EQ(server, ::GetCurrentProcessId());
  ::CloseHandle(client);
  EXPECT_TRUE(knockAndWaitForFront(name, 5s));
}

TEST(LocalDoorWin32Test, OnlyThisUserIsLetIn) {
  const std::string name = freshName();
  LocalDoor door;
  ASSERT_TRUE(door.open(name, [] { return true; }));
  const HANDLE client = openClient(doorAddress(name));
  ASSERT_NE(client, INVALID_HANDLE_VALUE) << ::GetLastError();
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD got = ::GetSecurityInfo(client, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                      nullptr, &descriptor);
  ::CloseHandle(client);
  ASSERT_EQ(got, static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_NE(dacl, nullptr) << "a pipe without a DACL lets everyone in";
  std::vector<BYTE> user = thisUser();
  EXPECT_EQ(dacl->AceCount, 1);
  void* ace = nullptr;
  ASSERT_TRUE(::GetAce(dacl, 0, &ace));
  const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
  EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
  EXPECT_TRUE(::EqualSid(const_cast<DWORD*>(&allowed->SidStart), sidOf(user)));
  ::LocalFree(descriptor);
}

// A pipe of the door's name that is there first, whoever made it, is not the
// door: the door does not open as another instance of it.
TEST(LocalDoorWin32Test, APipeMadeFirstIsNotJoined) {
  const std::string name = freshName();
  const std::wstring address = doorAddress(name).wstring();
  const HANDLE squatter = ::CreateNamedPipeW(address.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                             PIPE_UNLIMITED_INSTANCES, 64, 64, 0, nullptr);
  ASSERT_NE(squatter, INVALID_HANDLE_VALUE) << ::GetLastError();
  std::atomic<int> knocks{0};
  LocalDoor door;
  FileError why;
  EXPECT_FALSE(door.open(
      name, [&] { return ++knocks > 0; }, LocalDoor::kKnockDeadline, &why));
  EXPECT_EQ(why.code, make_error_code(FileErrc::heldByAnother)) << why.text();
  ::CloseHandle(squatter);
  ASSERT_TRUE(door.open(
      name, [&] { return ++knocks > 0; }, LocalDoor::kKnockDeadline, &why))
      << why.text();
  EXPECT_TRUE(knockAndWaitForFront(name, 5s));
  EXPECT_EQ(knocks, 1);
}

}  // namespace
}  // namespace nuvelo
