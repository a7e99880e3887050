/*
 * Finds the days whose notes hold a text and prints them as text or JSON. runSearch needs the
 * folder's rate before it can search, loads the notes once through NoteSearch, and passes the
 * found days to one of the two formatters. Neither formatter reads files or reorders the days it
 * is given.
 */
#include "cli/search_command.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "cli/cli11_adapter.h"
#include "cli/help_texts.h"
#include "text/text.h"

namespace nuvelo::ledger_tool {

std::string searchJson(std::u32string_view query, const std::vector<FoundDay>& days) {
  // The ordered type keeps the keys as inserted; nlohmann's plain json would sort them by name.
  nlohmann::ordered_json j;
  j["query"] = toUtf8(query);
  j["count"] = days.size();
  // Set to an array up front, so a search without a hit gives [] and not a missing key.
  j["days"] = nlohmann::ordered_json::array();
  for (const FoundDay& d : days)
    j["days"].push_back({{"date", d.date.iso()},
                         {"weekday", toUtf8(weekdayName(d.weekday))},
                         {"minutes", d.minutes},
                         {"repetitions", d.repetitions},
                         {"note", toUtf8(d.note)}});
  return j.dump(2) + "\n";
}

std::string searchText(const std::vector<FoundDay>& days) {
  std::ostringstream o;
  for (const FoundDay& d : days)
    o << d.date.iso() << " (" << toUtf8(weekdayName(d.weekday)) << ")  " << d.minutes << " 分  " << d.repetitions
      << " 遍  " << toUtf8(d.note) << '\n';
  // The count appears in both languages, with the English plural chosen by number: 0 days, 1 day,
  // 2 days.
  o << days.size() << " 件 / " << days.size() << (days.size() == 1 ? " day" : " days") << '\n';
  return o.str();
}

int runSearch(const SearchOptions& options, std::ostream& out, std::ostream& err) {
  const fs::path& folder = options.folder;
  if (reportMissingFolder(folder, err)) return kExitFound;
  const std::optional<double> rate = rateOfFolder(folder, err);
  if (!rate) return kExitFound;
  const NoteSearch search = NoteSearch::load(folder);
  const std::vector<FoundDay> days = search.find(options.text, *rate);
  const int written =
      writeResult(out, options.format == SearchFormat::Json ? searchJson(options.text, days) : searchText(days), err);
  // A failed write ends the run with its own code. The warnings below go to the error stream after
  // the result, so JSON on the output stream stays one whole object.
  if (written != kExitOk) return written;
  // As stats does: the other years are searched, and the one that could not be read is named.
  for (const auto& [year, why] : search.history().unreadableYears())
    err << kProgram << ": " << year << "年の記録を読めないため、探していません / cannot read, not searched: " << why
        << '\n';
  // Finding no day is still kExitOk; the other code says that the search was incomplete.
  return search.history().unreadableYears().empty() ? kExitOk : kExitFound;
}

namespace {

int searchCommand(CommandLine& line, const Streams& streams) {
  SearchOptions options;
  line.oneOfTwo("--format", {"text", SearchFormat::Text}, {"json", SearchFormat::Json}, options.format);
  // The option is registered before parse() because parsing is what fills in the format. The first
  // positional is the text, the second the folder.
  const std::vector<std::string>& positional = line.parse();
  if (positional.empty()) throw UsageError{"探す文字がありません / no TEXT to search for"};
  options.text = fromUtf8(positional[0]);
  options.folder = folderArgument(positional, 1);
  return runSearch(options, streams.out, streams.err);
}

}  // namespace

Subcommand searchSubcommand() { return {"search", kSearchHelp, searchCommand}; }

}  // namespace nuvelo::ledger_tool
