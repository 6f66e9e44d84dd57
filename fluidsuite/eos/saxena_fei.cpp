#include "fluidsuite/eos/saxena_fei.hpp"

#include <cmath>

#include "fluidsuite/core/messages.hpp"

namespace fluidsuite::detail {

namespace {

// The fitted fugacity is anchored here, bar.
constexpr double kPRef = 5000;

// Coefficients of Z = A + B p + C p^2 + D p^3 at reduced temperature t.
template <class N>
struct Virial {
  N a, b, c, d;
};

template <class N>
Virial<N> virial_co2(const N& t) {
  const N t2 = t * t, t3 = t * t * t;
  return {sp(2.0614f) - sp(2.2351f) / t2 - sp(0.39411f) * log(t),
          sp(0.055125f) / t + sp(0.039344f) / t2,
          -sp(1.8935e-6f) / t - sp(1.1092e-5f) / t2 - sp(2.1892e-5f) / t3,
          sp(5.0527e-11f) / t - sp(6.3033e-21f) * t3};
}

template <class N>
Virial<N> virial_h2o(const N& t) {
  const N t2 = t * t, t3 = t * t * t;
  return {sp(1.4937f) - sp(1.8626f) / t2 + sp(0.80003f) / t3 - sp(0.3941f) * log(t),
          sp(0.04241f) / t + sp(0.024097f) / t2 - sp(0.0089634f) / t3,
          -sp(9.016e-7f) / t - sp(6.1345e-5f) / t2 + sp(2.238e-5f) / t3 +
              sp(5.2335e-7f) * log(t),
          -sp(7.6707e-9f) / t + sp(4.1108e-8f) / t2 - sp(1.4798e-8f) / t3 -
              sp(6.3033e-21f) * t3};
}

// Z at reduced pressure pr.
template <class N>
N z_of(const Virial<N>& k, const N& pr) { return k.a + k.b * pr + k.c * (pr * pr) + k.d * (pr * pr * pr); }

// ln phi of one pure species: the fitted R T ln f at the anchor pressure plus
// the integral of Z d ln P from there to P.
template <class N>
N lnphi(const Virial<N>& k, const N& rt_lnf_ref, const N& p_bar, double pc, const N& rt) {
  const N p = p_bar / pc;
  const double p0 = kPRef / pc;
  const N integral = k.a * log(p / p0) + k.b * (p - p0) +
                     k.c * (p * p - p0 * p0) * 0.5 + k.d * (p * p * p - p0 * p0 * p0) / 3;
  return (rt_lnf_ref + rt * integral - rt * log(p_bar)) / rt;
}

}  // namespace

template <class N, class X>
void saxfei(const ConditionsT<N, X>& c, EvalT<N, X>& e) {
  const N p = c.pres, t = c.temp, x = c.xcomp;
  if (p < kPRef) {
    notice(e, "saxfei", {"this version of saxfei is invalid at ", "pressures less than 5000 bars."});
  }
  const N rt = Conditions::r_joule * t;

  const Virial<N> co2 = virial_co2<N>(t / sp(304.2f)), h2o = virial_h2o<N>(t / sp(647.3f));
  const N phi_co2 =
      exp(lnphi<N>(co2, 1000 * (sp(8.3481f) * log(t) + sp(0.06702f) * t - sp(40.468f)), p,
                   sp(73.9f), rt));
  const N phi_h2o =
      exp(lnphi<N>(h2o, 1000 * (sp(19.4831f) * log(t) + sp(0.06497f) * t - sp(130.517f)), p,
                   sp(221.3f), rt));

  e.sp.phi_sp[CO2] = phi_co2;
  e.sp.phi_sp[H2O] = phi_h2o;
  e.res.lnf[2] = x != 0 ? log(phi_co2 * x * p) : N(0);
  e.res.lnf[1] = x != 1 ? log((1 - x) * phi_h2o * p) : N(0);
  // Ideal mixing: V = sum x_i Z_i R T/P (R in cm3 bar).
  const N v_ideal = 10 * rt / p;
  e.volume = (1 - x) * z_of<N>(h2o, p / sp(221.3f)) * v_ideal + x * z_of<N>(co2, p / sp(73.9f)) * v_ideal;
}

template void saxfei<double, double>(const Conditions&, Eval&);
template void saxfei<Jet, double>(const ConditionsT<Jet, double>&, EvalT<Jet, double>&);
template void saxfei<Jet, Jet>(const ConditionsT<Jet>&, EvalT<Jet>&);

}  // namespace fluidsuite::detail
