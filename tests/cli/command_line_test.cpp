// nuvelo-ledger's command line: every usage error gives its bilingual text
// and status 2, whatever the parser underneath reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ledger_fixture.h"

namespace nuvelo::testing {
namespace {

// The arguments are given without the program's name, as runTool takes them.
struct UsageCase {
  std::vector<std::string> args;
  std::string says;  // the first line on stderr after "nuvelo-ledger: "
};

// The first fault from the left decides the text: "--bogus --format xml" complains of --bogus, the
// reverse order of xml. An option that needs a value takes the next argument even if it looks like
// an option, so "--format --from" refuses "--from" as a format. That --from is after --to can be
// seen once both have been read, whichever comes first.
const UsageCase kUsageCases[] = {
    {{"list"}, "知らないコマンドです / unknown command: list"},
    {{"--format"}, "知らないコマンドです / unknown command: --format"},
    {{"check", "--verbose"}, "知らないオプションです / unknown option: --verbose"},
    {{"check", "-5"}, "知らないオプションです / unknown option: -5"},
    {{"check", "-5=3"}, "-5 は値をとりません / -5 takes no value"},
    {{"check", "--help=1"}, "--help は値をとりません / --help takes no value"},
    {{"check", "a", "b"}, "引数が多すぎます / too many arguments: b"},
    {{"export", "--format", "xml"}, "--format は csv か json です / --format is csv or json, not \"xml\""},
    {{"export", "--format=xml"}, "--format は csv か json です / --format is csv or json, not \"xml\""},
    {{"export", "--format= ", "x"}, "--format は csv か json です / --format is csv or json, not \" \""},
    {{"export", "--format=", "x"}, "--format は csv か json です / --format is csv or json, not \"\""},
    {{"export", "--format", "--from"}, "--format は csv か json です / --format is csv or json, not \"--from\""},
    {{"export", "--format"}, "--format に値がありません / --format needs a value"},
    {{"export", "--format", "csv", "--from"}, "--from に値がありません / --from needs a value"},
    {{"export", "--from", "199813"}, "--from には YYYYMM が要ります / --from needs YYYYMM, not \"199813\""},
    {{"export", "--to", "1998-12"}, "--to には YYYYMM が要ります / --to needs YYYYMM, not \"1998-12\""},
    {{"export", "--from=199901", "--to", "199812"}, "--from が --to より後です / --from is after --to"},
    {{"export", "--bogus=1"}, "--bogus は値をとりません / --bogus takes no value"},
    {{"export", "--bogus", "--format", "xml"}, "知らないオプションです / unknown option: --bogus"},
    {{"export", "--format", "xml", "--bogus"}, "--format は csv か json です / --format is csv or json, not \"xml\""},
    {{"export", "-x"}, "知らないオプションです / unknown option: -x"},
    {{"export", "a", "b"}, "引数が多すぎます / too many arguments: b"},
    {{"import"}, "CSV ファイルがありません / no CSV file given"},
    {{"import", "--dry-run"}, "CSV ファイルがありません / no CSV file given"},
    {{"import", "--dry-run=yes", "a.csv"}, "--dry-run は値をとりません / --dry-run takes no value"},
    {{"import", "--dry-run=", "a.csv"}, "--dry-run は値をとりません / --dry-run takes no value"},
    {{"import", "--format", "csv", "a.csv"}, "知らないオプションです / unknown option: --format"},
    {{"import", "a.csv", "b", "c"}, "引数が多すぎます / too many arguments: c"},
    {{"import", "a.csv", "--wait"}, "--wait に値がありません / --wait needs a value"},
    {{"import", "--wait", "-1", "a.csv"}, "--wait には秒数が要ります / --wait needs a number of seconds, not \"-1\""},
    {{"import", "--wait=1.", "a.csv"}, "--wait には秒数が要ります / --wait needs a number of seconds, not \"1.\""},
    {{"import", "--wait", "0.0001", "a.csv"},
     "--wait には秒数が要ります / --wait needs a number of seconds, not \"0.0001\""},
    {{"import", "--wait", "1234567", "a.csv"},
     "--wait には秒数が要ります / --wait needs a number of seconds, not \"1234567\""},
    {{"import", "--wait=", "a.csv"}, "--wait には秒数が要ります / --wait needs a number of seconds, not \"\""},
};

class UsageTextTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageTextTest, GivesTheToolsOwnText) {
  const ToolRun r = runTool(GetParam().args);
  EXPECT_EQ(r.exit, 2);
  // A usage error leaves stdout empty, so output sent to a file or another program does not get
  // the message mixed into it.
  EXPECT_EQ(r.out, "");
  // The full text of stderr is compared, so the closing line that points to --help is required in
  // each case.
  EXPECT_EQ(r.err,
            "nuvelo-ledger: " + GetParam().says + "\n使い方は nuvelo-ledger --help で / see nuvelo-ledger --help\n");
}

// Without a name function the cases are numbered from 0 in table order, so a case put in the
// middle changes the names of those after it.
INSTANTIATE_TEST_SUITE_P(Arguments, UsageTextTest, ::testing::ValuesIn(kUsageCases));

TEST(LedgerCommandLine, ArgumentsAfterTheMarkAreNeverOptions) {
  // "--" ends the options: what follows is a folder name, even "--help" or "-5".
  for (const char* name : {"--help", "-5", "--format"}) {
    const ToolRun r = runTool({"export", "--", name});
    // Status 1 rather than 2 shows that the name got past the option parser and failed as a
    // folder. The test counts on no folder of that name in the working directory.
    EXPECT_EQ(r.exit, 1) << name;
    EXPECT_EQ(r.err, std::string("nuvelo-ledger: フォルダがありません / no such folder: ") + name + "\n");
  }
}

TEST(LedgerCommandLine, HelpWinsOverEveryOtherFaultBeforeTheMark) {
  // The unknown option and the second folder would each end in status 2 on their own, and both
  // come after -h, so the parser may not stop at them before help is given.
  const ToolRun r = runTool({"check", "-h", "--bogus", "a", "b"});
  EXPECT_EQ(r.exit, 0);
  // Searching backwards from position 0 can match at the start alone, so this asks whether the
  // output begins with the usage line.
  EXPECT_EQ(r.out.rfind("使い方 / Usage: nuvelo-ledger check [FOLDER]\n", 0), 0u) << r.out;
}

TEST(LedgerCommandLine, LastOfARepeatedOptionWins) {
  LedgerFolder f;
  // The folder needs a day in it so that the export has something to write.
  f.writeLedger(1998, monthBlock(1998, 12, {{5, {U"  5", U""}}}));
  const ToolRun r = runTool({"export", "--format", "json", "--format=csv", f.path().string()});
  EXPECT_EQ(r.exit, 0) << r.err;
  // A byte order mark followed by "date," is how the CSV form begins, so the later --format=csv
  // won over json. The literal is split in two because the "da" of "date" would otherwise be read
  // as further digits of the hex escape.
  EXPECT_EQ(r.out.rfind("\xEF\xBB\xBF"
                        "date,",
                        0),
            0u)
      << r.out;
}

// Arguments are UTF-8: a folder under a Japanese name is found and named back
// (with the system's separators), and a path beginning with "/" is a folder,
// not a Windows-style option.
TEST(LedgerCommandLine, FolderArgumentsAreUtf8PathsNeverOptions) {
  LedgerFolder f;
  // The u8 literal makes the path decode the name as UTF-8 on each platform, whatever encoding the
  // source or the system uses for plain strings.
  const std::filesystem::path named = f.path() / std::filesystem::path(u8"山田") / "Nuvelo";
  std::filesystem::create_directories(named / "REDOZAV");
  // The nested folder needs the settings as well as a year to be a diary of its own.
  std::filesystem::copy_file(f.path() / "NUVELO.INI", named / "NUVELO.INI");
  writeBytes(named / "REDOZAV" / "1998.pelrin", monthBlock(1998, 12, {{5, {U"  5", U"山"}}}));
  const std::u8string utf8 = named.u8string();
  // u8string() yields char8_t, which does not convert to std::string; copying the units one by one
  // keeps the UTF-8 bytes as they are.
  const std::string folder(utf8.begin(), utf8.end());

  const ToolRun exported = runTool({"export", folder});
  EXPECT_EQ(exported.exit, 0) << exported.err;
  EXPECT_NE(exported.out.find("1998-12-05"), std::string::npos) << exported.out;
  const ToolRun missing = runTool({"check", folder + "/無い"});
  EXPECT_EQ(missing.err, "nuvelo-ledger: フォルダがありません / no such folder: " + shownPath(folder + "/無い") + "\n");
  // Read as an option, this would give the text for an unknown option and status 2; the message
  // about a missing folder shows that it was taken as a path.
  const ToolRun rooted = runTool({"check", "/nuvelo-no-such-folder"});
  EXPECT_EQ(rooted.err,
            "nuvelo-ledger: フォルダがありません / no such folder: " + shownPath("/nuvelo-no-such-folder") + "\n");
}

}  // namespace
}  // namespace nuvelo::testing
