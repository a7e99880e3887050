#include "platform/program.h"

namespace nuvelo::ledger_tool {

std::vector<std::string> programArguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

struct StandardStreams::Console {};

StandardStreams::StandardStreams() = default;
StandardStreams::~StandardStreams() = default;

}  // namespace nuvelo::ledger_tool
