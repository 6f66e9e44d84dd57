// The extension module of the Python package: the library's models over
// numpy arrays, the computation without the GIL, on threads when asked.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "fluidsuite/fluidsuite.hpp"

namespace py = pybind11;
using namespace fluidsuite;

namespace {

// A notice as a Python user reads it: without the blank lines and blanks
// around it.
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \n");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \n");
  return text.substr(first, last - first + 1);
}

// The setup choices of a Python dict, each of its own Python type: a wrong
// type is a TypeError naming the keyword (the domain is Setup's to check).
[[noreturn]] void wrong_type(const std::string& key, std::string_view takes, const py::handle& value) {
  throw py::type_error(key + " takes " + std::string(takes) + ", not " +
                       std::string(py::str(value.get_type().attr("__name__"))) + " " + std::string(py::repr(value)));
}

bool is_text(const py::handle& v) { return PyUnicode_Check(v.ptr()) || PyBytes_Check(v.ptr()); }
bool is_bool(const py::handle& v) {
  return PyBool_Check(v.ptr()) || std::string(py::str(v.get_type().attr("__name__"))) == "bool_";
}

// A whole number, or a float of a whole value (as the EoS code takes them).
int whole_choice(const std::string& key, std::string_view takes, const py::handle& v) {
  if (is_bool(v) || is_text(v)) wrong_type(key, takes, v);
  if (!PyIndex_Check(v.ptr())) {
    if (!PyFloat_Check(v.ptr())) wrong_type(key, takes, v);
    const double d = PyFloat_AsDouble(v.ptr());
    if (!(std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e9))
      throw py::value_error(key + " takes " + std::string(takes) + ", not " + std::string(py::repr(v)));
    return static_cast<int>(d);
  }
  const py::int_ i = py::reinterpret_steal<py::int_>(PyNumber_Index(v.ptr()));
  int overflow = 0;
  const long long n = PyLong_AsLongLongAndOverflow(i.ptr(), &overflow);
  if (overflow != 0 || n < INT_MIN || n > INT_MAX)
    throw py::value_error(key + " takes " + std::string(takes) + ", not " + std::string(py::repr(v)));
  return static_cast<int>(n);
}

double real_choice(const std::string& key, std::string_view takes, const py::handle& v) {
  if (is_bool(v) || is_text(v)) wrong_type(key, takes, v);
  const double d = PyFloat_AsDouble(v.ptr());
  if (d == -1.0 && PyErr_Occurred()) {
    PyErr_Clear();
    wrong_type(key, takes, v);
  }
  return d;
}

Choices choices_of(const py::dict& d) {
  Choices c;
  for (const auto& [key, value] : d) {
    const std::string k = py::str(key);
    if (value.is_none()) continue;
    if (k == "buffer") {
      c.buffer = whole_choice(k, "a whole number 1 to 5", value);
    } else if (k == "fo2") {
      c.fo2 = real_choice(k, "a number, log10 f(O2)", value);
    } else if (k == "buffer_equation") {
      const std::string_view takes = "five numbers a, b, c, d, e";
      if (is_text(value) || !PySequence_Check(value.ptr())) wrong_type(k, takes, value);
      const py::sequence seq = py::reinterpret_borrow<py::sequence>(value);
      if (seq.size() != 5) throw py::value_error(k + " takes " + std::string(takes) + ", not " + std::string(py::repr(value)));
      std::array<double, 5> e{};
      for (std::size_t i = 0; i < 5; ++i) e[i] = real_choice(k, takes, seq[i]);
      c.buffer_equation = e;
    } else if (k == "offset") {
      c.offset = real_choice(k, "a number of log10 units", value);
    } else if (k == "dependent") {
      if (!is_bool(value)) wrong_type(k, "True or False (or \"h2,o2\", \"h2o,co2\")", value);
      c.dependent = PyObject_IsTrue(value.ptr()) == 1;
    } else if (k == "graphite_activity") {
      c.graphite_activity = real_choice(k, "a number above 0 and at most 1", value);
    } else if (k == "sulphur_buffer") {
      c.sulphur_buffer = whole_choice(k, "a whole number 1 to 3", value);
    } else if (k == "fe_s") {
      c.fe_s = real_choice(k, "a number, the atomic Fe/S of pyrrhotite", value);
    } else if (k == "log_fs2") {
      c.log_fs2 = real_choice(k, "a number, log10 f(S2)", value);
    } else if (k == "xs") {
      c.xs = real_choice(k, "a number, X(S)", value);
    } else if (k == "xc") {
      c.xc = real_choice(k, "a number, X(C)", value);
    } else {
      throw py::type_error("unknown setup choice " + k);
    }
  }
  return c;
}

