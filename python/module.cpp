// The extension module of the Python package: the library's models over
// numpy arrays, the computation without the GIL, on threads when asked.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <iterator>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "fluidsuite/fluidsuite.hpp"

namespace py = pybind11;
using namespace fluidsuite;

namespace {

using Array = py::array_t<double, py::array::c_style | py::array::forcecast>;

// A notice as a Python user reads it: without the blank lines and blanks
// around it.
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \n");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \n");
  return text.substr(first, last - first + 1);
}

Choices choices_of(const py::dict& d) {
  Choices c;
  for (const auto& [key, value] : d) {
    const std::string k = py::str(key);
    if (value.is_none()) continue;
    if (k == "buffer") c.buffer = value.cast<int>();
    else if (k == "fo2") c.fo2 = value.cast<double>();
    else if (k == "buffer_equation") {
      const std::vector<double> v = value.cast<std::vector<double>>();
      if (v.size() != 5) throw py::value_error("buffer_equation takes five numbers a, b, c, d, e");
      std::array<double, 5> e{};
      std::copy(v.begin(), v.end(), e.begin());
      c.buffer_equation = e;
    } else if (k == "offset") c.offset = value.cast<double>();
    else if (k == "dependent") c.dependent = value.cast<bool>();
    else if (k == "graphite_activity") c.graphite_activity = value.cast<double>();
    else if (k == "sulphur_buffer") c.sulphur_buffer = value.cast<int>();
    else if (k == "fe_s") c.fe_s = value.cast<double>();
    else if (k == "log_fs2") c.log_fs2 = value.cast<double>();
    else if (k == "xs") c.xs = value.cast<double>();
    else if (k == "xc") c.xc = value.cast<double>();
    else throw py::type_error("unknown setup choice " + k);
  }
  return c;
}

// The values of many results, filled in place: one float row per point in
// the order of kFloatColumns, the status and the message number.
constexpr const char* kFloatColumns[] = {
    "p_bar", "t_kelvin", "x",
    "y_H2O", "y_CO2", "y_CO", "y_CH4", "y_H2", "y_H2S", "y_O2", "y_SO2", "y_COS",
    "lnf_H2O", "lnf_CO2", "lnf_CO", "lnf_CH4", "lnf_H2", "lnf_H2S", "lnf_O2", "lnf_SO2", "lnf_COS",
    "phi_H2O", "phi_CO2", "phi_CO", "phi_CH4", "phi_H2", "phi_H2S", "phi_O2", "phi_SO2", "phi_COS",
    "v_cm3_per_mol", "ln_fo2", "x_o"};
constexpr py::ssize_t kWidth = std::size(kFloatColumns);

struct Columns {
  explicit Columns(py::ssize_t n) : values({n, kWidth}), status(n), message_code(n) {}
  py::array_t<double> values;
  py::array_t<std::int8_t> status;
  py::array_t<std::int32_t> message_code;
  // Raw pointers for the threads, taken with the GIL held.
  struct Raw {
    double* values;
    std::int8_t* status;
    std::int32_t* message_code;
    void put(py::ssize_t k, double p, double t, double x, const Result& r) const {
      double* v = values + k * kWidth;
      v[0] = p;
      v[1] = t;
      v[2] = x;
      std::copy(r.y.begin(), r.y.end(), v + 3);
      std::copy(r.ln_f.begin(), r.ln_f.end(), v + 3 + kSpeciesCount);
      std::copy(r.phi.begin(), r.phi.end(), v + 3 + 2 * kSpeciesCount);
      v[3 + 3 * kSpeciesCount] = r.v_cm3_per_mol;
      v[4 + 3 * kSpeciesCount] = r.ln_fo2;
      v[5 + 3 * kSpeciesCount] = r.x_o;
      status[k] = static_cast<std::int8_t>(r.status);
      message_code[k] = r.message_code;
    }
  };
  Raw raw() { return {values.mutable_data(), status.mutable_data(), message_code.mutable_data()}; }
  py::dict dict() const {
    py::dict d;
    d["values"] = values;
    d["status"] = status;
    d["message_code"] = message_code;
    return d;
  }
};

// The notices of a run of points, gathered without the GIL: each distinct
// text once, and for each point that raised any (in point order) the numbers
// of its texts. A sweep may raise the same notice at most of its points.
struct Notes {
  std::vector<std::string> texts;
  std::unordered_map<std::string, std::uint32_t> number;
  std::vector<py::ssize_t> points;
  std::vector<std::size_t> ends;  // of each point's numbers in ids
  std::vector<std::uint32_t> ids;

