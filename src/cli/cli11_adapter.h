#pragma once
// nuvelo-ledger's commands over CLI11: each command declares its options on a
// CommandLine and parses it; CLI11's own errors and leniencies become the
// tool's bilingual usage errors, status 2. CLI11 stays inside this adapter.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/tool_support.h"

namespace nuvelo::ledger_tool {

// A fault of the command line: its text, the pointer to --help, status 2.
struct UsageError {
  std::string message;
};

// What a command reads and writes.
struct Streams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// One command's options and arguments (what follows the command's name).
class CommandLine {
 public:
  explicit CommandLine(std::vector<std::string> args);
  ~CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // -h or --help before any "--".
  bool wantsHelp() const;

  // An option that takes a value; `apply` runs at each use, in order, and may throw UsageError.
  void valued(const std::string& name, std::function<void(const std::string&)> apply);
  void flag(const std::string& name, bool& set);
  // An option whose value is one of two words, as "--format csv|json".
  template <class T>
  void oneOfTwo(const std::string& name, std::pair<std::string, T> first, std::pair<std::string, T> second, T& set) {
    valued(name, [name, first, second, &set](const std::string& v) {
      if (v == first.first)
        set = first.second;
      else if (v == second.first)
        set = second.second;
      else
        throw UsageError{name + " は " + first.first + " か " + second.first + " です / " + name + " is " +
                         first.first + " or " + second.first + ", not \"" + v + "\""};
    });
  }

  // Parses what was declared; returns the positional arguments. Throws UsageError.
  const std::vector<std::string>& parse();

 private:
  struct Parser;
  std::unique_ptr<Parser> parser_;
};

// The folder argument at `at` of the positional ones, "." when there is none;
// an argument after it is one too many (UsageError).
fs::path folderArgument(const std::vector<std::string>& positional, std::size_t at);

// A command of the tool: its name, its --help text, and what it does with its
// command line (declares its options, parses, runs; returns the exit status).
struct Subcommand {
  std::string name;
  const char* help = "";
  std::function<int(CommandLine&, const Streams&)> run;
};

// The tool: the main help, the commands, and every way a run ends (usage
// errors with status 2, unexpected failures with status 1).
class ToolApp {
 public:
  ToolApp(const char* mainHelp, std::vector<Subcommand> commands);
  // `args` without the program name. Never throws.
  int run(const std::vector<std::string>& args, const Streams& streams) const;

 private:
  int dispatch(const std::vector<std::string>& args, const Streams& streams) const;

  const char* mainHelp_;
  std::vector<Subcommand> commands_;
};

}  // namespace nuvelo::ledger_tool
