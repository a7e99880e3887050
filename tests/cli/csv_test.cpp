// The CSV module on its own: records, their physical lines, broken records.

#include "cli/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvelo::ledger_tool {
namespace {

struct Rec {
  std::size_t line;
  std::vector<std::string> fields;
  std::string error;  // a part of the error text; empty: none
};

struct CsvCase {
  const char* name;
  std::string text;
  std::vector<Rec> records;
};

const CsvCase kCsvCases[] = {
    {"BomSkippedAndCrlf",
     "\xEF\xBB\xBF"
     "a,b\r\nc,d\r\n",
     {{1, {"a", "b"}, ""}, {2, {"c", "d"}, ""}}},
    {"LfAndNoFinalLineEnd", "a\nb,c", {{1, {"a"}, ""}, {2, {"b", "c"}, ""}}},
    {"EmptyLinesSkippedButCounted", "\r\na\r\n\n\r\nb\r\n", {{2, {"a"}, ""}, {5, {"b"}, ""}}},
    {"TrailingCommaIsAnEmptyField", "a,\r\n,\r\n", {{1, {"a", ""}, ""}, {2, {"", ""}, ""}}},
    {"QuotedCommaQuoteAndLineBreak",
     "\"a,b\",\"say \"\"hi\"\"\",\"x\r\ny\"\r\nnext\r\n",
     {{1, {"a,b", "say \"hi\"", "x\r\ny"}, ""}, {3, {"next"}, ""}}},
    {"EmptyQuotedField", "\"\",b\n", {{1, {"", "b"}, ""}}},
    // A lone CR ends a line, as in files from older Mac editors and mixed ones.
    {"LoneCrEndsALine", "a\rb\n", {{1, {"a"}, ""}, {2, {"b"}, ""}}},
    {"CrOnly",
     "date,note\r2001-05-07,x\r\r2001-05-08,\r",
     {{1, {"date", "note"}, ""}, {2, {"2001-05-07", "x"}, ""}, {4, {"2001-05-08", ""}, ""}}},
    {"LoneCrAfterAQuotedField", "\"a\"\rb\n", {{1, {"a"}, ""}, {2, {"b"}, ""}}},
    {"LoneCrInsideQuotesStaysAndCountsALine", "\"x\ry\",z\rnext\n", {{1, {"x\ry", "z"}, ""}, {3, {"next"}, ""}}},
    // A broken record never takes the line after a lone CR with it.
    {"BrokenRecordEndsAtALoneCr", "a\"b\rc\n", {{1, {}, "a quote inside an unquoted field"}, {2, {"c"}, ""}}},
    {"UnclosedQuoteResumesAfterALoneCr", "\"a\rb\n", {{1, {}, "not closed"}, {2, {"b"}, ""}}},
    {"TextAfterClosingQuoteResumesNextLine", "\"a\"b,c\nd\n", {{1, {}, "text after a closing quote"}, {2, {"d"}, ""}}},
    {"QuoteInsideUnquotedField", "a\"b\nc\n", {{1, {}, "a quote inside an unquoted field"}, {2, {"c"}, ""}}},
};

class CsvCaseTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvCaseTest, RecordsLinesAndErrors) {
  const CsvCase& c = GetParam();
  const std::vector<CsvRecord> got = parseCsv(c.text);
  // Must stop on a mismatch, since the loop indexes both lists with the same k.
  ASSERT_EQ(got.size(), c.records.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(got[k].line, c.records[k].line);
    // For a broken record the fields are not compared, so the table leaves them empty, and just a
    // part of the error text has to match.
    if (c.records[k].error.empty()) {
      EXPECT_EQ(got[k].error, "");
      EXPECT_EQ(got[k].fields, c.records[k].fields);
    } else {
      EXPECT_NE(got[k].error.find(c.records[k].error), std::string::npos) << got[k].error;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, CsvCaseTest, ::testing::ValuesIn(kCsvCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CsvField, QuotesOnlyWhatNeedsItAndReadsBack) {
  EXPECT_EQ(csvField("plain あ"), "plain あ");
  EXPECT_EQ(csvField("a,\"b\""), "\"a,\"\"b\"\"\"");
  const std::vector<std::string> fields = {"", "a,b", "\"", "x\r\ny", "x\ny", "　あ"};
  std::string line;
  // Fields are joined by hand, since csvField() quotes a single field and adds no commas.
  for (std::size_t k = 0; k < fields.size(); ++k) line += (k == 0 ? "" : ",") + csvField(fields[k]);
  // The two commas put two more empty fields in front of the line, whose own first field is empty
  // as well, so three in a row must survive.
  const auto back = parseCsv(",," + line + "\r\n");
  // A single record proves that the breaks in "x\r\ny" and "x\ny" were quoted; left bare, they
  // would split the line.
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].error, "");
  std::vector<std::string> expected = {"", ""};
  expected.insert(expected.end(), fields.begin(), fields.end());
  EXPECT_EQ(back[0].fields, expected);
}

}  // namespace
}  // namespace nuvelo::ledger_tool
