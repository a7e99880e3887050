#pragma once
// What every call of the file seam does with a path that holds no regular file.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/atomic_file.h"

namespace nuvelo::testing {

// Each of the four calls refuses `p` and says that it is no regular file.
inline void expectRefusedAsNoFile(const std::filesystem::path& p) {
  const auto notRegular = make_error_code(FileErrc::notRegularFile);
  FileError why;
  EXPECT_FALSE(readWholeFile(p, &why).has_value());
  EXPECT_EQ(why.code, notRegular) << why.text();
  why = {};
  EXPECT_FALSE(readFilePrefix(p, 37, &why).has_value());
  EXPECT_EQ(why.code, notRegular) << why.text();
  why = {};
  EXPECT_FALSE(ensureFileExists(p, &why));
  EXPECT_EQ(why.code, notRegular) << why.text();
  why = {};
  EXPECT_FALSE(replaceFileAtomically(p, "new", &why));
  EXPECT_EQ(why.code, notRegular) << why.text();
}

}  // namespace nuvelo::testing
