// nuvelo-ledger: the companion command-line tool; all of it lives in ledger_tool.
#include <iostream>

#include "cli/ledger_tool.h"
#include "platform/program.h"

int main(int argc, char** argv) {
  nuvelo::ignoreFileSizeSignal();
  const nuvelo::ledger_tool::StandardStreams streams;
  return nuvelo::ledger_tool::run(nuvelo::ledger_tool::programArguments(argc, argv), std::cin, std::cout, std::cerr);
}
