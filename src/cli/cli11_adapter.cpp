/*
 * Runs the tool's commands and keeps CLI11 behind CommandLine, so that a faulty command line ends
 * as a UsageError. ToolApp::run calls dispatch and turns what it throws into a message and a
 * status. Dispatch finds the command by the first argument, answers a request for help itself, and
 * otherwise hands the command a CommandLine. The command must declare its options before it calls
 * parse, which checks the arguments both before and after CLI11 reads them. Parsing writes
 * straight into the command's variables, so these must still exist at that time.
 */
#include "cli/cli11_adapter.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <exception>
#include <ostream>
#include <utility>

namespace nuvelo::ledger_tool {

namespace {

[[noreturn]] void unknownOption(const std::string& arg) {
  const std::size_t eq = arg.find('=');
  if (eq != std::string::npos) {
    const std::string name = arg.substr(0, eq);
    throw UsageError{name + " は値をとりません / " + name + " takes no value"};
  }
  throw UsageError{"知らないオプションです / unknown option: " + arg};
}

}  // namespace

// CLI11's leniencies (an empty "--opt=", a value given to a flag, "-5" taken
// as an argument) are turned into errors, as the tool's command line allows none of them.
struct CommandLine::Parser {
  explicit Parser(std::vector<std::string> a) : args(std::move(a)) {
    // Called without a name, this removes CLI11's own help option; dispatch answers help through
    // wantsHelp.
    app.set_help_flag();
    // Unknown options are collected in remaining() instead of ending the parse, so that
    // rejectStrays can pick the first one.
    app.allow_extras();
    // Built for Windows, CLI11 would take "/folder" for an option "/f".
    app.allow_windows_style_options(false);
    positionalOption = app.add_option("arguments", positional);
    const auto mark = std::find(args.begin(), args.end(), "--");
    optionEnd = static_cast<std::size_t>(mark - args.begin());
  }

  // Unknown options met so far, and dash arguments CLI11 reads as negative
  // numbers: the first of them in the line is the error.
  void rejectStrays() const {
    std::vector<std::string> strays = app.remaining();
    // A lone "-" is let through as an argument, as in `import -`.
    for (const std::string& p : positionalOption->results())
      if (p.size() >= 2 && p[0] == '-') strays.push_back(p);
    // Starting from optionEnd leaves out what stands after "--". For "-5 --bogus" the strays come
    // as "--bogus", then "-5", at positions 1 and 0, so "-5" is the one named.
    std::size_t first = optionEnd;
    for (const std::string& s : strays)
      first = std::min(first, static_cast<std::size_t>(std::find(args.begin(), args.end(), s) - args.begin()));
    if (first < optionEnd) unknownOption(args[first]);
  }