Setup make_setup(int code, const py::dict& choices) {
  const Choices c = choices_of(choices);
  try {
    return Setup(code, c);
  } catch (const Error& e) {
    throw py::value_error(e.what());
  }
}

// Turns and interrupts. A computation runs without the GIL; the calling
// thread takes the GIL back about every kSignalCheck to let Python run its
// signal handlers, so that Ctrl-C (a KeyboardInterrupt, or whatever a handler
// raises) stops the work at the next point of every thread and reaches the
// caller once they have stopped.
constexpr auto kSignalCheck = std::chrono::milliseconds(50);

class Interrupts {
 public:
  // The calling thread, without the GIL: runs the signal handlers now. True
  // when one raised; its exception stays pending until raise_pending().
  bool check_now() {
    if (!stop_) {
      py::gil_scoped_acquire gil;
      if (PyErr_CheckSignals() != 0) stop_ = true;
    }
    return stop_;
  }
  // With the GIL held again: raise what a signal handler raised.
  void raise_pending() const {
    if (stop_) throw py::error_already_set();
  }

 private:
  bool stop_ = false;
};

// The values of many points, one row of n values per column in the order of
// kFloatColumns (the frame's float block as pandas keeps it: each column
// contiguous), and the status of each point.
constexpr const char* kFloatColumns[] = {
    "p_bar", "t_kelvin", "x",
    "y_H2O", "y_CO2", "y_CO", "y_CH4", "y_H2", "y_H2S", "y_O2", "y_SO2", "y_COS",
    "lnf_H2O", "lnf_CO2", "lnf_CO", "lnf_CH4", "lnf_H2", "lnf_H2S", "lnf_O2", "lnf_SO2", "lnf_COS",
    "phi_H2O", "phi_CO2", "phi_CO", "phi_CH4", "phi_H2", "phi_H2S", "phi_O2", "phi_SO2", "phi_COS",
    "v_cm3_per_mol", "density_g_cm3", "ln_fo2", "x_o"};
constexpr py::ssize_t kWidth = std::size(kFloatColumns);
constexpr int kY = 3, kLnF = kY + kSpeciesCount, kPhi = kLnF + kSpeciesCount, kVolume = kPhi + kSpeciesCount;

// The columns of Derivatives, when asked for, in a block of their own
// (kDerivativeWidth x n): four per species, then seven.
constexpr const char* kDerivativeColumns[] = {
    "ln_phi_H2O", "ln_phi_CO2", "ln_phi_CO", "ln_phi_CH4", "ln_phi_H2", "ln_phi_H2S", "ln_phi_O2", "ln_phi_SO2", "ln_phi_COS",
    "dlnf_dp_H2O", "dlnf_dp_CO2", "dlnf_dp_CO", "dlnf_dp_CH4", "dlnf_dp_H2", "dlnf_dp_H2S", "dlnf_dp_O2", "dlnf_dp_SO2", "dlnf_dp_COS",
    "dlnf_dt_H2O", "dlnf_dt_CO2", "dlnf_dt_CO", "dlnf_dt_CH4", "dlnf_dt_H2", "dlnf_dt_H2S", "dlnf_dt_O2", "dlnf_dt_SO2", "dlnf_dt_COS",
    "vbar_H2O", "vbar_CO2", "vbar_CO", "vbar_CH4", "vbar_H2", "vbar_H2S", "vbar_O2", "vbar_SO2", "vbar_COS",
    "z", "alpha_per_k", "beta_per_bar", "g_res_j_per_mol", "h_res_j_per_mol", "s_res_j_per_mol_k",
    "cp_res_j_per_mol_k"};
