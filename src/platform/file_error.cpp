#include "platform/file_error.h"

namespace nuvelo {
namespace {

class FileCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "nuvelo-file"; }
  std::string message(int value) const override {
    switch (static_cast<FileErrc>(value)) {
      case FileErrc::notRegularFile:
        return "not a regular file";
      case FileErrc::heldByAnother:
        return "locked by another process";
      case FileErrc::notPrivate:
        return "not a private folder of this user";
      case FileErrc::nameNotUsable:
        return "not a usable door name";
    }
    return "unknown file error";
  }
};

}  // namespace

const std::error_category& fileCategory() {
  static const FileCategory category;
  return category;
}

std::error_code make_error_code(FileErrc e) { return {static_cast<int>(e), fileCategory()}; }

std::string FileError::text() const { return operation + " " + path.string() + ": " + code.message(); }

bool fail(FileError* why, std::string operation, const std::filesystem::path& path, std::error_code code) {
  if (why) *why = FileError{std::move(operation), path, code};
  return false;
}

}  // namespace nuvelo
