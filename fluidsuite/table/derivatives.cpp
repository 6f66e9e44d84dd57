#include "fluidsuite/table/derivatives.hpp"

#include "fluidsuite/eos/bottinga_richet.hpp"
#include "fluidsuite/eos/cork.hpp"
#include "fluidsuite/eos/h2_h2o.hpp"
#include "fluidsuite/eos/haar.hpp"
#include "fluidsuite/eos/high_pressure.hpp"
#include "fluidsuite/eos/hsmrk.hpp"
#include "fluidsuite/eos/mrk.hpp"
#include "fluidsuite/eos/saxena_fei.hpp"
#include "fluidsuite/speciation/graphite_buffered.hpp"
#include "fluidsuite/speciation/xo_coh.hpp"
#include "fluidsuite/table/dispatch.hpp"

namespace fluidsuite::detail {

namespace {

template <class N, class X>
using Model = void (*)(const ConditionsT<N, X>&, EvalT<N, X>&);

// The model function of a molecular code.
template <class N, class X>
Model<N, X> molecular(int code) {
  switch (code) {
    case 1: return hsmrk_h2o_co2<N, X>;
    case 2: return mrk_hsmrk_hybrid<N, X>;
    case 3: return saxfei<N, X>;
    case 5: return cork_h2o_co2<N, X>;
    case 6: return trkmrk<N, X>;
    case 13: return h2h2o<N, X>;
    case 15: return h2h2o_lowt<N, X>;
    case 18: return delany_hybrid<N, X>;
    case 21: return hc_hybrid<N, X>;
    case 22: return dhcork<N, X>;
    default: return mrk_h2o_co2<N, X>;  // codes 0 and 23
  }
}

// How a speciation code's loop evaluates its mixture.
struct Mixture {
  SpeciesList species;  // the species of the mixture calls: those the model computes
  bool hybrid;          // MRK with the HSMRK/MRK ratios of pure H2O, CO2, CH4
  bool water_ratio;     // MRK with the HSMRK/MRK ratio of pure water alone (codes 16, 17)
};

Mixture mixture_of(const ModelSpec& m) {
  std::size_t n = 0;
  while (n < m.species.size() && m.species[n] != 0) ++n;
  const SpeciesList species(m.species.data(), n);
  switch (m.code) {
    case 7: case 11: return {species, false, false};
    case 16: case 17: return {species, false, true};
    default: return {species, true, false};  // codes 8, 10, 12, 19, 20
  }
}

template <class N>
ConditionsT<N, double> at(double p, double t, double x) {
  if constexpr (kIsJet<N>) {
    return {Jet::pressure(p), Jet::temperature(t), x};
  } else {
    return {p, t, x};
  }
}

// The mixture of a speciation code at the fractions y, held fixed.
template <class N>
void mixture(const ModelSpec& m, const ConditionsT<N, double>& c, const SpeciesArray& y, EvalT<N, double>& e,
             FixedFluid<N>& out) {
  const int code = m.code;
  const Mixture mix = mixture_of(m);
  const SpeciesList list = mix.species;
  e.sp.y_sp = y;
  // A pure-CO2 fluid of codes 7 and 8 is the pure species as the model gives
  // it when f(O2) is above graphite saturation: MRK, HSMRK for code 8.
  if ((code == 7 || code == 8) && y[CO2] == 1) {
    static constexpr int kCo2[] = {CO2}, kCodeCo2[] = {2};
    if (code == 7) {
      mrk_pure(c, e, kCo2);
    } else {
      hsmrk_pure(c, e, kCo2, kCodeCo2);
    }
    out.lnf[CO2] = log(e.sp.phi_sp[CO2] * c.pres);
    out.has[CO2] = true;
    out.volume = e.sp.v_sp[CO2];
    out.has_volume = true;
    return;
  }
  if (mix.hybrid) {
    static constexpr int kPure[] = {H2O, CO2, CH4}, kCodes[] = {1, 2, 3};
    hsmrk_pure(c, e, kPure, kCodes);
    const N r_h2o = e.sp.phi_sp[H2O] / e.hyb.phi_mrk_pure[1];
    const N r_co2 = e.sp.phi_sp[CO2] / e.hyb.phi_mrk_pure[2];
    const N r_ch4 = e.sp.phi_sp[CH4] / e.hyb.phi_mrk_pure[3];
    mrk_mix_hybrid(c, e, list, r_h2o, r_co2, r_ch4);
    add_hybrid_volume(e);
  } else if (mix.water_ratio) {
    static constexpr int kWater[] = {H2O}, kCode[] = {1};
    hsmrk_pure(c, e, kWater, kCode);
    const N r = e.sp.phi_sp[H2O] / e.hyb.phi_mrk_pure[1];
    mrk_mix(c, e, list);
    e.sp.phi_sp[H2O] = r * e.sp.phi_sp[H2O];
    e.res.vmol = e.res.vmol + e.hyb.dv_hs_mrk[1] * y[H2O];
  } else {
    mrk_mix(c, e, list);
  }
  for (const int s : list) {
    if (!(y[s] > 0)) continue;
    out.lnf[s] = log(c.pres * e.sp.phi_sp[s] * y[s]);
    out.has[s] = true;
  }
  out.volume = e.res.vmol;
  out.has_volume = true;
}

}  // namespace

bool runs_on_jets(const ModelSpec& m) {
  return m.kind == Kind::Binary || m.kind == Kind::H2H2O || m.kind == Kind::PureCO2 ||
         m.kind == Kind::MaxH2O;
}

void eval_node_on_jets(const ModelSpec& m, const Conditions& c, ModelMemory& mem, Eval& e,
                       JetEval& je) {
  // The dispatcher's clamp, and the fluid's start as Fluid::evaluate sets it.
  const double x = clamp_composition(c.xcomp);
  je.report = e.report;
  je.outcome = e.outcome;
  je.derivable = e.derivable;
  if (m.kind == Kind::PureCO2) {
    // Code 4 on doubles with its derivatives alongside: its values are brmrk's.
    brmrk_jets({c.pres, c.temp, x}, e, mem.brmrk, je.res.lnf[2], je.volume);
    je.res.vmol = je.volume;
    return;
  }
  je.sp.y_sp = SpeciesArray{};
  je.lnfo2 = e.lnfo2;
  je.lnfs2 = e.lnfs2;
  je.volume = e.volume;
  const ConditionsT<Jet, double> cj{Jet::pressure(c.pres), Jet::temperature(c.temp), x};
  if (m.kind == Kind::MaxH2O) {
    maxh2o(cj, je);
  } else {
    molecular<Jet, double>(m.code)(cj, je);
  }
  // On the values: what eos_dispatch and eval_node leave.
  e.outcome = je.outcome;
  e.res.vmol = je.res.vmol.v;
  for (int k = 1; k <= 2; ++k) e.res.lnf[k] = je.res.lnf[k].v;
  for (int s = 0; s <= 10; ++s) {
    e.sp.y_sp[s] = je.sp.y_sp[s];
    e.sp.phi_sp[s] = je.sp.phi_sp[s].v;
    e.sp.v_sp[s] = je.sp.v_sp[s].v;
  }
  for (int k = 0; k <= 3; ++k) {
    e.hyb.phi_mrk_pure[k] = je.hyb.phi_mrk_pure[k].v;
    e.hyb.dv_hs_mrk[k] = je.hyb.dv_hs_mrk[k].v;
  }
  e.lnfo2 = je.lnfo2.v;
  e.lnfs2 = je.lnfs2.v;
  e.volume = je.volume.v;
  if (m.binary) mark_absent_end_members(x, e);
  clear_pure_co2(m, e.sp.y_sp);
}

void fixed_fluid_of(const ModelSpec& m, double x, const JetEval& je, FixedFluid<Jet>& out) {
  x = clamp_composition(x);
  out.has = {};
  out.has_volume = true;
  switch (m.kind) {
    case Kind::Binary:
      // The dispatcher's rule for an absent end member.
      out.has[H2O] = end_member_present(1 - x);
      out.has[CO2] = end_member_present(x);
      out.lnf[H2O] = je.res.lnf[1];
      out.lnf[CO2] = je.res.lnf[2];
      out.volume = je.volume;
      break;
    case Kind::H2H2O:
      out.has[H2O] = out.has[H2] = true;
      out.lnf[H2O] = je.res.lnf[1];
      out.lnf[H2] = je.res.lnf[2];
      out.volume = je.res.vmol;
      break;
    case Kind::MaxH2O:  // fits of ln f: no volume
      out.has[H2O] = out.has[CO2] = true;
      out.lnf[H2O] = je.res.lnf[1];
      out.lnf[CO2] = je.res.lnf[2];
      out.has_volume = false;
      break;
    default:  // code 4
      out.has[CO2] = true;
      out.lnf[CO2] = je.res.lnf[2];
      out.volume = je.volume;
      break;
  }
}

template <class N>
bool fixed_fluid(const ModelSpec& m, double p, double t, double x, const Eval& found,
                 FixedFluid<N>& out) {
  out.has = {};
  out.has_volume = false;
  x = clamp_composition(x);
  const ConditionsT<N, double> c = at<N>(p, t, x);
  Report silent;  // the call `found` said what there is to say
  EvalT<N, double> e(silent);
  try {
    switch (m.kind) {
      case Kind::Binary:
      case Kind::H2H2O:
      case Kind::PureCO2:
      case Kind::MaxH2O:
        if constexpr (kIsJet<N>) {
          Eval values(silent);
          ModelMemory mem;
          mem.brmrk.composition_reset = true;
          eval_node_on_jets(m, {p, t, x}, mem, values, e);
          fixed_fluid_of(m, x, e, out);
        } else {
          if (m.kind == Kind::MaxH2O) {
            maxh2o(c, e);
            out.has[H2O] = out.has[CO2] = true;
            out.lnf[H2O] = e.res.lnf[1];
            out.lnf[CO2] = e.res.lnf[2];
            return true;
          }
          if (m.kind == Kind::PureCO2) {
            BrmrkMemory said{true};
            brmrk({p, t, 1}, e, said);
            out.has[CO2] = true;
            out.lnf[CO2] = e.res.lnf[2];
            out.volume = e.volume;
            out.has_volume = true;
            return true;
          }
          molecular<N, double>(m.code)(c, e);
          const bool binary = m.kind == Kind::Binary;
          out.has[H2O] = binary ? end_member_present(1 - x) : true;
          out.has[binary ? CO2 : H2] = binary ? end_member_present(x) : true;
          out.lnf[H2O] = e.res.lnf[1];
          out.lnf[binary ? CO2 : H2] = e.res.lnf[2];
          out.volume = binary ? e.volume : e.res.vmol;
          out.has_volume = true;
        }
        return true;
      case Kind::Speciation:
        if (!found.derivable) return false;
        mixture(m, c, found.sp.y_sp, e, out);
        return true;
      case Kind::None:
        break;
    }
  } catch (const ModelStop&) {
  }
  return false;
}

template <class N, class X>
void molecular_model(int code, const ConditionsT<N, X>& c, EvalT<N, X>& e) {
  molecular<N, X>(code)(c, e);
}
template void molecular_model<double, double>(int, const Conditions&, Eval&);
template void molecular_model<Jet, double>(int, const ConditionsT<Jet, double>&, JetEval&);
template void molecular_model<Jet, Jet>(int, const ConditionsT<Jet>&, EvalT<Jet>&);

template bool fixed_fluid<double>(const ModelSpec&, double, double, double, const Eval&,
                                  FixedFluid<double>&);
template bool fixed_fluid<Jet>(const ModelSpec&, double, double, double, const Eval&,
                               FixedFluid<Jet>&);

std::vector<std::string_view> derivative_quantities(const ModelSpec& m) {
  switch (m.kind) {
    case Kind::None:
      return {};
    case Kind::MaxH2O:  // fits of ln f alone: no fractions, no volume
      return {"dlnf_dp", "dlnf_dt", "vbar"};
    default:
      return {"ln_phi",       "dlnf_dp",         "dlnf_dt",         "vbar",
              "z",            "alpha_per_k",     "beta_per_bar",    "g_res_j_per_mol",
              "h_res_j_per_mol", "s_res_j_per_mol_k", "cp_res_j_per_mol_k"};
  }
}

}  // namespace fluidsuite::detail
