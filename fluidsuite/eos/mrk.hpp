// Cubic root solver and the modified Redlich-Kwong (MRK) kernels.
//
//   Redlich, O. & Kwong, J.N.S. (1949) On the thermodynamics of solutions. V. An
//   equation of state. Fugacities of gaseous solutions. Chemical Reviews 44, 233-244.
//   de Santis, R., Breedveld, G.J.F. & Prausnitz, J.M. (1974) Thermodynamic properties
//   of aqueous gas mixtures at advanced pressures. Industrial & Engineering Chemistry
//   Process Design and Development 13, 374-377.
//   Holloway, J.R. (1977) Fugacity and activity of molecular species in supercritical
//   fluids. In: Fraser, D.G. (ed.) Thermodynamics in Geology. Reidel, Dordrecht, 161-181.
//
// P = RT/(V - b) - a/(sqrt(T) V (V + b)), with b constant per species and a(T)
// for H2O and CO2; mixtures by b_m = sum y_i b_i, a_m = sum y_i y_j a_ij, a_ij
// the geometric mean except the H2O-CO2 cross term of de Santis et al.
// Units: P bar, T K, V cm3/mol, R 83.1441 cm3 bar/(mol K) (83.14409637 in the
// mixture kernel, a single-precision constant).
#pragma once

#include <initializer_list>
#include <span>

#include "fluidsuite/core/state.hpp"

namespace fluidsuite::detail {

using SpeciesList = std::span<const int>;

// Real roots of x^3 + a2 x^2 + a1 x + a0 = 0 into r. Three real roots come
// smallest, largest, middle with xmin and xmax set; one root leaves xmin and
// xmax as they were.
void cubic_roots(double a2, double a1, double a0, CubicResult& r);
// The same roots with their derivatives: each root as the root of the cubic
// of Jet coefficients (the implicit function at the root found).
void cubic_roots(const Jet& a2, const Jet& a1, const Jet& a0, CubicResultT<Jet>& r);

// Pure-species MRK for each listed species at (pres, temp): v_sp and phi_sp of
// each, vmol of the last, lnf[1..2] for H2O and CO2.
template <class N, class X>
void mrk_pure(const ConditionsT<N, X>& c, EvalT<N, X>& e, SpeciesList list);
template <class N, class X>
void mrk_pure(const ConditionsT<N, X>& c, EvalT<N, X>& e, std::initializer_list<int> list) {
  mrk_pure(c, e, SpeciesList(list.begin(), list.size()));
}
// MRK mixture of the listed species with mole fractions y_sp: phi_sp of each,
// vmol, lnf[1..2] of H2O and CO2 when present. A species of zero fraction gets
// phi 1 and leaves its ln f alone.
template <class N, class X>
void mrk_mix(const ConditionsT<N, X>& c, EvalT<N, X>& e, SpeciesList list);
template <class N, class X>
void mrk_mix(const ConditionsT<N, X>& c, EvalT<N, X>& e, std::initializer_list<int> list) {
  mrk_mix(c, e, SpeciesList(list.begin(), list.size()));
}
// The constants that distinguish one MRK mixture kernel from another.
template <class N>
struct MrkMixConstants {
  double r;      // gas constant, cm3 bar/(mol K)
  N a_h2o;       // a of H2O at the current temperature
  double a12_factor;  // factor of the H2O-CO2 cross term's temperature function
};
template <class N, class X>
void mrk_mix_with(const ConditionsT<N, X>& c, EvalT<N, X>& e, SpeciesList list, const MrkMixConstants<N>& k);
// The constants mrk_mix takes at temperature t.
template <class N>
MrkMixConstants<N> mrk_mix_constants(const N& t);

// What the mixture kernel forms before its cubic: every term that depends on
// the temperature, the constants and the fractions alone, not on P. The
// kernel then solves the cubic at P and forms ln f from these, each value by
// the same operations as when it forms them itself.
template <class N, class X>
struct MrkMixTerms {
  N sqrt_t;             // sqrt(T)
  N rt;                 // R T
  N minus_rt;           // -R T, the numerator of the cubic's V^2 coefficient
  X b_m;                // sum y_i b_i
  N a_m;                // sum y_i y_j a_ij
  SpeciesArrayT<N> d;   // sum_j y_j (2 a_ij, or a_12 for the H2O-CO2 pair)
  N brt;                // b_m R T
  N b2;                 // b_m^2
  N minus_ab;           // -a_m b_m
  N bb;                 // R T sqrt(T) b_m
  N bbb;                // bb b_m
  SpeciesArrayT<X> ln_y;  // ln y_i of the species present
  SpeciesArrayT<N> ab_i;  // a_m b_i of the species present
};
// The parameters of the listed species at one temperature: a_i, the
// geometric means sqrt(a_i a_j) of each ordered pair (the H2O-CO2 pair has
// the cross term a_12 instead).
template <class N>
struct MrkTemperatureTerms {
  SpeciesArrayT<N> a;
  N a_12;
  std::array<SpeciesArrayT<N>, 11> a_ij;
};
template <class N>
void mrk_temperature_terms(const N& t, SpeciesList list, const MrkMixConstants<N>& k, MrkTemperatureTerms<N>& out);
// The terms of the mixture at fractions y from those of its temperature.
template <class N, class X>
void mrk_mix_terms(const N& t, const SpeciesArrayT<X>& y, SpeciesList list, double r,
                   const MrkTemperatureTerms<N>& tt, MrkMixTerms<N, X>& out);

// The mixture kernel's terms kept between calls, each keyed by the exact
// bits of what it depends on: those of the temperature (the attractive
// parameters, their geometric means and the H2O-CO2 cross term) by T, the
// constants and the species list, those of the mixture by the fractions
// too. Along an isotherm of one composition, or in the passes of one
// speciation at one temperature, the kernel forms them once. Holds nothing
// a result depends on: a call with it gives the bits a call without it
// gives (the same functions form the same values).
class MrkCache {
 public:
  // The terms at (t, y) of the listed species with the constants k.
  const MrkMixTerms<double, double>& terms(double t, const SpeciesArray& y, SpeciesList list,
                                           const MrkMixConstants<double>& k);

 private:
  static constexpr std::size_t kMaxList = 10;
  bool t_set_ = false;
  double t_ = 0, a_h2o_ = 0, r_ = 0, factor_ = 0;
  std::size_t n_ = 0;
  std::array<int, kMaxList> list_{};
  MrkTemperatureTerms<double> tt_{};
  bool y_set_ = false;
  SpeciesArray y_{};
  MrkMixTerms<double, double> terms_{};
};

// EoS code 0: two-component H2O-CO2 MRK; a pure end member (X(CO2) exactly 0
// or 1) by mrk_pure, sets no mole fractions. Sets volume.
template <class N, class X>
void mrk_h2o_co2(const ConditionsT<N, X>& c, EvalT<N, X>& e);

// The pressure-explicit side of the same equations, for isochores: P (bar)
// at molar volume v (cm3/mol) and the temperature of `c` (its pressure is not
// read). The MRK mixture of the listed species at fractions y with the
// constants k, as mrk_mix_with mixes them; code 0's fluid at X(CO2) = c.xcomp,
// its pure end members and its H2O-CO2 mixture as mrk_h2o_co2 takes them.
double mrk_mix_pressure(const Conditions& c, const SpeciesArray& y, SpeciesList list,
                        const MrkMixConstants<double>& k, double v);
double mrk_h2o_co2_pressure(const Conditions& c, double v);

}  // namespace fluidsuite::detail