constexpr py::ssize_t kDerivativeWidth = std::size(kDerivativeColumns);
constexpr int kLnPhi = 0, kDlnfDp = kSpeciesCount, kDlnfDt = 2 * kSpeciesCount, kVbar = 3 * kSpeciesCount,
              kFluidDerivatives = 4 * kSpeciesCount;
using Values = py::array_t<double, py::array::c_style>;
using Statuses = py::array_t<std::int8_t, py::array::c_style>;
using DerivativeBlock = std::optional<Values>;

// Where the library writes the columns of `values` (kWidth x n) and `status`.
PointArrays arrays_of(double* values, std::int8_t* status, py::ssize_t n) {
  PointArrays a;
  a.status = status;
  for (int s = 0; s < kSpeciesCount; ++s) {
    a.y[s] = values + (kY + s) * n;
    a.ln_f[s] = values + (kLnF + s) * n;
    a.phi[s] = values + (kPhi + s) * n;
  }
  a.v_cm3_per_mol = values + kVolume * n;
  a.density_g_cm3 = values + (kVolume + 1) * n;
  a.ln_fo2 = values + (kVolume + 2) * n;
  a.x_o = values + (kVolume + 3) * n;
  return a;
}

// The same with the derivatives into `d` (kDerivativeWidth x n).
PointArrays arrays_of(double* values, std::int8_t* status, py::ssize_t n, double* d) {
  PointArrays a = arrays_of(values, status, n);
  if (!d) return a;
  for (int s = 0; s < kSpeciesCount; ++s) {
    a.ln_phi[s] = d + (kLnPhi + s) * n;
    a.dlnf_dp[s] = d + (kDlnfDp + s) * n;
    a.dlnf_dt[s] = d + (kDlnfDt + s) * n;
    a.vbar[s] = d + (kVbar + s) * n;
  }
  double** fluid[] = {&a.z, &a.alpha_per_k, &a.beta_per_bar, &a.g_res_j_per_mol, &a.h_res_j_per_mol,
                      &a.s_res_j_per_mol_k, &a.cp_res_j_per_mol_k};
  for (int j = 0; j < 7; ++j) *fluid[j] = d + (kFluidDerivatives + j) * n;
  return a;
}

// The derivative block's data, checked: null when none is given.
double* derivative_data(DerivativeBlock& d, py::ssize_t n) {
  if (!d) return nullptr;
  if (d->ndim() != 2 || d->shape(0) != kDerivativeWidth || d->shape(1) != n)
    throw py::value_error("derivatives must be " + std::to_string(kDerivativeWidth) + " x n");
  return d->mutable_data();
}

// d["notices"]: for each point the tuple of its notice texts, as a numpy
// array of objects (which the DataFrame takes without converting n
// sequences); the points without notices, nearly all, share the empty
// tuple. d["warnings"]: the distinct texts in the order they first came.
// Equal texts share one str.
void put_notices(py::dict& d, py::ssize_t n, const PointNotices& notices) {
  const std::vector<std::int64_t>& points = notices.points;
  const std::vector<std::size_t>& ends = notices.ends;
  const std::vector<std::uint32_t>& ids = notices.ids;
  const std::size_t distinct = notices.distinct.size();
  py::array column(py::dtype("O"), std::vector<py::ssize_t>{n});
  auto** slot = static_cast<PyObject**>(column.mutable_data());
  const auto put = [&](py::ssize_t k, py::object value) {
    PyObject* old = slot[k];
    slot[k] = value.release().ptr();
    Py_XDECREF(old);
  };
  py::list warnings;
  std::vector<py::str> str_of(distinct);
  {
    std::unordered_map<std::string, py::str> by_trimmed;
    for (std::size_t i = 0; i < distinct; ++i) {
      auto [at, added] = by_trimmed.try_emplace(trimmed(notices.distinct[i].text));
      if (added) {
        at->second = py::str(at->first);
        warnings.append(at->second);
      }
      str_of[i] = at->second;
    }
  }
  const py::tuple none;
  // A point mostly has the notices of the noticed point before it (the same
  // range notice along a grid): the two share one tuple, which is immutable.
  py::tuple last;
  std::size_t last_begin = 0, last_end = 0;
  std::size_t j = 0;
  for (py::ssize_t k = 0; k < n; ++k) {
    if (j < points.size() && points[j] == k) {
      const std::size_t begin = j == 0 ? 0 : ends[j - 1];
      const bool same = last && ends[j] - begin == last_end - last_begin &&
                        std::equal(ids.begin() + static_cast<std::ptrdiff_t>(begin),
                                   ids.begin() + static_cast<std::ptrdiff_t>(ends[j]),
                                   ids.begin() + static_cast<std::ptrdiff_t>(last_begin));
      if (!same) {
        py::tuple texts(ends[j] - begin);
        for (std::size_t i = begin; i < ends[j]; ++i) texts[i - begin] = str_of[ids[i]];
        last = std::move(texts);
        last_begin = begin;
        last_end = ends[j];
      }
      put(k, last);
      ++j;
    } else {
      put(k, none);
    }
  }
  d["notices"] = column;
  d["warnings"] = warnings;
}

