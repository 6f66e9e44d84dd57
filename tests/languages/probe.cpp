// The C++ path of the languages test: the case of probe.c through
// fluidsuite::Fluid::evaluate with derivatives and fluidsuite::isochore point
// by point, the same lines.
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fluidsuite/fluidsuite.hpp>

namespace {

// Unlike strtoull, stoull throws when there are no hex digits, so a point missing from the input
// ends the run here, as nothing catches the exception.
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

void hex(double v) { std::printf(" %016" PRIX64, bits_of(v)); }

// A point's line: status, notice count, values, density and derivatives
// (NaN where there are none).
void print(const fluidsuite::Result& r, const std::optional<fluidsuite::Derivatives>& d) {
  // Printed as bits like any other value, so its exact pattern matters when the lines are
  // compared, not just that it is a NaN.
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  std::printf("%d %d", static_cast<int>(r.status), static_cast<int>(r.notices.size()));
  // Same order as print_point in probe.c; ln_fs2 is left out in both.
  for (const auto* values : {&r.y, &r.ln_f, &r.phi})
    for (const double v : *values) hex(v);
  for (const double v : {r.v_cm3_per_mol, r.ln_fo2, r.x_o, r.density_g_cm3}) hex(v);
  // Pointers to members let one loop print four arrays, and the empty case still writes a value
  // per species, so the line keeps its length.
  for (const auto member : {&fluidsuite::Derivatives::ln_phi, &fluidsuite::Derivatives::dlnf_dp,
                            &fluidsuite::Derivatives::dlnf_dt, &fluidsuite::Derivatives::vbar})
    for (int s = 0; s < fluidsuite::kSpeciesCount; ++s) hex(d ? ((*d).*member)[s] : kNaN);
  for (const auto member : {&fluidsuite::Derivatives::z, &fluidsuite::Derivatives::alpha_per_k,
                            &fluidsuite::Derivatives::beta_per_bar, &fluidsuite::Derivatives::g_res_j_per_mol,
                            &fluidsuite::Derivatives::h_res_j_per_mol, &fluidsuite::Derivatives::s_res_j_per_mol_k,
                            &fluidsuite::Derivatives::cp_res_j_per_mol_k})
    hex(d ? (*d).*member : kNaN);
  std::printf("\n");
}

}  // namespace

int main() {
  using namespace fluidsuite;
  int code = 0, count = 0;
  std::cin >> code >> count;
  // Choices that the input does not name keep their defaults.
  Choices c;
  for (int i = 0; i < count; ++i) {
    std::string name, kind, hex;
    std::cin >> name >> kind;
    // Any integer other than the two buffers sets dependent, which becomes true for 1 and false
    // for other values.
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
      // Any other kind is read as five reals for the buffer equation, whatever its name.
      std::array<double, 5> e{};
      for (double& v : e) {
        std::cin >> hex;
        v = from_hex(hex);
      }
      c.buffer_equation = e;
    }
  }
  Fluid fluid{Setup(code, c)};
  const ModelInfo& m = model(code);
  std::printf("table %d ", m.isochore ? 1 : 0);
  // The std::string copy gives printf a null-terminated text and lives until the call returns.
  for (std::size_t i = 0; i < m.derivatives.size(); ++i)
    std::printf("%s%s", i ? "," : "", std::string(m.derivatives[i]).c_str());
  for (int s = 0; s < kStatusCount; ++s)
    std::printf("%s%s", s ? "|" : " ", std::string(status_name(static_cast<Status>(s))).c_str());
  std::printf("\n");

  long long n = 0;
  std::cin >> n;
  // One Result is reused for all points; each evaluate fills it anew before it is printed.
  Result r;
  for (long long k = 0; k < n; ++k) {
    std::string p, t, x;
    std::cin >> p >> t >> x;
    fluid.evaluate(from_hex(p), from_hex(t), from_hex(x), r, {.derivatives = true});
    print(r, r.derivatives);
  }
  // Isochores by molar volume, then by density; the derivatives of the
  // evaluation at the pressure found.
  for (const bool by_density : {false, true}) {
    std::cin >> n;
    for (long long k = 0; k < n; ++k) {
      std::string q, t, x;
      std::cin >> q >> t >> x;
      const IsochorePoint found = by_density ? isochore_density(fluid, from_hex(q), from_hex(t), from_hex(x))
                                             : isochore(fluid, from_hex(q), from_hex(t), from_hex(x));
      // Stays empty when no pressure was found, and print then writes NaN for each derivative.
      std::optional<Derivatives> d;
      // Only the derivatives are taken from this second evaluation; the values printed are those
      // of the isochore's own result.
      if (found.result.ok()) d = fluid.evaluate(found.p_bar, from_hex(t), from_hex(x), {.derivatives = true}).derivatives;
      std::printf("isochore %016" PRIX64 " ", bits_of(found.p_bar));
      print(found.result, d);
    }
  }
  // Most reads are not checked one by one: a failed one leaves the stream in error, which gives
  // status 1 here, after any lines already printed.
  return std::cin ? 0 : 1;
}
