// Many scattered points at once, into arrays the caller owns: one array per
// quantity (a structure of arrays), written in place, with the notices of
// the few points that raise any kept apart. A point without notices costs no
// heap allocation. The Python package and the C interface are built on it.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "fluidsuite/export.h"
#include "fluidsuite/fluid.hpp"
#include "fluidsuite/result.hpp"
#include "fluidsuite/species.hpp"

namespace fluidsuite {

// Where evaluate_points writes: each pointer is an array of n values, point k
// at [k]; a null pointer leaves that quantity out. The values are those of
// Result, field by field.
struct PointArrays {
  std::int8_t* status = nullptr;         // static_cast<std::int8_t>(Status): 0 ok, 1 not converged,
                                         // 2 no composition, 3 outside the model, 4 stopped,
                                         // 5 no root, 6 pure CO2 assumed
  std::int32_t* message_code = nullptr;  // Result::message_code
  std::int32_t* notice_count = nullptr;  // how many notices the point raised
  std::array<double*, kSpeciesCount> y{}, ln_f{}, phi{};  // per species: index with Species
  double* v_cm3_per_mol = nullptr;
  double* ln_fo2 = nullptr;
  double* ln_fs2 = nullptr;
  double* x_o = nullptr;
  double* density_g_cm3 = nullptr;
  // Result::derivatives, field by field: asking for any of them evaluates
  // every point with Request{.derivatives = true} (NaN where a point has
  // none); none asked for, the points cost what evaluate costs.
  std::array<double*, kSpeciesCount> ln_phi{}, dlnf_dp{}, dlnf_dt{}, vbar{};
  double* z = nullptr;
  double* alpha_per_k = nullptr;
  double* beta_per_bar = nullptr;
  double* g_res_j_per_mol = nullptr;
  double* h_res_j_per_mol = nullptr;
  double* s_res_j_per_mol_k = nullptr;
  double* cp_res_j_per_mol_k = nullptr;

  // Whether any derivative is asked for.
  bool derivatives() const {
    for (const auto* a : {&ln_phi, &dlnf_dp, &dlnf_dt, &vbar})
      for (const double* q : *a)
        if (q) return true;
    for (const double* q : {z, alpha_per_k, beta_per_bar, g_res_j_per_mol, h_res_j_per_mol, s_res_j_per_mol_k,
                            cp_res_j_per_mol_k})
      if (q) return true;
    return false;
  }
};

// Point k's result into the arrays, at [k] of each quantity `out` asks for:
// what evaluate_points writes for a point.
FLUIDSUITE_API void write_point(const PointArrays& out, std::int64_t k, const Result& r);

// The notices of a run of points: each different notice once, and for each
// point that raised any, in point order, the numbers of its notices in
// `distinct`. A sweep mostly raises the same few notices at many points.
struct PointNotices {
  std::vector<Notice> distinct;      // in the order first raised
  std::vector<std::int64_t> points;  // the points that raised any, ascending
  std::vector<std::size_t> ends;     // point points[j] has ids[ends[j-1] .. ends[j]) (from 0 for j = 0)
  std::vector<std::uint32_t> ids;    // into distinct

  // The notices of point k, as numbers into `distinct` (empty for most points).
  std::span<const std::uint32_t> of(std::int64_t k) const {
    const auto at = std::lower_bound(points.begin(), points.end(), k);
    if (at == points.end() || *at != k) return {};
    const std::size_t j = static_cast<std::size_t>(at - points.begin());
    const std::size_t begin = j == 0 ? 0 : ends[j - 1];
    return {ids.data() + begin, ends[j] - begin};
  }
  void clear() {
    distinct.clear();
    points.clear();
    ends.clear();
    ids.clear();
  }
};

// Gathers the notices of points into a PointNotices, as evaluate_points
// does: add() the points in ascending order; a point without notices adds
// nothing, and each different notice is kept once.
class FLUIDSUITE_API NoticeGatherer {
 public:
  void add(std::int64_t k, const std::vector<Notice>& notices);
  const PointNotices& notices() const { return n_; }
  // The notices gathered, moved out; the gatherer starts again empty.
  PointNotices take();

