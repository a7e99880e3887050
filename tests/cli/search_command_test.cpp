// nuvelo-ledger search: what it prints, how it ends.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/ledger_fixture.h"

namespace nuvelo::testing {
namespace {

using Json = nlohmann::json;

// Writes small ledger folders, runs search on them and compares the exit status, the output and
// the error text. The first tests share this fixture's three days in two year files: 10 minutes on
// 31 December 2023, then 45 and 30 minutes on 9 and 10 March 2024. The failure cases and the file
// tests build folders of their own, and the last test calls ledger_tool::run directly so that it
// can pass in a stream that fails.
class SearchCommandTest : public ::testing::Test {
 protected:
  SearchCommandTest() {
    f.writeLedger(2023, monthBlock(2023, 12, {{31, {U" 10", U"大晦日の唱題"}}}));
    f.writeLedger(2024, monthBlock(2024, 3, {{9, {U" 45", U"朝の唱題"}}, {10, {U" 30", U"－ｶﾅ－"}}}));
  }
  LedgerFolder f;
};

TEST_F(SearchCommandTest, TextIsOneLineADayNewestFirstThenTheCount) {
  const ToolRun r = runTool({"search", "唱題", f.path().string()});
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out,
            "2024-03-09 (土)  45 分  2250 遍  朝の唱題\n"
            "2023-12-31 (日)  10 分  500 遍  大晦日の唱題\n"
            "2 件 / 2 days\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(SearchCommandTest, JsonIsOneObjectWithTheQueryTheCountAndTheDays) {
  const ToolRun r = runTool({"search", "ｶﾅ", "--format", "json", f.path().string()});
  // Stops here on a failed run, since Json::parse would throw on output that is not JSON and hide
  // the error text.
  ASSERT_EQ(r.exit, 0) << r.err;
  const Json j = Json::parse(r.out);
  EXPECT_EQ(j["query"], "ｶﾅ");
  EXPECT_EQ(j["count"], 1);
  // Must be fatal: j is const, and indexing a const array past its end is undefined.
  ASSERT_EQ(j["days"].size(), 1u);
  // The note as kept; only the comparison folds it.
  EXPECT_EQ(j["days"][0],
            Json::parse(R"({"date":"2024-03-10","weekday":"日","minutes":30,"repetitions":1500,"note":"－ｶﾅ－"})"));
}

TEST_F(SearchCommandTest, NothingFoundIsNoFailure) {
  const ToolRun r = runTool({"search", "見当たらない", f.path().string()});
  EXPECT_EQ(r.exit, 0);
  EXPECT_EQ(r.out, "0 件 / 0 days\n");
  // A text that begins with a dash goes after --; the full-width dash folds to it.
  const ToolRun dash = runTool({"search", "--", "-", f.path().string()});
  EXPECT_EQ(dash.exit, 0) << dash.err;
  EXPECT_EQ(dash.out, "2024-03-10 (日)  30 分  1500 遍  －ｶﾅ－\n1 件 / 1 day\n");
}

struct SearchFailureCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  std::vector<std::string> args;  // after "search"; FOLDER appended when `folder`
  // False for NoText because an appended path would be the first positional argument, where the
  // text goes. True for UnknownFormat so that the format is the only thing wrong.
  bool folder;
  int exit;
  const char* says;
};

const SearchFailureCase kFailureCases[] = {
    {"NoText", {}, false, 2, "no TEXT to search for"},
    {"TooManyArguments", {"a", "b", "c"}, false, 2, "too many arguments"},
    {"UnknownFormat", {"a", "--format", "csv"}, true, 2, "--format is text or json"},
    {"NoSuchFolder", {"a", "/no/such/folder"}, false, 1, "no such folder"},
};

class SearchFailures : public ::testing::TestWithParam<SearchFailureCase> {};

TEST_P(SearchFailures, SayWhyAndEndWithTheirStatus) {
  const SearchFailureCase& c = GetParam();
  LedgerFolder f;
  std::vector<std::string> args{"search"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  if (c.folder) args.push_back(f.path().string());
  const ToolRun r = runTool(args);
  EXPECT_EQ(r.exit, c.exit);
  EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchFailures, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SearchCommandFiles, AYearFileThatCannotBeReadIsNamedAndTheOthersSearched) {
  LedgerFolder f;
  f.writeLedger(2023, monthBlock(2023, 3, {{9, {U" 45", U"朝"}}}));
  // A directory under the year file's name exists but cannot be read as a ledger. Unlike removed
  // permissions, this also fails for a privileged user.
  std::filesystem::create_directories(f.ledger(2024));
  const ToolRun r = runTool({"search", "朝", f.path().string()});
  // The status is 1 even though a matching day from 2023 is printed.
  EXPECT_EQ(r.exit, 1);
  EXPECT_NE(r.err.find("2024"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("cannot read"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("2023-03-09"), std::string::npos) << r.out;
}

TEST(SearchCommandFiles, WithoutSettingsTheRepetitionsAreZeroAndItSaysWhy) {
  LedgerFolder f(U"", U"");
  f.writeLedger(2024, monthBlock(2024, 3, {{9, {U" 45", U"朝"}}}));
  const ToolRun r = runTool({"search", "朝", f.path().string()});
  EXPECT_EQ(r.exit, 0);
  // With no rate to multiply by, 45 minutes give 0 遍, not the 2250 of the fixture above; the
  // search itself still succeeds.
  EXPECT_EQ(r.out, "2024-03-09 (土)  45 分  0 遍  朝\n1 件 / 1 day\n");
  EXPECT_NE(r.err.find("no NUVELO.INI"), std::string::npos);
}

// The commands that print their whole result at once end in one way when it cannot be written.
TEST(WholeResultCommands, AnOutputThatFailsIsSaidAndEndsWithStatusOne) {
  LedgerFolder f;
  f.writeLedger(2024, monthBlock(2024, 3, {{9, {U" 45", U"朝"}}}));
  // The first element spells out its type because the list's element type is deduced from it; a
  // bare {"stats"} gives nothing to deduce from.
  for (const std::vector<std::string>& command : {std::vector<std::string>{"search", "朝"}, {"stats"}}) {
    std::vector<std::string> args = command;
    args.push_back(f.path().string());
    std::ostringstream out, err;
    // With badbit set, every insertion into out fails. The streams are made anew for each command
    // because the state would persist.
    out.setstate(std::ios::badbit);
    EXPECT_EQ(ledger_tool::run(args, out, err), 1) << command[0];
    EXPECT_NE(err.str().find("cannot write the output"), std::string::npos) << command[0] << ": " << err.str();
  }
}

}  // namespace
}  // namespace nuvelo::testing