// A Fluid shared by the Python threads that use it: their calls take turns
// on the fluid (its memory is a grid's), while the points of one call go on
// threads of their own where the model allows.
class PyFluid {
 public:
  PyFluid(int code, const py::dict& choices) : setup_(make_setup(code, choices)), fluid_(setup_) {}

  int code() const { return setup_.code(); }

  // The points whose coordinates are rows 0, 1 and 2 of `values` (kWidth x
  // n, C order), their results into the other rows and `status`, on
  // `threads` threads without the GIL; their derivatives into `derivatives`
  // (kDerivativeWidth x n) when given.
  py::dict evaluate_into(Values values, Statuses status, int threads, DerivativeBlock derivatives) {
    const auto points = [&](double* v, std::size_t n, const PointArrays& out, PointNotices& notices,
                            const PointsControl& c) {
      evaluate_points(fluid_, {v, n}, {v + n, n}, {v + 2 * n, n}, out, &notices, threads, c);
    };
    return compute(values, status, nullptr, threads, derivatives, points);
  }

  // The isochores at the points whose temperatures and compositions are rows
  // 1 and 2 of `values`, q (n values) their molar volumes or, with density,
  // their densities: the pressures found into row 0, the results at them
  // into the other rows and `status`, on `threads` threads without the GIL;
  // the derivatives at the pressures found into `derivatives` when given.
  py::dict isochore_into(Values values, Statuses status, Values q, bool density, int threads,
                         DerivativeBlock derivatives) {
    const auto points = [&](double* v, std::size_t n, const PointArrays& out, PointNotices& notices,
                            const PointsControl& c) {
      isochore_points(fluid_, {q.data(), n}, {v + n, n}, {v + 2 * n, n}, density, v, out, &notices, threads, c);
    };
    return compute(values, status, &q, threads, derivatives, points);
  }

 private:
  // This fluid's turn, without the GIL: another thread's call on it may be
  // running. Not owned when a signal handler raised while waiting.
  std::unique_lock<std::timed_mutex> take_turn(Interrupts& in) {
    std::unique_lock turn(busy_, std::defer_lock);
    while (!turn.try_lock_for(kSignalCheck) && !in.check_now()) {
    }
    return turn;
  }
  // The library's calls listen for signals about every kSignalCheck.
  static PointsControl control(Interrupts& in) {
    PointsControl c;
    c.keep_going = [&in] { return !in.check_now(); };
    c.every = kSignalCheck;
    return c;
  }
  // What both calls do around their points: the arrays checked (q, when
  // given, n values beside values and status), then points(values, n, out,
  // notices, control) on this fluid's turn without the GIL, and the notices
  // into the dict returned.
  template <class Points>
  py::dict compute(Values& values, Statuses& status, const Values* q, int threads, DerivativeBlock& derivatives,
                   const Points& points) {
    if (values.ndim() != 2 || values.shape(0) != kWidth)
      throw py::value_error("values must be " + std::to_string(kWidth) + " x n");
    const py::ssize_t n = values.shape(1);
    if (status.ndim() != 1 || status.shape(0) != n) throw py::value_error("status must hold n values");
    if (q && (q->ndim() != 1 || q->shape(0) != n)) throw py::value_error("q must hold n values");
    if (threads < 1) throw py::value_error("threads takes a whole number 1 or more, not " + std::to_string(threads));
    double* v = values.mutable_data();
    const PointArrays out = arrays_of(v, status.mutable_data(), n, derivative_data(derivatives, n));
    PointNotices notices;
    Interrupts in;
    {
      py::gil_scoped_release release;
      std::unique_lock turn = take_turn(in);
      // A thread that cannot be started (a limit on threads or memory): those
      // started stop after their block, and the call says why.
      try {
        if (turn.owns_lock()) points(v, static_cast<std::size_t>(n), out, notices, control(in));
      } catch (const std::system_error& e) {
        throw std::runtime_error("threads=" + std::to_string(threads) + ": a thread cannot be started (" +
                                 e.code().message() + "); use fewer threads");
      }
    }
    in.raise_pending();
    py::dict d;
    put_notices(d, n, notices);
    return d;
  }
  Setup setup_;
  std::timed_mutex busy_;  // held by the call that uses fluid_
  Fluid fluid_;
};

