#pragma once
// How the program meets its system at start, one implementation a system
// (program_*.cpp): its arguments as UTF-8, and standard streams that pass
// bytes through as they are.

#include <string>
#include <vector>

namespace nuvelo::ledger_tool {

// The arguments after the program's name. On Windows they come from the wide
// command line, so a folder under a Japanese name arrives whole in any code page.
std::vector<std::string> programArguments(int argc, char** argv);

// CSV lines end in CRLF already: no text mode may add a second CR or take one away.
void useBinaryStandardStreams();

}  // namespace nuvelo::ledger_tool

namespace nuvelo {

// A write past a file-size limit (ulimit -f) fails with an error the program
// reports and cleans up after, instead of a signal that kills it halfway
// (POSIX's SIGXFSZ; nothing to do on Windows). Both programs call it first.
void ignoreFileSizeSignal();

}  // namespace nuvelo
