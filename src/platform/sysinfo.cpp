#include "platform/sysinfo.h"

namespace nuvelo {

std::string registryDwordText(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "&h";
  for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
    const auto b = static_cast<unsigned char>(*it);
    if (b >= 0x10) out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

void StartSysInfo(Messages& messages, const SysInfoSystem& system) {
  try {
    for (const char* program : kSysInfoPrograms) {
      if (const auto found = system.find(program)) {
        if (system.start(*found)) return;
        break;  // the tool was there but would not start
      }
    }
  } catch (...) {
  }
  messages.show(MessageKind::None, kSysInfoUnavailable);
}

void StartSysInfo(Messages& messages) { StartSysInfo(messages, hostSysInfoSystem()); }

}  // namespace nuvelo