// fluidcalc's grid: the results, the coordinates and the classic rows.
// An axis without nodes, in the command line's words.
void check_axis(const char* name, const char* values, AxisCount::Fault f) {
  using Fault = AxisCount::Fault;
  const std::string axis = name;
  if (f == Fault::no_nodes) throw py::value_error(axis + " has no nodes: the step must be positive and MAX not below MIN");
  if (f == Fault::not_positive) throw py::value_error(axis + " has no nodes: " + values + " must be above 0");
  if (f == Fault::too_many) throw py::value_error(axis + " has too many nodes: at most 2147483647");
}

py::dict grid(int code, const py::dict& choices, double pmin, double pmax, double dp, double tmin,
              double tmax, double dt, double x, int jobs, bool derivatives) {
  const Setup setup = make_setup(code, choices);
  const Grid g = make_grid(pmin, pmax, dp, tmin, tmax, dt);
  check_axis("p", "pressures", g.p_fault);
  check_axis("t", "temperatures", g.t_fault);
  if (g.too_many_nodes)
    throw py::value_error("grid has too many nodes: at most " + std::to_string(kMaxGridNodes) + " in all");
  if (!(x >= 0 && x <= 1))
    throw py::value_error("x takes a number from 0 to 1, the code's composition variable, not " +
                          std::string(py::repr(py::float_(x))));
  if (jobs < 1) throw py::value_error("jobs takes a whole number 1 or more, not " + std::to_string(jobs));
  const py::ssize_t n = static_cast<py::ssize_t>(g.nodes());
  const int columns = model(setup.code()).row_columns;
  py::array_t<double> values({kWidth, n});
  py::array_t<std::int8_t> status(n);
  py::array_t<double> block({derivatives ? kDerivativeWidth : 0, n});
  py::array_t<double> row_ln_fo2(n), row_x_o(n), row_y({n, py::ssize_t{columns}});
  double *v = values.mutable_data(), *rl = row_ln_fo2.mutable_data(), *rx = row_x_o.mutable_data(),
         *ry = row_y.mutable_data();
  const PointArrays out = arrays_of(v, status.mutable_data(), n, derivatives ? block.mutable_data() : nullptr);
  NoticeGatherer notes;
  Interrupts in;
  {
    py::gil_scoped_release release;
    // The grid's tick comes on this thread about ten times a second.
    run_grid(setup, {.derivatives = derivatives}, g, x, jobs, [&](const Node& node, const Result& r) {
      const py::ssize_t k = node.index;
      v[k] = node.p;
      v[n + k] = node.t;
      v[2 * n + k] = x;
      write_point(out, k, r);
      rl[k] = r.row.ln_fo2;
      rx[k] = r.row.x_o;
      std::copy(r.row.y.begin(), r.row.y.begin() + columns, ry + k * columns);
      notes.add(k, r.notices);
      return true;
    }, [&](std::int64_t) { return !in.check_now(); });
  }
  in.raise_pending();
  py::dict d;
  d["values"] = values;
  if (derivatives) d["derivatives"] = block;
  d["status"] = status;
  put_notices(d, n, notes.notices());
  d["row_ln_fo2"] = row_ln_fo2;
  d["row_x_o"] = row_x_o;
  d["row_y"] = row_y;
  py::dict header;
  header["n"] = columns;
  header["dt"] = g.dt;
  header["dp"] = g.dp;
  header["tmin"] = g.tmin;
  header["pmin"] = g.pmin;
  header["nt"] = g.nt;
  header["np"] = g.np;
  d["grid"] = header;
  return d;
}

