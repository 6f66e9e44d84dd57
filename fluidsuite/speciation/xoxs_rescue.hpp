// Second solve of the X(O)-X(S)/X(C) C-O-H-S fluid: the species sum and the
// two atomic ratios as one system in the logarithms of x(H2O), x(CO) and
// x(H2), by damped Newton from a fixed set of starts. Used where the nested
// scheme of xoxsrk ends on a false composition.
#pragma once

#include <array>

#include "fluidsuite/speciation/xoxs.hpp"

namespace fluidsuite::detail::xoxs {

// The three equations at fixed coefficients, u = (ln y1, ln y3, ln y5):
// ln(sum y), ln X(O) computed - ln X(O) asked, and the same for X(S)
// (given_xs) or X(C).
using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

class LogSystem {
 public:
  LogSystem(const Coef& c, bool given_xs, double xo, double xaux);
  // The eight fractions at u.
  SpeciesArray fractions(const Vec3& u) const;
  // F at u, and the fractions y at u; returns the squared norm of F.
  double residual(const Vec3& u, Vec3& f, SpeciesArray& y) const;
  // The exact Jacobian of F at the fractions y of a point.
  void jacobian(const SpeciesArray& y, Mat3& jac) const;
  // F and its exact Jacobian at u; returns the squared norm of F.
  double eval(const Vec3& u, Vec3& f, Mat3& jac) const;

 private:
  Coef c_;
  bool given_xs_;
  double ln_xo_, ln_xaux_;
};

// Damped Newton from one start; false when it fails or ends outside 0..1.
bool solve_from(const LogSystem& sys, Vec3 u, Vec3& root);
// Every start of the fixed list; of the compositions found the one with the
// largest y(H2O). False when none is found.
bool solve_all(const LogSystem& sys, Vec3& root);

// Pure-species coefficients again, then the fugacity-coefficient loop with
// this solve. On success y_sp, phi_sp, lnf, vmol and lnfo2 hold the result;
// on failure the call's values are left in an unspecified partial condition.
bool rescue(Problem& pr, Eval& e);

}  // namespace fluidsuite::detail::xoxs
