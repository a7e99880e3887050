#pragma once
// How the program meets its system at start, one implementation a system
// (program_*.cpp): its arguments as UTF-8, and standard streams that pass
// bytes through as they are.

#include <memory>
#include <string>
#include <vector>

namespace nuvelo::ledger_tool {

// The arguments after the program's name. On Windows they come from the wide
// command line, so a folder under a Japanese name arrives whole in any code page.
std::vector<std::string> programArguments(int argc, char** argv);

// The standard streams for the program's run. They pass bytes through as they
// are: CSV lines end in CRLF already, and no text mode may add a second CR or
// take one away. Where standard output or error is a Windows console, the
// tool's UTF-8 is shown there as the text it is, whatever the console's code
// page; pipes and files get the same bytes on every system.
class StandardStreams {
 public:
  StandardStreams();
  ~StandardStreams();
  StandardStreams(const StandardStreams&) = delete;
  StandardStreams& operator=(const StandardStreams&) = delete;

 private:
  struct Console;  // the console side, where there is one
  std::unique_ptr<Console> console_;
};

}  // namespace nuvelo::ledger_tool

namespace nuvelo {

// A write past a file-size limit (ulimit -f) fails with an error the program
// reports and cleans up after, instead of a signal that kills it halfway
// (POSIX's SIGXFSZ; nothing to do on Windows). Both programs call it first.
void ignoreFileSizeSignal();

}  // namespace nuvelo
