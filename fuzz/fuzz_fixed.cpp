// Fixed-column readers: the first byte picks the implied decimals, the rest
// is cut into fields of assorted widths.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/read.hpp"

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
    (void)common::read_fixed_real(field, d, rv);
    (void)common::read_fixed_text(rest, 1, static_cast<int>(w));
    rest.remove_prefix(w);
  }
  return 0;
}