py::list models_table() {
  py::list out;
  for (const ModelInfo& m : models()) {
    py::dict d;
    d["code"] = m.code;
    d["name"] = std::string(m.name);
    d["citation"] = std::string(m.citation);
    d["composition"] = std::string(m.composition);
    py::list columns;
    for (const Species s : m.columns) columns.append(std::string(species_name(s)));
    d["columns"] = columns;
    py::list choices;
    for (const std::string_view c : m.choices) choices.append(std::string(c));
    d["choices"] = choices;
    d["has_model"] = m.has_model;
    d["isochore"] = m.isochore;
    d["row_columns"] = m.row_columns;  // species columns of its rows, those of no species included
    d["standard_state"] = std::string(m.standard_state);
    py::dict bar;
    for (int i = 0; i < kSpeciesCount; ++i) bar[py::str(std::string(species_name(static_cast<Species>(i))))] = m.standard_state_bar[i];
    d["standard_state_bar"] = bar;
    py::dict ranges;  // species: (p_min_bar, p_max_bar, t_min_kelvin, t_max_kelvin)
    for (const RecommendedRange& r : m.recommended)
      ranges[py::str(std::string(species_name(r.species)))] =
          py::make_tuple(r.p_min_bar, r.p_max_bar, r.t_min_kelvin, r.t_max_kelvin);
    d["recommended"] = ranges;
    if (m.fit_range) {
      d["fit_range"] = py::make_tuple(m.fit_range->p_min_bar, m.fit_range->p_max_bar, m.fit_range->t_min_kelvin,
                                      m.fit_range->t_max_kelvin);
    } else {
      d["fit_range"] = py::none();
    }
    py::list derivatives;
    for (const std::string_view q : m.derivatives) derivatives.append(std::string(q));
    d["derivatives"] = derivatives;
    out.append(d);
  }
  return out;
}

}  // namespace

PYBIND11_MODULE(_fluidsuite, m) {
  m.doc() = "The fluidsuite models (C++ library) over numpy arrays";
  py::list statuses;
  for (int s = 0; s < kStatusCount; ++s) statuses.append(std::string(status_name(static_cast<Status>(s))));
  m.attr("statuses") = statuses;
  py::list species;
  for (int i = 0; i < kSpeciesCount; ++i) species.append(std::string(species_name(static_cast<Species>(i))));
  m.attr("species") = species;
  py::list float_columns;
  for (const char* c : kFloatColumns) float_columns.append(c);
  m.attr("float_columns") = float_columns;
  py::list derivative_columns;
  for (const char* c : kDerivativeColumns) derivative_columns.append(c);
  m.attr("derivative_columns") = derivative_columns;
  m.attr("gas_constant") = kGasConstant;
  m.attr("row_zero_celsius") = kRowZeroCelsius;
  m.attr("version") = FLUIDSUITE_VERSION_STRING;
  m.def("models", &models_table);
  m.def("grid", &grid, py::arg("code"), py::arg("choices"), py::arg("pmin"), py::arg("pmax"), py::arg("dp"),
        py::arg("tmin"), py::arg("tmax"), py::arg("dt"), py::arg("x"), py::arg("jobs"),
        py::arg("derivatives") = false);
  py::class_<PyFluid>(m, "Fluid")
      .def(py::init<int, const py::dict&>(), py::arg("code"), py::arg("choices"))
      .def_property_readonly("code", &PyFluid::code)
      .def("evaluate_into", &PyFluid::evaluate_into, py::arg("values").noconvert(), py::arg("status").noconvert(),
           py::arg("threads") = 1, py::arg("derivatives").noconvert() = py::none())
      .def("isochore_into", &PyFluid::isochore_into, py::arg("values").noconvert(), py::arg("status").noconvert(),
           py::arg("q").noconvert(), py::arg("density"), py::arg("threads") = 1,
           py::arg("derivatives").noconvert() = py::none());
}
