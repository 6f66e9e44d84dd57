// Fixed-column readers: the first byte picks the implied decimals, the rest
// is cut into fields of assorted widths. A real field without a decimal point
// must read as strtod of its digits scaled by 10^-d, exactly.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/read.hpp"

namespace {

// The expected value of a squeezed field the reader accepted.
void check_real(std::string_view field, int d, double got) {
  std::string s;
  for (char c : field) {
    if (c != ' ') s.push_back(c == 'd' || c == 'D' ? 'e' : c);
  }
  if (s.empty()) {
    if (got != 0 || std::signbit(got)) __builtin_trap();
    return;
  }
  if (s.find('\0') != std::string::npos) return;
  const std::size_t e = s.find_first_of("eE");
  std::string mant = s.substr(0, e);
  long ex = 0;
  if (e != std::string::npos) {
    ex = std::strtol(s.c_str() + e + 1, nullptr, 10);
    if (ex > 100000 || ex < -100000) return;  // saturated: any huge value gives inf or 0
  }
  if (mant.find('.') == std::string::npos) ex -= d;
  const std::string t = mant + "e" + std::to_string(ex);
  const double want = std::strtod(t.c_str(), nullptr);
  if (std::memcmp(&got, &want, sizeof got) != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int d = data[0] % 8;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  static constexpr int kWidths[] = {1, 3, 7, 12, 15, 20};
  int k = 0;
  while (!rest.empty()) {
    const std::size_t w = std::min<std::size_t>(rest.size(), kWidths[k++ % 6]);
    const std::string_view field = rest.substr(0, w);
    int iv = 0;
    double rv = 0;
    (void)common::read_fixed_int(field, iv);
    if (common::read_fixed_real(field, d, rv).ok()) check_real(field, d, rv);
    const std::string text = common::read_fixed_text(rest, 1 + k % 5, static_cast<int>(w));
    if (text.size() != w) __builtin_trap();
    rest.remove_prefix(w);
  }
  return 0;
}