 private:
  PointNotices n_;
  std::unordered_multimap<std::size_t, std::uint32_t> by_hash_;  // the hash of a distinct notice's text
};

// `fluid` at the n points (p_bar[k], t_kelvin[k], x[k]), k = 0..n-1, in
// order; an input of one value serves every point. The values written equal,
// bit for bit, those of fluid.evaluate at each point in turn, and the fluid
// is left as those calls leave it.
//
// threads > 1 spreads the points over that many threads (never more than
// one per 64 points), each with a fluid of its own made from fluid.setup(),
// with the same results: a model that keeps nothing from one point to the
// next gives every point the same result in any fluid. Codes 10 and 11 carry
// every point into the next and run on the calling thread, through `fluid`
// itself; code 4, which remembers the point before, runs on threads where a
// grid would (one composition, at points the model computes), in order
// otherwise.
//
// The inputs broadcast as numpy's do: each holds n values or one, and n is 0
// when one of them is empty. Returns n; std::invalid_argument (nothing
// written) when the sizes do not fit that rule. `notices` (may be null) is
// cleared, then filled. Otherwise throws only std::bad_alloc, or
// std::system_error when a thread cannot be started.
FLUIDSUITE_API std::int64_t evaluate_points(Fluid& fluid, std::span<const double> p_bar,
                                            std::span<const double> t_kelvin, std::span<const double> x,
                                            const PointArrays& out, PointNotices* notices = nullptr,
                                            int threads = 1);

// How a caller ends a long evaluate_points early (Ctrl-C in Python):
// `keep_going` is called on the calling thread about every `every` while the
// points are computed (between points on one thread, while the workers
// compute on several); once it returns false every thread stops at its next
// point.
struct PointsControl {
  std::function<bool()> keep_going;
  std::chrono::milliseconds every{50};
};

// The same with a control: returns n, or -1 when keep_going ended the call
// (the arrays then hold the values of some points and not of others, and
// `notices` those of the points computed). An exception keep_going throws
// ends the call too, and is thrown once every thread has stopped.
FLUIDSUITE_API std::int64_t evaluate_points(Fluid& fluid, std::span<const double> p_bar,
                                            std::span<const double> t_kelvin, std::span<const double> x,
                                            const PointArrays& out, PointNotices* notices, int threads,
                                            const PointsControl& control);

// The whole Result of each point, for a few points: the same values, notices
// included, in a vector (with Derivatives where `request` asks for them).
FLUIDSUITE_API std::vector<Result> evaluate_points(Fluid& fluid, std::span<const double> p_bar,
                                                   std::span<const double> t_kelvin,
                                                   std::span<const double> x, int threads = 1,
                                                   Request request = {});

// The isochore at each of the n points (q[k], t_kelvin[k], x[k]): q a molar
// volume in cm3/mol or, with density, a density in g/cm3; the pressure found
// into p_bar[k] (NaN where there is none; p_bar may be null), the result at
// it into `out`, bit for bit what isochore() or isochore_density() gives at
// each point (fluidsuite/isochore.hpp); derivatives asked for in `out` are
// those of fluid.evaluate at the pressure found. An isochore depends on nothing the
// fluid did before, so every code runs on `threads` threads, each with a
// fluid of its own. Broadcasting, the return, `notices` and the exceptions as
// for evaluate_points.
FLUIDSUITE_API std::int64_t isochore_points(Fluid& fluid, std::span<const double> q, std::span<const double> t_kelvin,
                                            std::span<const double> x, bool density, double* p_bar,
                                            const PointArrays& out, PointNotices* notices = nullptr,
                                            int threads = 1);
// The same with a control, as evaluate_points takes it: -1 when keep_going
// ended the call.
FLUIDSUITE_API std::int64_t isochore_points(Fluid& fluid, std::span<const double> q, std::span<const double> t_kelvin,
                                            std::span<const double> x, bool density, double* p_bar,
                                            const PointArrays& out, PointNotices* notices, int threads,
                                            const PointsControl& control);

}  // namespace fluidsuite
