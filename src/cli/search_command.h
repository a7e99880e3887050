#pragma once
// nuvelo-ledger search: the days whose notes hold a text, newest first, as the
// diary's 検索 window finds them (src/search), as text or one JSON object.

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/tool_support.h"
#include "search/note_search.h"

namespace nuvelo::ledger_tool {

struct Subcommand;

enum class SearchFormat { Text, Json };

struct SearchOptions {
  std::u32string text;
  SearchFormat format = SearchFormat::Text;
  fs::path folder = ".";
};

// {"query", "count", "days": [{date, weekday, minutes, repetitions, note}]}, with a line end.
std::string searchJson(std::u32string_view query, const std::vector<FoundDay>& days);
// One line a day, then the count.
std::string searchText(const std::vector<FoundDay>& days);

int runSearch(const SearchOptions& options, std::ostream& out, std::ostream& err);

// search TEXT [--format text|json] [FOLDER] on the tool's command line.
Subcommand searchSubcommand();

}  // namespace nuvelo::ledger_tool
