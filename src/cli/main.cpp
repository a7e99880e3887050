// nuvelo-ledger: the companion command-line tool; all of it lives in ledger_tool.
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/ledger_tool.h"

int main(int argc, char** argv) {
#ifdef _WIN32
  // CSV lines end in CRLF already; no second CR from text mode.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  const std::vector<std::string> args(argv + 1, argv + argc);
  return nuvelo::ledger_tool::run(args, std::cin, std::cout, std::cerr);
}
