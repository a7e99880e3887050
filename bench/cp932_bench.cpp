// What the compiled-in code page saves at start-up: reading the tables out of
// iconv before the codec's first use, against decoding a record
// with the compiled tables, which need no set-up at all.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "codepage/sjis.h"

namespace {

struct IconvTables {
  std::array<char32_t, 256> single{};
  std::vector<char32_t> pair = std::vector<char32_t>(65536, 0);
  std::vector<std::uint16_t> reverse = std::vector<std::uint16_t>(65536, 0);
  std::array<bool, 256> isLead{};
};

std::size_t convert(iconv_t cd, char* in, std::size_t inLen, char* out, std::size_t outLen) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::size_t outLeft = outLen;
  if (iconv(cd, &in, &inLen, &out, &outLeft) == static_cast<std::size_t>(-1) || inLen != 0) return 0;
  return outLen - outLeft;
}

// The start-up work of the iconv-based codec: every byte and pair decoded, then
// every character found encoded again.
IconvTables buildFromIconv() {
  IconvTables t;
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  auto decodeOne = [&](char a, char b, std::size_t len) -> char32_t {
    char in[2] = {a, b};
    char32_t out[4] = {};
    return convert(cd, in, len, reinterpret_cast<char*>(out), sizeof out) == 4 ? out[0] : 0;
  };
  for (int b = 0; b < 256; ++b) {
    const char32_t u = decodeOne(static_cast<char>(b), 0, 1);
    if (u != 0 || b == 0)
      t.single[b] = u;
    else if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC))
      t.isLead[b] = true;
  }
  for (int lead = 0x81; lead <= 0xFC; ++lead)
    if (t.isLead[lead])
      for (int trail = 0x40; trail <= 0xFC; ++trail)
        t.pair[lead * 256 + trail] = decodeOne(static_cast<char>(lead), static_cast<char>(trail), 2);
  iconv_close(cd);

  iconv_t back = iconv_open("CP932", "UTF-32LE");
  auto encodeOne = [&](char32_t u) -> std::uint16_t {
    char32_t in[1] = {u};
    unsigned char out[4] = {};
    const std::size_t n =
        convert(back, reinterpret_cast<char*>(in), sizeof in, reinterpret_cast<char*>(out), sizeof out);
    if (n == 1) return static_cast<std::uint16_t>(0x100 | out[0]);
    if (n == 2) return static_cast<std::uint16_t>(out[0] << 8 | out[1]);
    return 0;
  };
  for (int b = 0; b < 256; ++b)
    if (t.single[b] < 0x10000 && t.reverse[t.single[b]] == 0) t.reverse[t.single[b]] = encodeOne(t.single[b]);
  for (char32_t u : t.pair)
    if (u != 0 && u < 0x10000 && t.reverse[u] == 0) t.reverse[u] = encodeOne(u);
  iconv_close(back);
  return t;
}

void BM_TablesFromIconv(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(buildFromIconv());
}
BENCHMARK(BM_TablesFromIconv)->Unit(benchmark::kMillisecond);

// One day record's text with the compiled tables: all the codec does before
// the first page is shown.
void BM_CompiledTablesOneRecord(benchmark::State& state) {
  const std::string record = nuvelo::sjis::encode(U"1998120112000今日も一日唱題できました");
  for (auto _ : state) benchmark::DoNotOptimize(nuvelo::sjis::decode(record));
}
BENCHMARK(BM_CompiledTablesOneRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