  void add(py::ssize_t k, const std::vector<Notice>& notices) {
    // Mostly the notices of the point before, in the same order.
    const std::size_t begin = ends.empty() ? 0 : ends.back();
    const std::size_t previous = ends.size() < 2 ? 0 : ends[ends.size() - 2];
    for (std::size_t j = 0; j < notices.size(); ++j) {
      const std::string& text = notices[j].text;
      const std::size_t before = previous + j;
      if (before < begin && texts[ids[before]] == text) {
        ids.push_back(ids[before]);
        continue;
      }
      const auto [at, added] = number.try_emplace(text, static_cast<std::uint32_t>(texts.size()));
      if (added) texts.push_back(text);
      ids.push_back(at->second);
    }
    points.push_back(k);
    ends.push_back(ids.size());
  }
};

// d["notices"]: one list of notice texts for each point, as a numpy array of
// objects, which the DataFrame takes without converting a million lists;
// d["warnings"]: the distinct texts in the order they first came. Equal texts
// share one str. Lists of str alone cannot be part of a reference cycle, so
// they are kept out of the cyclic garbage collector, which would otherwise
// walk all of them in every collection.
void put_notices(py::dict& d, py::ssize_t n, const std::vector<Notes>& parts) {
  py::array lists(py::dtype("O"), std::vector<py::ssize_t>{n});
  py::list distinct;
  auto** slot = static_cast<PyObject**>(lists.mutable_data());
  const auto put = [&](py::ssize_t k, py::list list) {
    PyObject_GC_UnTrack(list.ptr());
    PyObject* old = slot[k];
    slot[k] = list.release().ptr();
    Py_XDECREF(old);
  };
  std::unordered_map<std::string_view, py::str> strs;  // by the library's text
  std::unordered_set<std::string> seen;                 // the trimmed texts in `distinct`
  for (const Notes& part : parts) {
    std::vector<py::str> str_of(part.texts.size());
    for (std::size_t i = 0; i < part.texts.size(); ++i) {
      auto [at, added] = strs.try_emplace(part.texts[i]);
      if (added) {
        std::string text = trimmed(part.texts[i]);
        at->second = py::str(text);
        if (seen.insert(std::move(text)).second) distinct.append(at->second);
      }
      str_of[i] = at->second;
    }
    std::size_t begin = 0;
    for (std::size_t j = 0; j < part.points.size(); ++j) {
      py::list list(part.ends[j] - begin);
      for (std::size_t i = begin; i < part.ends[j]; ++i) list[i - begin] = str_of[part.ids[i]];
      put(part.points[j], std::move(list));
      begin = part.ends[j];
    }
  }
  for (py::ssize_t k = 0; k < n; ++k)
    if (!slot[k] || slot[k] == Py_None) put(k, py::list());
  d["notices"] = lists;
  d["warnings"] = distinct;
}

class PyFluid {
 public:
  PyFluid(int code, const py::dict& choices) : setup_(make_setup(code, choices)), fluid_(setup_) {}

  int code() const { return setup_.code(); }

  py::dict evaluate(const Array& p, const Array& t, const Array& x, int threads) {
    const py::ssize_t n = p.size();
    if (t.size() != n || x.size() != n) throw py::value_error("p, t and x must have the same size");
    Columns cols(n);
    const Columns::Raw raw = cols.raw();
    const double *pp = p.data(), *tp = t.data(), *xp = x.data();
    // A model that carries every point into the next (codes 10, 11) runs in
    // order on the call's fluid. One that remembers the point before (code 4:
    // whether it has reported its composition reset) runs on threads where a
    // grid would: one composition at points the model computes, each block's
    // fluid first going through the point before it, the first block on the
    // call's fluid, which then remembers what the whole call would leave.
    const NodeHistory history = model(setup_.code()).history;
    bool grid_like = history == NodeHistory::none;
    if (history == NodeHistory::previous_node) {
      grid_like = true;
      for (py::ssize_t k = 0; k < n && grid_like; ++k)
        grid_like = pp[k] > 0 && tp[k] > 0 && std::bit_cast<std::uint64_t>(xp[k]) == std::bit_cast<std::uint64_t>(xp[0]);
    }
    const int workers =
        grid_like ? std::max(1, std::min<int>(threads, static_cast<int>(std::max<py::ssize_t>(n / 64, 1)))) : 1;
    // Threads take blocks of points as they come free, so that one slowed by
    // other work on its core holds the rest back by one block at most; the
    // notices are kept per block, in point order.
    constexpr py::ssize_t kBlock = 64;
    const py::ssize_t blocks = (n + kBlock - 1) / kBlock;
    std::vector<Notes> notes(workers == 1 ? 1 : blocks);
    {
      py::gil_scoped_release release;
      const auto run = [&](Fluid& fluid, py::ssize_t from, py::ssize_t to, Notes& out) {
        Result r;
        for (py::ssize_t k = from; k < to; ++k) {
          fluid.evaluate(pp[k], tp[k], xp[k], r);
          raw.put(k, pp[k], tp[k], xp[k], r);
          if (!r.notices.empty()) out.add(k, r.notices);
        }
      };
      if (workers == 1) {
        run(fluid_, 0, n, notes[0]);
      } else {
        std::atomic<py::ssize_t> next{0};
        std::vector<std::thread> pool;
        for (int w = 0; w < workers; ++w) {
          pool.emplace_back([&] {
            std::optional<Fluid> own;
            if (history == NodeHistory::none) own.emplace(setup_);
            for (py::ssize_t b; (b = next.fetch_add(1)) < blocks;) {
              const py::ssize_t from = b * kBlock, to = std::min(n, from + kBlock);
              if (own) {
                run(*own, from, to, notes[b]);
              } else if (b == 0) {
                run(fluid_, from, to, notes[b]);
              } else {
                Fluid fluid(setup_);
                fluid.evaluate(pp[from - 1], tp[from - 1], xp[from - 1]);
                run(fluid, from, to, notes[b]);
              }
            }
          });
        }
        for (std::thread& th : pool) th.join();
      }
    }
    py::dict d = cols.dict();
    put_notices(d, n, notes);
    return d;
  }

