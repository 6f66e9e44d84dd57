// The C++ path of the languages test: the case of probe.c through
// fluidsuite::Fluid::evaluate point by point, the same lines.
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <fluidsuite/fluidsuite.hpp>

namespace {

double from_hex(const std::string& text) {
  const std::uint64_t bits = std::stoull(text, nullptr, 16);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::uint64_t bits_of(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

}  // namespace

int main() {
  using namespace fluidsuite;
  int code = 0, count = 0;
  std::cin >> code >> count;
  Choices c;
  for (int i = 0; i < count; ++i) {
    std::string name, kind, hex;
    std::cin >> name >> kind;
    if (kind == "i") {
      int v = 0;
      std::cin >> v;
      if (name == "buffer") c.buffer = v;
      else if (name == "sulphur_buffer") c.sulphur_buffer = v;
      else c.dependent = v == 1;
    } else if (kind == "r") {
      std::cin >> hex;
      const double v = from_hex(hex);
      if (name == "fo2") c.fo2 = v;
      else if (name == "offset") c.offset = v;
      else if (name == "graphite_activity") c.graphite_activity = v;
      else if (name == "fe_s") c.fe_s = v;
      else if (name == "log_fs2") c.log_fs2 = v;
      else if (name == "xs") c.xs = v;
      else if (name == "xc") c.xc = v;
      else return 1;
    } else {
      std::array<double, 5> e{};
      for (double& v : e) {
        std::cin >> hex;
        v = from_hex(hex);
      }
      c.buffer_equation = e;
    }
  }
  long long n = 0;
  std::cin >> n;
  Fluid fluid{Setup(code, c)};
  Result r;
  for (long long k = 0; k < n; ++k) {
    std::string p, t, x;
    std::cin >> p >> t >> x;
    fluid.evaluate(from_hex(p), from_hex(t), from_hex(x), r);
    std::printf("%d %d", static_cast<int>(r.status), static_cast<int>(r.notices.size()));
    for (const auto* values : {&r.y, &r.ln_f, &r.phi})
      for (const double v : *values) std::printf(" %016" PRIX64, bits_of(v));
    std::printf(" %016" PRIX64 " %016" PRIX64 " %016" PRIX64 "\n", bits_of(r.v_cm3_per_mol), bits_of(r.ln_fo2),
                bits_of(r.x_o));
  }
  return std::cin ? 0 : 1;
}
