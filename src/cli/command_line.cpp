#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <exception>
#include <fstream>
#include <functional>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>

#include "cli/check_command.h"
#include "cli/export_command.h"
#include "cli/help_texts.h"
#include "cli/import_command.h"
#include "cli/stats_command.h"

namespace nuvelo::ledger_tool {

namespace {

struct UsageError {
  std::string message;
};

[[noreturn]] void unknownOption(const std::string& arg) {
  const std::size_t eq = arg.find('=');
  if (eq != std::string::npos) {
    const std::string name = arg.substr(0, eq);
    throw UsageError{name + " は値をとりません / " + name + " takes no value"};
  }
  throw UsageError{"知らないオプションです / unknown option: " + arg};
}

// YYYYMM with a month 01-12.
int yearMonthArgument(const std::string& option, const std::string& v) {
  const bool shape = v.size() == 6 && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
  const int ym = shape ? std::stoi(v) : 0;
  if (!shape || ym % 100 < 1 || ym % 100 > 12)
    throw UsageError{option + " には YYYYMM が要ります / " + option + " needs YYYYMM, not \"" + v + "\""};
  return ym;
}

// One command's options and arguments, parsed by CLI11. CLI11's own errors
// are turned into the tool's bilingual texts, and its leniencies (an empty
// "--opt=", a value given to a flag, "-5" taken as an argument) into the
// errors, as the tool's command line allows none of them.
class CommandLine {
 public:
  explicit CommandLine(std::vector<std::string> args) : args_(std::move(args)) {
    app_.set_help_flag();
    app_.allow_extras();
    // Built for Windows, CLI11 would take "/folder" for an option "/f".
    app_.allow_windows_style_options(false);
    positionalOption_ = app_.add_option("arguments", positional_);
    const auto mark = std::find(args_.begin(), args_.end(), "--");
    optionEnd_ = static_cast<std::size_t>(mark - args_.begin());
  }

  bool wantsHelp() const {
    return std::any_of(args_.begin(), args_.begin() + static_cast<std::ptrdiff_t>(optionEnd_),
                       [](const std::string& a) { return a == "--help" || a == "-h"; });
  }

  // An option that takes a value; `apply` runs at each use, in order, and may throw UsageError.
  void valued(const std::string& name, std::function<void(const std::string&)> apply) {
    // A stray before this option is the first fault of the line.
    app_.add_option_function<std::string>(name,
                                          [this, apply](const std::string& v) {
                                            rejectStrays();
                                            apply(v);
                                          })
        ->trigger_on_parse();
    valued_.push_back({name, std::move(apply)});
  }
  void flag(const std::string& name, bool& set) {
    app_.add_flag(name, set);
    flags_.push_back(name);
  }

  // Parses; returns the positional arguments.
  const std::vector<std::string>& parse() {
    for (std::size_t k = 0; k < optionEnd_; ++k) {
      const std::string& a = args_[k];
      const std::size_t eq = a.find('=');
      if (eq == std::string::npos) continue;
      const std::string name = a.substr(0, eq);
      if (std::find(flags_.begin(), flags_.end(), name) != flags_.end()) unknownOption(a);
      for (const auto& [optionName, apply] : valued_)
        if (optionName == name && eq + 1 == a.size()) apply("");
    }
    std::vector<std::string> reversed(args_.rbegin(), args_.rend());
    try {
      app_.parse(reversed);
    } catch (const CLI::ArgumentMismatch&) {
      // Only a valued option at the very end runs out of values.
      const std::string& name = args_.back();
      throw UsageError{name + " に値がありません / " + name + " needs a value"};
    } catch (const CLI::ParseError& e) {
      throw UsageError{std::string("知らないオプションです / unknown option: ") + e.what()};
    }
    rejectStrays();
    return positional_;
  }

 private:
  // Unknown options met so far, and dash arguments CLI11 reads as negative
  // numbers: the first of them in the line is the error.
  void rejectStrays() const {
    std::vector<std::string> strays = app_.remaining();
    for (const std::string& p : positionalOption_->results())
      if (p.size() >= 2 && p[0] == '-') strays.push_back(p);
    std::size_t first = optionEnd_;
    for (const std::string& s : strays)
      first = std::min(first, static_cast<std::size_t>(std::find(args_.begin(), args_.end(), s) - args_.begin()));
    if (first < optionEnd_) unknownOption(args_[first]);
  }

