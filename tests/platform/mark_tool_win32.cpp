// Started by the system-information test: creates the file that
// NUVELO_MARK_FILE names, to show that it ran.
#include <cstdio>
#include <cstdlib>

int main() {
  const wchar_t* file = _wgetenv(L"NUVELO_MARK_FILE");
  if (file == nullptr) return 2;
  std::FILE* out = _wfopen(file, L"wb");
  if (out == nullptr) return 1;
  std::fclose(out);
  return 0;
}
