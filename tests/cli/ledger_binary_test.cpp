// The installed program itself: arguments, exit codes and output bytes of the
// real nuvelo-ledger binary, compared with the in-memory runs.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/ledger_fixture.h"

namespace nuvelo::testing {
namespace {

std::string quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs the binary with the arguments; stdout is captured, stderr goes to a file.
ToolRun runBinary(const std::vector<std::string>& args, const std::filesystem::path& errFile) {
  std::string command = quoted(NUVELO_LEDGER_BINARY);
  for (const std::string& a : args) command += " " + quoted(a);
  command += " 2>" + quoted(errFile.string());
  ToolRun r;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
  const int status = ::pclose(pipe);
  r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = readBytes(errFile);
  return r;
}

TEST(LedgerBinary, ChecksExportsAndImportsLikeTheLibrary) {
  LedgerFolder f;
  f.writeLedger(1998, monthBlock(1998, 12, {{5, {U"120", U"勝利"}}, {6, {U" 69", U""}}}));
  const auto errFile = f.path() / "stderr.txt";

  const ToolRun check = runBinary({"check", f.path().string()}, errFile);
  EXPECT_EQ(check.exit, 0) << check.err;
  EXPECT_EQ(check.out, "");

  const ToolRun exported = runBinary({"export", f.path().string()}, errFile);
  EXPECT_EQ(exported.exit, 0) << exported.err;
  EXPECT_EQ(exported.out, runTool({"export", f.path().string()}).out);
  EXPECT_NE(exported.out.find("1998-12-06,日,69,3450,\r\n"), std::string::npos) << exported.out;

  LedgerFolder target;
  const auto csv = f.path() / "days.csv";
  writeBytes(csv, exported.out);
  const ToolRun imported = runBinary({"import", csv.string(), target.path().string()}, errFile);
  EXPECT_EQ(imported.exit, 0) << imported.out << imported.err;
  EXPECT_EQ(readBytes(target.ledger(1998)), readBytes(f.ledger(1998)));
}

TEST(LedgerBinary, ImportReadsAPipeAndStandardInput) {
  LedgerFolder f;
  const auto csv = f.path() / "days.csv";
  writeBytes(csv, "date,minutes,note\r\n1998-12-05,45,\r\n1998-12-06,7,\r\n");
  const std::string tool = quoted(NUVELO_LEDGER_BINARY) + " import ";
  for (const std::string& command :
       {"cat " + quoted(csv.string()) + " | " + tool + "- " + quoted(f.path().string()),
        "bash -c " + quoted(tool + "<(cat " + quoted(csv.string()) + ") " + quoted(f.path().string()))}) {
    std::filesystem::remove(f.ledger(1998));
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    EXPECT_EQ(readBytes(f.ledger(1998)), monthBlock(1998, 12, {{5, {U" 45", U""}}, {6, {U"  7", U""}}})) << command;
  }
}

TEST(LedgerBinary, ReportsFindingsAndUsageErrorsByExitCode) {
  LedgerFolder f(U"199813", U"3000");
  f.writeLedger(1998, recordBytes(U"12", U"1a ", U""));
  const auto errFile = f.path() / "stderr.txt";

  const ToolRun check = runBinary({"check", f.path().string()}, errFile);
  EXPECT_EQ(check.exit, 1);
  EXPECT_EQ(check.out, runTool({"check", f.path().string()}).out);
  EXPECT_NE(check.out.find("NUVELO.INI: NOWYM \"199813\" has the month \"13\""), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("REDOZAV/1998.pelrin: record 1: minutes field \"1a \""), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("REDOZAV/1998.pelrin: record 1: the block of month 12 has 1 records"), std::string::npos)
      << check.out;

  const ToolRun usage = runBinary({"export", "--format", "xml"}, errFile);
  EXPECT_EQ(usage.exit, 2);
  EXPECT_NE(usage.err.find("--format"), std::string::npos);
  EXPECT_EQ(runBinary({}, errFile).exit, 2);
}

}  // namespace
}  // namespace nuvelo::testing