  std::vector<std::string> args_;
  std::size_t optionEnd_ = 0;  // index of the first "--", or the size
  CLI::App app_;
  std::vector<std::string> positional_;
  CLI::Option* positionalOption_ = nullptr;
  std::vector<std::pair<std::string, std::function<void(const std::string&)>>> valued_;
  std::vector<std::string> flags_;
};

std::optional<std::string> readAll(std::istream& in) {
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return text;
}

fs::path folderArgument(const std::vector<std::string>& positional, std::size_t at) {
  if (positional.size() > at + 1) throw UsageError{"引数が多すぎます / too many arguments: " + positional[at + 1]};
  return positional.size() > at ? pathOfArgument(positional[at]) : fs::path(".");
}

// Whole or decimal seconds, up to three places: "0", "10", "2.5".
std::chrono::milliseconds secondsArgument(const std::string& option, const std::string& v) {
  const std::size_t dot = v.find('.');
  const std::string whole = v.substr(0, dot), fraction = dot == std::string::npos ? "" : v.substr(dot + 1);
  auto digits = [](const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const bool shape = !whole.empty() && whole.size() <= 6 && digits(whole) &&
                     (dot == std::string::npos || (!fraction.empty() && fraction.size() <= 3 && digits(fraction)));
  if (!shape)
    throw UsageError{option + " には秒数が要ります / " + option + " needs a number of seconds, not \"" + v + "\""};
  const std::string millis = (fraction + "000").substr(0, 3);
  return std::chrono::milliseconds(std::stoll(whole) * 1000 + std::stoll(millis));
}

int importCommand(CommandLine& line, std::istream& in, std::ostream& out, std::ostream& err) {
  ImportOptions options;
  line.flag("--dry-run", options.dryRun);
  line.valued("--wait", [&](const std::string& v) { options.wait = secondsArgument("--wait", v); });
  const auto& positional = line.parse();
  if (positional.empty()) throw UsageError{"CSV ファイルがありません / no CSV file given"};
  options.folder = folderArgument(positional, 1);
  const std::string& csvArgument = positional[0];
  if (csvArgument == "-") {
    const auto text = readAll(in);
    if (!text) {
      err << kProgram << ": 標準入力を読み込めません / cannot read standard input\n";
      return kExitFound;
    }
    return runImport(*text, csvArgument, options, out, err);
  }
  const fs::path csvPath = pathOfArgument(csvArgument);
  if (!pathExists(csvPath)) {
    err << kProgram << ": ファイルがありません / no such file: " << csvPath.string() << '\n';
    return kExitFound;
  }
  // Read as a stream, so that a pipe such as <(...) works as well as a file.
  std::optional<std::string> text;
  if (!isDirectory(csvPath)) {
    std::ifstream file(csvPath, std::ios::binary);
    if (file) text = readAll(file);
  }
  if (!text) {
    err << kProgram << ": 読み込めません / cannot read: " << csvPath.string() << '\n';
    return kExitFound;
  }
  return runImport(*text, csvPath.filename().string(), options, out, err);
}

int exportCommand(CommandLine& line, std::ostream& out, std::ostream& err) {
  ExportOptions options;
  line.valued("--format", [&](const std::string& v) {
    if (v == "csv")
      options.format = ExportFormat::Csv;
    else if (v == "json")
      options.format = ExportFormat::Json;
    else
      throw UsageError{"--format は csv か json です / --format is csv or json, not \"" + v + "\""};
  });
  line.valued("--from", [&](const std::string& v) { options.range.from = yearMonthArgument("--from", v); });
  line.valued("--to", [&](const std::string& v) { options.range.to = yearMonthArgument("--to", v); });
  const auto& positional = line.parse();
  if (options.range.from > options.range.to) throw UsageError{"--from が --to より後です / --from is after --to"};
  options.folder = folderArgument(positional, 0);
  return runExport(options, out, err);
}

int statsCommand(CommandLine& line, std::ostream& out, std::ostream& err) {
  StatsOptions options;
  line.valued("--format", [&](const std::string& v) {
    if (v == "text")
      options.format = StatsFormat::Text;
    else if (v == "json")
      options.format = StatsFormat::Json;
    else
      throw UsageError{"--format は text か json です / --format is text or json, not \"" + v + "\""};
  });
  line.valued("--year", [&](const std::string& v) {
    const bool shape = v.size() == 4 && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!shape || v == "0000") throw UsageError{"--year には YYYY が要ります / --year needs YYYY, not \"" + v + "\""};
    options.year = std::stoi(v);
  });
  line.valued("--today", [&](const std::string& v) {
    options.today = Date::parseIso(v);
    if (!options.today)
      throw UsageError{"--today には YYYY-MM-DD が要ります / --today needs YYYY-MM-DD, not \"" + v + "\""};
  });
  options.folder = folderArgument(line.parse(), 0);
  return runStats(options, out, err);
}

int dispatch(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kMainHelp;
    return kExitUsage;
  }
  const std::string& command = args.front();
  if (command == "--help" || command == "-h" || command == "help") {
    out << kMainHelp;
    return kExitOk;
  }
  CommandLine line(std::vector<std::string>(args.begin() + 1, args.end()));
  if (command == "check") {
    if (line.wantsHelp()) return out << kCheckHelp, kExitOk;
    return runCheck(folderArgument(line.parse(), 0), out, err);
  }
  if (command == "export") {
    if (line.wantsHelp()) return out << kExportHelp, kExitOk;
    return exportCommand(line, out, err);
  }
  if (command == "import") {
    if (line.wantsHelp()) return out << kImportHelp, kExitOk;
    return importCommand(line, in, out, err);
  }
  if (command == "stats") {
    if (line.wantsHelp()) return out << kStatsHelp, kExitOk;
    return statsCommand(line, out, err);
  }
  throw UsageError{"知らないコマンドです / unknown command: " + command};
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::istringstream noInput;
  return run(args, noInput, out, err);
}

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  try {
    return dispatch(args, in, out, err);
  } catch (const UsageError& e) {
    err << kProgram << ": " << e.message << "\n"
        << "使い方は nuvelo-ledger --help で / see nuvelo-ledger --help\n";
    return kExitUsage;
  } catch (const std::exception& e) {
    err << kProgram << ": 思いがけない失敗 / unexpected failure: " << e.what() << '\n';
    return kExitFound;
  } catch (...) {
    err << kProgram << ": 思いがけない失敗 / unexpected failure\n";
    return kExitFound;
  }
}

}  // namespace nuvelo::ledger_tool
