/*
 * Prints the backup generations of a folder in the order listBackups returns them, as one text
 * line each or as a single JSON object. A generation without a summary stays in the listing with
 * its fault in place of the totals, and the status is still kExitOk. The listing goes to `out` and
 * remarks go to `err`, so that JSON output stays parseable.
 */
#include "cli/backups_command.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "backup/generation.h"
#include "cli/cli11_adapter.h"
#include "cli/help_texts.h"
#include "text/text.h"

namespace nuvelo::ledger_tool {

namespace {

struct KindTexts {
  const char* json;
  const char* text;
};

KindTexts kindTexts(GenerationKind kind) {
  switch (kind) {
    case GenerationKind::Automatic:
      return {"automatic", "自動 / automatic"};
    case GenerationKind::Manual:
      return {"manual", "手動 / by hand"};
    case GenerationKind::BeforeRestore:
      return {"before-restore", "復元前 / before a restore"};
    case GenerationKind::BeforeMerge:
      return {"before-merge", "統合前 / before a merge"};
  }
  // Reached only by a value outside the cases above; empty strings spare the callers a null
  // pointer.
  return {"", ""};
}

std::string timeText(const LocalTime& t) { return twoDigits(t.hour) + ":" + twoDigits(t.minute); }

std::string jsonOf(const std::vector<ListedGeneration>& listed) {
  // ordered_json keeps the keys in the order they are set here, where the plain json type would
  // sort them.
  nlohmann::ordered_json all = nlohmann::ordered_json::array();
  for (const ListedGeneration& g : listed) {
    nlohmann::ordered_json o;
    o["name"] = utf8Of(g.file.path.filename());
    o["path"] = utf8Of(g.file.path);
    o["folder"] = utf8Of(g.folder);
    o["date"] = g.file.name.time.date.iso();
    o["time"] = timeText(g.file.name.time);
    o["kind"] = kindTexts(g.file.name.kind).json;
    if (g.summary) {
      o["days"] = g.summary->days;
      o["minutes"] = g.summary->minutes;
    } else {
      // The keys stay present as null, so a reader finds `days` and `minutes` in each object;
      // `error` is there only for an unreadable generation.
      o["days"] = nullptr;
      o["minutes"] = nullptr;
      o["error"] = g.fault;
    }
    all.push_back(std::move(o));
  }
  nlohmann::ordered_json top;
  top["generations"] = std::move(all);
  // Indent -1 puts everything on one line. With `replace`, a byte that is not valid UTF-8 becomes
  // U+FFFD, where the default handler would throw.
  return top.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

int runBackups(const fs::path& folder, BackupsFormat format, std::ostream& out, std::ostream& err) {
  if (reportMissingFolder(folder, err)) return kExitFound;
  const std::vector<ListedGeneration> listed = listBackups(folder);
  if (format == BackupsFormat::Json) {
    out << jsonOf(listed);
  } else {
    for (const ListedGeneration& g : listed) {
      out << utf8Of(g.file.path.filename()) << "  " << g.file.name.time.date.iso() << ' ' << timeText(g.file.name.time)
          << "  " << kindTexts(g.file.name.kind).text << "  ";
      if (g.summary)
        out << g.summary->days << " 日 / days  " << g.summary->minutes << " 分 / minutes";
      else
        out << "読めません / unreadable: " << g.fault;
      out << "  " << utf8Of(g.folder) << '\n';
    }
  }
  // An empty JSON listing is still written to `out` as {"generations":[]}.
  if (listed.empty()) err << kProgram << ": バックアップはまだありません / no backup generations yet\n";
  return kExitOk;
}

namespace {

int backupsCommand(CommandLine& line, const Streams& streams) {
  BackupsFormat format = BackupsFormat::Text;
  line.oneOfTwo("--format", {"text", BackupsFormat::Text}, {"json", BackupsFormat::Json}, format);
  // Parsing fills `format` through the reference given above, so it has to come before runBackups.
  const fs::path folder = folderArgument(line.parse(), 0);
  return runBackups(folder, format, streams.out, streams.err);
}

}  // namespace

Subcommand backupsSubcommand() { return {"backups", kBackupsHelp, backupsCommand}; }

}  // namespace nuvelo::ledger_tool
