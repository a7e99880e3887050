#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <array>
#include <cstdio>
#include <iostream>
#include <optional>
#include <streambuf>

#include "platform/program.h"

namespace nuvelo::ledger_tool {
namespace {

std::string utf8Of(const wchar_t* text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  out.pop_back();  // the terminating zero
  return out;
}

// How many bytes at the end of `bytes` begin a UTF-8 sequence that is not
// yet whole: they wait for the next write.
std::size_t unfinishedTail(const char* bytes, std::size_t size) {
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[size - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

// Writes UTF-8 to a console as UTF-16 text (WriteConsoleW), so that neither
// the console's code page nor a sequence split between two writes garbles it.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
  ~ConsoleBuffer() override { write(true); }
  ConsoleBuffer(const ConsoleBuffer&) = delete;
  ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override {
    if (!write(false)) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  int sync() override { return write(false) ? 0 : -1; }

 private:
  // Everything buffered but an unfinished sequence at the end (which `all`
  // writes too, as a replacement character).
  bool write(bool all) {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    const std::size_t keep = all ? 0 : unfinishedTail(pbase(), size);
    const int bytes = static_cast<int>(size - keep);
    bool ok = true;
    if (bytes > 0) {
      std::wstring text(static_cast<std::size_t>(bytes), L'\0');
      const int length = ::MultiByteToWideChar(CP_UTF8, 0, pbase(), bytes, text.data(), bytes);
      DWORD written = 0;
      for (int done = 0; ok && done < length; done += static_cast<int>(written))
        ok = ::WriteConsoleW(console_, text.data() + done, static_cast<DWORD>(length - done), &written, nullptr) &&
             written > 0;
    }
    std::copy(pbase() + bytes, pptr(), buffer_.data());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    pbump(static_cast<int>(keep));
    return ok;
  }

  HANDLE console_;
  std::array<char, 4096> buffer_{};
};

std::optional<HANDLE> consoleOf(DWORD stream) {
  const HANDLE handle = ::GetStdHandle(stream);
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !::GetConsoleMode(handle, &mode)) return std::nullopt;
  return handle;
}

// One standard stream redirected to a console for the run, and given back.
class ConsoleStream {
 public:
  ConsoleStream(std::ostream& stream, HANDLE console)
      : stream_(stream), buffer_(console), previous_(stream.rdbuf(&buffer_)) {}
  ~ConsoleStream() {
    stream_.flush();
    stream_.rdbuf(previous_);
  }
  ConsoleStream(const ConsoleStream&) = delete;
  ConsoleStream& operator=(const ConsoleStream&) = delete;

 private:
  std::ostream& stream_;
  ConsoleBuffer buffer_;
  std::streambuf* previous_;
};

}  // namespace

struct StandardStreams::Console {
  std::optional<ConsoleStream> out, err;
};

std::vector<std::string> programArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr)  // the narrow arguments are all there is
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(utf8Of(wide[i]));
  ::LocalFree(wide);
  return args;
}

StandardStreams::StandardStreams() : console_(std::make_unique<Console>()) {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  if (const auto out = consoleOf(STD_OUTPUT_HANDLE)) console_->out.emplace(std::cout, *out);
  if (const auto err = consoleOf(STD_ERROR_HANDLE)) console_->err.emplace(std::cerr, *err);
}

StandardStreams::~StandardStreams() = default;

}  // namespace nuvelo::ledger_tool

namespace nuvelo {

void ignoreFileSizeSignal() {}

}  // namespace nuvelo
