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
