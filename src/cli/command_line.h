#pragma once
// nuvelo-ledger's command line: which command, its options and arguments.

#include <iosfwd>
#include <string>
#include <vector>

namespace nuvelo::ledger_tool {

// The whole tool: args without the program name; `import -` reads `in`.
int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);
// The same with nothing on standard input.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace nuvelo::ledger_tool