  std::vector<std::string> args;
  std::size_t optionEnd = 0;  // index of the first "--", or the size
  CLI::App app;
  std::vector<std::string> positional;
  CLI::Option* positionalOption = nullptr;
  // Kept beside CLI11's own options so that parse can find the option of an empty "--opt=" and
  // call its function.
  std::vector<std::pair<std::string, std::function<void(const std::string&)>>> valued;
  std::vector<std::string> flags;
};

CommandLine::CommandLine(std::vector<std::string> args) : parser_(std::make_unique<Parser>(std::move(args))) {}

CommandLine::~CommandLine() = default;

// Looks at the raw words, so help is given even for a line that would not parse.
bool CommandLine::wantsHelp() const {
  const auto& args = parser_->args;
  return std::any_of(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(parser_->optionEnd),
                     [](const std::string& a) { return a == "--help" || a == "-h"; });
}

void CommandLine::valued(const std::string& name, std::function<void(const std::string&)> apply) {
  Parser& p = *parser_;
  // A stray before this option is the first fault of the line.
  p.app
      .add_option_function<std::string>(name,
                                        [&p, apply](const std::string& v) {
                                          // trigger_on_parse runs this at each use, while the line
                                          // is still being read, so only strays ahead of the
                                          // option are known here. A UsageError thrown from here
                                          // is no CLI11 error and passes the handlers in parse
                                          // untouched.
                                          p.rejectStrays();
                                          apply(v);
                                        })
      ->trigger_on_parse();
  p.valued.emplace_back(name, std::move(apply));
}

void CommandLine::flag(const std::string& name, bool& set) {
  parser_->app.add_flag(name, set);
  parser_->flags.push_back(name);
}

const std::vector<std::string>& CommandLine::parse() {
  Parser& p = *parser_;
  for (std::size_t k = 0; k < p.optionEnd; ++k) {
    const std::string& a = p.args[k];
    const std::size_t eq = a.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = a.substr(0, eq);
    if (std::find(p.flags.begin(), p.flags.end(), name) != p.flags.end()) unknownOption(a);
    // In "--format=" the sign is at index 8 of 9 characters, so the value is empty. Passing "" on
    // lets the option's own function refuse it, as oneOfTwo does when neither word matches.
    for (const auto& [optionName, apply] : p.valued)
      if (optionName == name && eq + 1 == a.size()) apply("");
  }
  // This overload of CLI11's parse takes the arguments from the back and uses up the vector. A
  // reversed copy keeps `args` whole for the positions rejectStrays looks up.
  std::vector<std::string> reversed(p.args.rbegin(), p.args.rend());
  try {
    p.app.parse(reversed);
  } catch (const CLI::ArgumentMismatch&) {
    // Only a valued option at the very end runs out of values.
    const std::string& name = p.args.back();
    throw UsageError{name + " に値がありません / " + name + " needs a value"};
  } catch (const CLI::ParseError& e) {
    throw UsageError{std::string("知らないオプションです / unknown option: ") + e.what()};
  }
  // Catches strays after the last valued option, and those of a line that has none.
  p.rejectStrays();
  // The reference points into the parser and is valid as long as this CommandLine.
  return p.positional;
}

fs::path folderArgument(const std::vector<std::string>& positional, std::size_t at) {
  // With `at` 0 and the arguments "a" and "b", the size 2 is more than 1 and "b" is named as the
  // one too many.
  if (positional.size() > at + 1) throw UsageError{"引数が多すぎます / too many arguments: " + positional[at + 1]};
  return positional.size() > at ? pathOfArgument(positional[at]) : fs::path(".");
}

ToolApp::ToolApp(const char* mainHelp, std::vector<Subcommand> commands)
    : mainHelp_(mainHelp), commands_(std::move(commands)) {}

int ToolApp::dispatch(const std::vector<std::string>& args, const Streams& streams) const {
  // No arguments at all is a usage error, so the help goes to `err`; help that was asked for goes
  // to `out` with kExitOk.
  if (args.empty()) {
    streams.err << mainHelp_;
    return kExitUsage;
  }
  const std::string& command = args.front();
  if (command == "--help" || command == "-h" || command == "help") {
    streams.out << mainHelp_;
    return kExitOk;
  }
  const auto it =
      std::find_if(commands_.begin(), commands_.end(), [&](const Subcommand& c) { return c.name == command; });
  if (it == commands_.end()) throw UsageError{"知らないコマンドです / unknown command: " + command};
  CommandLine line(std::vector<std::string>(args.begin() + 1, args.end()));
  if (line.wantsHelp()) {
    streams.out << it->help;
    return kExitOk;
  }
  return it->run(line, streams);
}

int ToolApp::run(const std::vector<std::string>& args, const Streams& streams) const {
  // UsageError does not derive from std::exception, so it needs a handler of its own; the last
  // handler takes whatever is neither.
  try {
    return dispatch(args, streams);
  } catch (const UsageError& e) {
    streams.err << kProgram << ": " << e.message << "\n"
                << "使い方は nuvelo-ledger --help で / see nuvelo-ledger --help\n";
    return kExitUsage;
  } catch (const std::exception& e) {
    streams.err << kProgram << ": 思いがけない失敗 / unexpected failure: " << e.what() << '\n';
    return kExitFound;
  } catch (...) {
    streams.err << kProgram << ": 思いがけない失敗 / unexpected failure\n";
    return kExitFound;
  }
}

}  // namespace nuvelo::ledger_tool