 private:
  static Setup make_setup(int code, const py::dict& choices) {
    try {
      return Setup(code, choices_of(choices));
    } catch (const Error& e) {
      throw py::value_error(e.what());
    }
  }
  Setup setup_;
  Fluid fluid_;
};

// fluidcalc's grid: the results, the coordinates and the classic rows.
py::dict grid(int code, const py::dict& choices, double pmin, double pmax, double dp, double tmin,
              double tmax, double dt, double x, int jobs) {
  Setup setup = [&] {
    try {
      return Setup(code, choices_of(choices));
    } catch (const Error& e) {
      throw py::value_error(e.what());
    }
  }();
  const Grid g = make_grid(pmin, pmax, dp, tmin, tmax, dt);
  const py::ssize_t n = static_cast<py::ssize_t>(g.nodes());
  const int columns = model(setup.code()).row_columns;
  Columns cols(n);
  py::array_t<double> row_ln_fo2(n), row_x_o(n), row_y({n, py::ssize_t{columns}});
  const Columns::Raw raw = cols.raw();
  double *rl = row_ln_fo2.mutable_data(), *rx = row_x_o.mutable_data(), *ry = row_y.mutable_data();
  std::vector<Notes> notes(1);
  {
    py::gil_scoped_release release;
    run_grid(setup, g, x, jobs, [&](const Node& node, const Result& r) {
      const py::ssize_t k = node.index;
      raw.put(k, node.p, node.t, x, r);
      rl[k] = r.row.ln_fo2;
      rx[k] = r.row.x_o;
      std::copy(r.row.y.begin(), r.row.y.begin() + columns, ry + k * columns);
      if (!r.notices.empty()) notes[0].add(k, r.notices);
      return true;
    });
  }
  py::dict d = cols.dict();
  put_notices(d, n, notes);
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
    out.append(d);
  }
  return out;
}

}  // namespace

PYBIND11_MODULE(_fluidsuite, m) {
  m.doc() = "The fluidsuite models (C++ library) over numpy arrays";
  py::list statuses;
  for (const Status s : {Status::ok, Status::not_converged, Status::no_composition, Status::outside_model, Status::stopped})
    statuses.append(std::string(status_name(s)));
  m.attr("statuses") = statuses;
  py::list species;
  for (int i = 0; i < kSpeciesCount; ++i) species.append(std::string(species_name(static_cast<Species>(i))));
  m.attr("species") = species;
  py::list float_columns;
  for (const char* c : kFloatColumns) float_columns.append(c);
  m.attr("float_columns") = float_columns;
  m.attr("row_zero_celsius") = kRowZeroCelsius;
  m.def("models", &models_table);
  m.def("grid", &grid, py::arg("code"), py::arg("choices"), py::arg("pmin"), py::arg("pmax"), py::arg("dp"),
        py::arg("tmin"), py::arg("tmax"), py::arg("dt"), py::arg("x"), py::arg("jobs"));
  py::class_<PyFluid>(m, "Fluid")
      .def(py::init<int, const py::dict&>(), py::arg("code"), py::arg("choices"))
      .def_property_readonly("code", &PyFluid::code)
      .def("evaluate", &PyFluid::evaluate, py::arg("p"), py::arg("t"), py::arg("x"), py::arg("threads") = 1);
}
