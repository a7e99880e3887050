/*
 * Copies the arguments unchanged, leaves the standard streams alone and ignores SIGXFSZ.
 */
#include "platform/program.h"

#include <csignal>

namespace nuvelo::ledger_tool {

std::vector<std::string> programArguments(int argc, char** argv) {
  // With argc 0, argv + 1 would start past the range's end.
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

// Defined, though empty, because unique_ptr's deleter below needs a complete type.
struct StandardStreams::Console {};

StandardStreams::StandardStreams() = default;
StandardStreams::~StandardStreams() = default;

}  // namespace nuvelo::ledger_tool

namespace nuvelo {

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace nuvelo
