// The C interface over the C++ library. Every entry point catches whatever
// the C++ side throws and turns it into a status and a text: no exception
// leaves this file.
#include "fluidsuite/fluidsuite.h"

#include <array>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fluidsuite/batch.hpp"
#include "fluidsuite/error.hpp"
#include "fluidsuite/fluid.hpp"
#include "fluidsuite/isochore.hpp"
#include "fluidsuite/models.hpp"
#include "fluidsuite/setup.hpp"
#include "fluidsuite/version.hpp"

// Puts plain C handles, integer statuses and flat arrays in front of the C++ fluid library. A
// caller fills a setup, builds a fluid from it and evaluates points or isochores; the setters
// store choices, and building the fluid is what refuses a combination that cannot run. Calls that
// return a status run their body through guarded(), and failure texts go to one string per thread,
// read with fluidsuite_last_error(). Each fluid also keeps the notices of its last evaluation for
// the notice functions, so they have to be asked before that fluid is used again.
struct fluidsuite_setup {
  // Kept as given, even outside the table; the range is checked when a fluid is made from it.
  int code = 0;
  fluidsuite::Choices choices;
};

// The handle carries its own scratch results and notices, which evaluations overwrite. So one
// fluid serves one call at a time, and threads that evaluate side by side need a fluid each.
struct fluidsuite_fluid {
  explicit fluidsuite_fluid(const fluidsuite::Setup& s) : fluid(s) {}
  fluidsuite::Fluid fluid;
  fluidsuite::Result result;           // of the last single evaluation, its storage reused
  fluidsuite::IsochorePoint isochore;  // of the last single isochore, likewise
  fluidsuite::PointNotices notices;    // of the last evaluation
};

// The C numbers are the library's.
static_assert(FLUIDSUITE_SPECIES == fluidsuite::kSpeciesCount);
// Compares the two numberings pair by pair at compile time, since results are copied between the C
// and C++ arrays by index alone. A species added to the library but not to these lists also stops
// the build, because reading past either list is not a constant expression.
constexpr bool same_species() {
  constexpr int c[] = {FLUIDSUITE_H2O, FLUIDSUITE_CO2, FLUIDSUITE_CO,  FLUIDSUITE_CH4, FLUIDSUITE_H2,
                       FLUIDSUITE_H2S, FLUIDSUITE_O2,  FLUIDSUITE_SO2, FLUIDSUITE_COS};
  constexpr fluidsuite::Species cpp[] = {fluidsuite::H2O, fluidsuite::CO2, fluidsuite::CO,  fluidsuite::CH4,
                                         fluidsuite::H2,  fluidsuite::H2S, fluidsuite::O2,  fluidsuite::SO2,
                                         fluidsuite::COS};
  for (int k = 0; k < fluidsuite::kSpeciesCount; ++k)
    if (c[k] != static_cast<int>(cpp[k])) return false;
  return true;
}
static_assert(same_species());
// put_point() casts a library status straight to its C number, so the two must agree value by
// value. The last clause ties the highest C status to kStatusCount: a status added to the library
// alone breaks the build here.
static_assert(FLUIDSUITE_POINT_OK == static_cast<int>(fluidsuite::Status::ok) &&
              FLUIDSUITE_POINT_NOT_CONVERGED == static_cast<int>(fluidsuite::Status::not_converged) &&
              FLUIDSUITE_POINT_NO_COMPOSITION == static_cast<int>(fluidsuite::Status::no_composition) &&
              FLUIDSUITE_POINT_OUTSIDE_MODEL == static_cast<int>(fluidsuite::Status::outside_model) &&
              FLUIDSUITE_POINT_STOPPED == static_cast<int>(fluidsuite::Status::stopped) &&
              FLUIDSUITE_POINT_NO_ROOT == static_cast<int>(fluidsuite::Status::no_root) &&
              FLUIDSUITE_POINT_PURE_CO2_ASSUMED == static_cast<int>(fluidsuite::Status::pure_co2_assumed) &&
              FLUIDSUITE_POINT_PURE_CO2_ASSUMED + 1 == fluidsuite::kStatusCount);
// An exact comparison of the two constants: a rounded copy in the C header would not pass.
static_assert(FLUIDSUITE_GAS_CONSTANT == fluidsuite::kGasConstant);

namespace {

using namespace fluidsuite;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One text per thread, so a failure on one thread cannot overwrite what another is about to read.
// Success does not clear it: it holds the last failure until the next one, and only a returned
// status tells whether a call failed.
thread_local std::string t_last_error;

// Records the text and hands back the status, so that a caller can write return fail(...) in one
// step.
int fail(int status, std::string_view text) {
  try {
    t_last_error.assign(text);
  } catch (...) {
    // No memory for the text: the status still says what failed.
  }
  return status;
}

// The status and text of the exception in flight.
int failed() {
  // Rethrows the exception being handled to sort it by type. This works only while a handler is
  // active: called from anywhere else, the bare throw ends the program.
  try {
    // The first handler that matches wins. The specific types therefore come before
    // std::exception, which is a base of bad_alloc and invalid_argument and would otherwise turn
    // both into internal errors.
    throw;
  } catch (const Error& e) {
    return fail(FLUIDSUITE_ERROR_SETUP, e.what());
  } catch (const std::bad_alloc&) {
    return fail(FLUIDSUITE_ERROR_MEMORY, "out of memory");
  } catch (const std::invalid_argument& e) {
    return fail(FLUIDSUITE_ERROR_ARGUMENT, e.what());
  } catch (const std::exception& e) {
    return fail(FLUIDSUITE_ERROR_INTERNAL, e.what());
  } catch (...) {
    return fail(FLUIDSUITE_ERROR_INTERNAL, "an unknown failure inside the library");
  }
}

// body() under the interface's rules: its exceptions become statuses.
template <class Body>
int guarded(const Body& body) noexcept {
  try {
    return body();
  } catch (...) {
    // Must stay inside the handler, since failed() rethrows the current exception.
    return failed();
  }
}

// The models table with the C strings it hands out: the C++ table's texts
// are views, not all of them ended by a zero.
struct CModel {
  // Owned, zero-terminated copies whose c_str() can be given to C callers.
  std::string name, citation, composition, standard_state;
  std::vector<std::string> choices, derivatives;
};

const std::vector<CModel>& c_models() {
  // Built once, on first use, and the language makes concurrent first calls wait for it. If
  // building throws, the table stays unbuilt and the next call tries again. Nothing changes it
  // afterwards, so the pointers handed out stay good until the program ends.
  static const std::vector<CModel> table = [] {
    std::vector<CModel> t;
    // One entry for each library entry, in the same order, so that a code indexes both tables
    // alike.
    for (const ModelInfo& m : models()) {
      CModel c{std::string(m.name), std::string(m.citation), std::string(m.composition),
               std::string(m.standard_state), {}, {}};
      for (const std::string_view choice : m.choices) c.choices.emplace_back(choice);
      for (const std::string_view d : m.derivatives) c.derivatives.emplace_back(d);
      t.push_back(std::move(c));
    }
    return t;
  }();
  return table;
}

// The table's entry, or none for a code outside it (and the failure's text).
const ModelInfo* info_of(int code) noexcept {
  try {
    // The sign is tested before the cast: -1 as a size_t would be a huge number, and the order
    // makes the check read as written.
    if (code >= 0 && static_cast<std::size_t>(code) < models().size()) return &models()[code];
  } catch (...) {
    failed();
    return nullptr;
  }
  fail(FLUIDSUITE_ERROR_ARGUMENT,
       "EoS code " + std::to_string(code) + " is not one of 0 to " + std::to_string(kLastCode));
  return nullptr;
}

const CModel* c_model_of(int code) noexcept {
  // Checks the range first, and records the text on failure; the index below relies on it.
  if (!info_of(code)) return nullptr;
  try {
    return &c_models()[code];
  } catch (...) {
    failed();
    return nullptr;
  }
}

int null_argument(const char* what) { return fail(FLUIDSUITE_ERROR_ARGUMENT, std::string(what) + " is NULL"); }

// Which of the three setters a choice belongs to: an int, a double, or an array of doubles.
enum class Kind { whole, real, reals };
struct ChoiceName {
  std::string_view name;
  Kind kind;
};
// The single list of names the setters accept. A name added here also needs its own branch in the
// setter of its kind, because the last branch there takes whatever name is left over.
constexpr ChoiceName kChoices[] = {
    {"buffer", Kind::whole},    {"sulphur_buffer", Kind::whole},    {"dependent", Kind::whole},
    {"fo2", Kind::real},        {"ln_fo2", Kind::real},             {"offset", Kind::real},
    {"graphite_activity", Kind::real}, {"fe_s", Kind::real},        {"log_fs2", Kind::real},
    {"xs", Kind::real},         {"xc", Kind::real},                 {"buffer_equation", Kind::reals},
};

// The choice named `name`, checked to be of kind `kind`.
void check_choice(const char* name, Kind kind) {
  if (!name) throw std::invalid_argument("the choice's name is NULL");
  // Names match exactly, case included.
  const std::string_view n(name);
  for (const ChoiceName& c : kChoices) {
    if (c.name != n) continue;
    if (c.kind == kind) return;
    // The name is known but the wrong setter was called, so the text names the right one: offset
    // given to fluidsuite_setup_int answers "the choice offset is set with fluidsuite_setup_real".
    const char* setter = c.kind == Kind::whole  ? "fluidsuite_setup_int"
                         : c.kind == Kind::real ? "fluidsuite_setup_real"
                                                : "fluidsuite_setup_reals";
    throw std::invalid_argument("the choice " + std::string(n) + " is set with " + setter);
  }
  // No match: the text lists the whole table, separated by commas, so it stays in step with
  // kChoices.
  std::string known;
  for (const ChoiceName& c : kChoices) known += (known.empty() ? "" : ", ") + std::string(c.name);
  throw std::invalid_argument("unknown setup choice " + std::string(n) + "; the choices are " + known);
}

// A list entry of the table (a choice, a derivative), or NULL and the text.
const char* entry(const std::vector<std::string>& list, int code, int i, const char* what) {
  if (i >= 0 && static_cast<std::size_t>(i) < list.size()) return list[i].c_str();
  fail(FLUIDSUITE_ERROR_ARGUMENT, "code " + std::to_string(code) + " has no " + what + " " + std::to_string(i));
  return nullptr;
}

// Setup refuses a code outside the table (an Error, which guarded() makes
// FLUIDSUITE_ERROR_SETUP with its text), and any choice it cannot run.
int put_fluid(int code, const Choices& choices, fluidsuite_fluid** fluid) {
  *fluid = new fluidsuite_fluid(Setup(code, choices));
  return FLUIDSUITE_OK;
}

// The point's values, and its notices kept as point 0 of the fluid's last
// evaluation.
void put_point(fluidsuite_fluid& fluid, const Result& r, fluidsuite_point& point) {
  for (int s = 0; s < kSpeciesCount; ++s) {
    point.y[s] = r.y[s];
    point.ln_f[s] = r.ln_f[s];
    point.phi[s] = r.phi[s];
  }
  point.v_cm3_per_mol = r.v_cm3_per_mol;
  point.ln_fo2 = r.ln_fo2;
  point.ln_fs2 = r.ln_fs2;
  point.x_o = r.x_o;
  point.status = static_cast<int32_t>(r.status);
  point.message_code = r.message_code;
  point.notice_count = static_cast<int32_t>(r.notices.size());
  // A single point is stored in the same form as a batch, so the notice functions need no special
  // case. Two notices give ids {0, 1}, points {0} and ends {2}: point 0 owns the ids before
  // position 2, and each id is an index into distinct.
  PointNotices& n = fluid.notices;
  n.clear();
  // A point without notices leaves the lists empty, as clear() made them; point 0 then has a
  // notice count of 0.
  if (!r.notices.empty()) {
    n.distinct = r.notices;
    for (std::size_t i = 0; i < r.notices.size(); ++i) n.ids.push_back(static_cast<std::uint32_t>(i));
    n.points.push_back(0);
    n.ends.push_back(r.notices.size());
  }
}

// The derivatives of a result, or not-a-number where it has none.
void put_derivatives(const std::optional<Derivatives>& d, fluidsuite_derivatives& out) {
  for (int s = 0; s < kSpeciesCount; ++s) {
    // Each field is written whether or not there are derivatives, so a caller's struct never keeps
    // numbers from an earlier point.
    out.ln_phi[s] = d ? d->ln_phi[s] : kNaN;
    out.dlnf_dp[s] = d ? d->dlnf_dp[s] : kNaN;
    out.dlnf_dt[s] = d ? d->dlnf_dt[s] : kNaN;
    out.vbar[s] = d ? d->vbar[s] : kNaN;
  }
  out.z = d ? d->z : kNaN;
  out.alpha_per_k = d ? d->alpha_per_k : kNaN;
  out.beta_per_bar = d ? d->beta_per_bar : kNaN;
  out.g_res_j_per_mol = d ? d->g_res_j_per_mol : kNaN;
  out.h_res_j_per_mol = d ? d->h_res_j_per_mol : kNaN;
  out.s_res_j_per_mol_k = d ? d->s_res_j_per_mol_k : kNaN;
  out.cp_res_j_per_mol_k = d ? d->cp_res_j_per_mol_k : kNaN;
}

// The checks of a many-point call: 0, or the failure's status and text.
int check_many(const fluidsuite_fluid* fluid, int64_t n, const double* a, const char* a_name, const double* t,
               const double* x, int threads, const fluidsuite_arrays* out) {
  // The fluid and out are required even for zero points; the input arrays only when there is
  // something to read. An empty batch may therefore pass null for all three.
  if (!fluid) return null_argument("fluid");
  if (!out) return null_argument("out");
  if (n < 0) return fail(FLUIDSUITE_ERROR_ARGUMENT, "the number of points is negative");
  if (threads < 0) return fail(FLUIDSUITE_ERROR_ARGUMENT, "the number of threads is negative");
  // Names the first missing array in argument order. The first array's name is passed in because
  // it is p_bar for evaluations and q for isochores.
  if (n > 0 && (!a || !t || !x)) return null_argument(!a ? a_name : !t ? "t_kelvin" : "x");
  // The per-species arrays hold 9 * n values, and this keeps s * n + k within int64_t. The largest
  // n accepted is 1024819115206086200.
  if (n > std::numeric_limits<int64_t>::max() / kSpeciesCount)
    return fail(FLUIDSUITE_ERROR_ARGUMENT, "too many points");
  return FLUIDSUITE_OK;
}

// The C arrays of n points as the C++ library's.
PointArrays arrays_of(int64_t n, const fluidsuite_arrays& out, const fluidsuite_extra_arrays* extra) {
  PointArrays a;
  a.status = out.status;
  a.message_code = out.message_code;
  a.notice_count = out.notice_count;
  // Species s of point k at [s * n + k].
  const auto per_species = [n](double* base, std::array<double*, kSpeciesCount>& to) {
    // A null array means the caller does not want that quantity; its pointers stay as PointArrays
    // starts them, and no offset is added to null.
    if (!base) return;
    // With n = 400, species 2 starts at base + 800, so its value for point 5 is at index 805.
    for (int s = 0; s < kSpeciesCount; ++s) to[s] = base + s * n;
  };
  per_species(out.y, a.y);
  per_species(out.ln_f, a.ln_f);
  per_species(out.phi, a.phi);
  a.v_cm3_per_mol = out.v_cm3_per_mol;
  a.ln_fo2 = out.ln_fo2;
  a.ln_fs2 = out.ln_fs2;
  a.x_o = out.x_o;
  // Without extras the density and derivative pointers are left as PointArrays starts them.
  if (!extra) return a;
  a.density_g_cm3 = extra->density_g_cm3;
  per_species(extra->ln_phi, a.ln_phi);
  per_species(extra->dlnf_dp, a.dlnf_dp);
  per_species(extra->dlnf_dt, a.dlnf_dt);
  per_species(extra->vbar, a.vbar);
  a.z = extra->z;
  a.alpha_per_k = extra->alpha_per_k;
  a.beta_per_bar = extra->beta_per_bar;
  a.g_res_j_per_mol = extra->g_res_j_per_mol;
  a.h_res_j_per_mol = extra->h_res_j_per_mol;
  a.s_res_j_per_mol_k = extra->s_res_j_per_mol_k;
  a.cp_res_j_per_mol_k = extra->cp_res_j_per_mol_k;
  return a;
}

// Needed because kind is a plain int from C, and the isochore calls treat whatever is not density
// as volume.
int check_kind(int kind) {
  if (kind == FLUIDSUITE_ISOCHORE_VOLUME || kind == FLUIDSUITE_ISOCHORE_DENSITY) return FLUIDSUITE_OK;
  return fail(FLUIDSUITE_ERROR_ARGUMENT, "the isochore's kind is FLUIDSUITE_ISOCHORE_VOLUME (0) or "
                                         "FLUIDSUITE_ISOCHORE_DENSITY (1), not " + std::to_string(kind));
}

}  // namespace

extern "C" {

// The pointer is into this thread's string: copy the text before the next failing call on the same
// thread, which may change or move it.
const char* fluidsuite_last_error(void) { return t_last_error.c_str(); }

// Lets a wrapper around this interface report its own text through the same channel. The status
// given to fail() is dropped, and null stores an empty text.
void fluidsuite_set_last_error(const char* text) { fail(FLUIDSUITE_OK, text ? text : ""); }

const char* fluidsuite_species_name(int species) {
  // Indexed by species number, in the order in which same_species() lists the constants; a new
  // species has to be added here by hand.
  static constexpr const char* kNames[] = {"H2O", "CO2", "CO", "CH4", "H2", "H2S", "O2", "SO2", "COS"};
  return species >= 0 && species < kSpeciesCount ? kNames[species] : nullptr;
}

const char* fluidsuite_status_name(int status) {
  // Copied once into strings so that each has a terminating zero and a lasting address. An unknown
  // number gives null and leaves the last error alone.
  static const std::array<std::string, kStatusCount> kNames = [] {
    std::array<std::string, kStatusCount> names;
    for (int k = 0; k < kStatusCount; ++k) names[k] = std::string(status_name(static_cast<Status>(k)));
    return names;
  }();
  return status >= 0 && status < kStatusCount ? kNames[status].c_str() : nullptr;
}

const char* fluidsuite_version(void) { return FLUIDSUITE_VERSION_STRING; }
int fluidsuite_version_number(void) { return FLUIDSUITE_VERSION_NUMBER; }

int fluidsuite_model_count(void) {
  try {
    return static_cast<int>(models().size());
  } catch (...) {
    failed();
    return 0;
  }
}

// Null for a code outside the table, with the text set. The string belongs to the library and must
// not be freed.
const char* fluidsuite_model_name(int code) {
  const CModel* m = c_model_of(code);
  return m ? m->name.c_str() : nullptr;
}

const char* fluidsuite_model_citation(int code) {
  const CModel* m = c_model_of(code);
  return m ? m->citation.c_str() : nullptr;
}

// A code that takes no composition gives an empty string, not null: null is kept for failure.
const char* fluidsuite_model_composition(int code) {
  const CModel* m = c_model_of(code);
  return m ? m->composition.c_str() : nullptr;
}

const char* fluidsuite_model_standard_state(int code) {
  const CModel* m = c_model_of(code);
  return m ? m->standard_state.c_str() : nullptr;
}

// Three answers: 1 yes, 0 no, -1 for a code outside the table. A caller that tests only for
// non-zero would take the failure for a yes.
int fluidsuite_model_has_model(int code) {
  const ModelInfo* m = info_of(code);
  return m ? (m->has_model ? 1 : 0) : -1;
}

int fluidsuite_model_species(int code, int* species, int size) {
  const ModelInfo* m = info_of(code);
  if (!m) return -1;
  // The comma keeps the recorded text but returns -1, so the status number cannot be mistaken for
  // a count.
  if (size > 0 && !species) return null_argument("species"), -1;
  const int n = static_cast<int>(m->columns.size());
  // Writes at most size entries but returns the full number, so a caller can ask with null and 0,
  // allocate, and call again. With four columns and size 2, two are written and 4 is returned.
  for (int k = 0; k < n && k < size; ++k) species[k] = m->columns[k];
  return n;
}

int fluidsuite_model_choice_count(int code) {
  const CModel* m = c_model_of(code);
  return m ? static_cast<int>(m->choices.size()) : -1;
}

const char* fluidsuite_model_choice(int code, int i) {
  const CModel* m = c_model_of(code);
  return m ? entry(m->choices, code, i, "choice") : nullptr;
}

int fluidsuite_model_has_isochore(int code) {
  const ModelInfo* m = info_of(code);
  return m ? (m->isochore ? 1 : 0) : -1;
}

int fluidsuite_model_derivative_count(int code) {
  const CModel* m = c_model_of(code);
  return m ? static_cast<int>(m->derivatives.size()) : -1;
}

const char* fluidsuite_model_derivative(int code, int i) {
  const CModel* m = c_model_of(code);
  return m ? entry(m->derivatives, code, i, "derivative") : nullptr;
}

double fluidsuite_model_standard_state_bar(int code, int species) {
  const ModelInfo* m = info_of(code);
  // A bad species gives NaN without a text; only a bad code sets one.
  if (!m || species < 0 || species >= kSpeciesCount) return kNaN;
  return m->standard_state_bar[species];
}

// Writes lowest and highest pressure, then lowest and highest temperature, and returns 1. When it
// returns 0 the range is untouched, so it must not be read. The first entry for the species is the
// one used.
int fluidsuite_model_recommended(int code, int species, double range[4]) {
  const ModelInfo* m = info_of(code);
  if (!m || !range) return 0;
  for (const RecommendedRange& r : m->recommended) {
    if (r.species != species) continue;
    range[0] = r.p_min_bar;
    range[1] = r.p_max_bar;
    range[2] = r.t_min_kelvin;
    range[3] = r.t_max_kelvin;
    return 1;
  }
  return 0;
}

// Accepts any code and checks nothing but the pointer; a wrong code surfaces when the fluid is
// made. The handle is set to null before the allocation, so running out of memory leaves null
// behind.
int fluidsuite_setup_new(int code, fluidsuite_setup** setup) {
  return guarded([&]() -> int {
    if (!setup) return null_argument("setup");
    *setup = nullptr;
    *setup = new fluidsuite_setup{code, {}};
    return FLUIDSUITE_OK;
  });
}

int fluidsuite_setup_int(fluidsuite_setup* setup, const char* choice, int value) {
  return guarded([&]() -> int {
    if (!setup) return null_argument("setup");
    // After this the name is one of the whole-number choices, which is what lets the last branches
    // below stand for "dependent" without comparing it.
    check_choice(choice, Kind::whole);
    const std::string_view n(choice);
    Choices& c = setup->choices;
    // Buffer numbers are stored unchecked: 6 is accepted here and refused later by
    // fluidsuite_fluid_new(). Only dependent is checked at once, because it is turned into a bool
    // and a 2 would be lost.
    if (n == "buffer") c.buffer = value;
    else if (n == "sulphur_buffer") c.sulphur_buffer = value;
    else if (value != 0 && value != 1) return fail(FLUIDSUITE_ERROR_ARGUMENT, "dependent takes 0 (f(H2O) and f(CO2)) or 1 (f(H2) and f(O2))");
    else c.dependent = value == 1;
    return FLUIDSUITE_OK;
  });
}

int fluidsuite_setup_real(fluidsuite_setup* setup, const char* choice, double value) {
  return guarded([&]() -> int {
    if (!setup) return null_argument("setup");
    check_choice(choice, Kind::real);
    const std::string_view n(choice);
    Choices& c = setup->choices;
    // Picks the field by name; the final case needs no comparison because check_choice() has left
    // only xc. Assigning through the reference also marks the optional as set, so a 0 given on
    // purpose differs from a choice never made.
    std::optional<double>& slot = n == "fo2"                 ? c.fo2
                                  : n == "ln_fo2"            ? c.ln_fo2
                                  : n == "offset"            ? c.offset
                                  : n == "graphite_activity" ? c.graphite_activity
                                  : n == "fe_s"              ? c.fe_s
                                  : n == "log_fs2"           ? c.log_fs2
                                  : n == "xs"                ? c.xs
                                                             : c.xc;
    slot = value;
    return FLUIDSUITE_OK;
  });
}

int fluidsuite_setup_reals(fluidsuite_setup* setup, const char* choice, const double* values, int count) {
  return guarded([&]() -> int {
    if (!setup) return null_argument("setup");
    check_choice(choice, Kind::reals);
    if (!values) return null_argument("values");
    if (count != 5) return fail(FLUIDSUITE_ERROR_ARGUMENT, "buffer_equation takes five numbers a, b, c, d, e");
    std::array<double, 5> e{};
    // Read into a local array first and stored whole, after the count is known to be 5.
    for (int k = 0; k < 5; ++k) e[k] = values[k];
    setup->choices.buffer_equation = e;
    return FLUIDSUITE_OK;
  });
}

void fluidsuite_setup_free(fluidsuite_setup* setup) { delete setup; }

int fluidsuite_fluid_new(const fluidsuite_setup* setup, fluidsuite_fluid** fluid) {
  return guarded([&]() -> int {
    if (!fluid) return null_argument("fluid");
    *fluid = nullptr;
    // Checked after the output has been set to null, so a null setup still leaves the caller with
    // a null fluid.
    if (!setup) return null_argument("setup");
    // The setup is only read, stays the caller's, and can serve for several fluids.
    return put_fluid(setup->code, setup->choices, fluid);
  });
}

int fluidsuite_fluid_new_code(int code, fluidsuite_fluid** fluid) {
  return guarded([&]() -> int {
    if (!fluid) return null_argument("fluid");
    *fluid = nullptr;
    // Empty choices: the code runs with its defaults.
    return put_fluid(code, {}, fluid);
  });
}

void fluidsuite_fluid_free(fluidsuite_fluid* fluid) { delete fluid; }

int fluidsuite_fluid_code(const fluidsuite_fluid* fluid) { return fluid ? fluid->fluid.setup().code() : -1; }

int fluidsuite_evaluate(fluidsuite_fluid* fluid, double p_bar, double t_kelvin, double x, fluidsuite_point* point) {
  return fluidsuite_evaluate_extra(fluid, p_bar, t_kelvin, x, point, nullptr, nullptr);
}

int fluidsuite_evaluate_extra(fluidsuite_fluid* fluid, double p_bar, double t_kelvin, double x,
                              fluidsuite_point* point, double* density_g_cm3, fluidsuite_derivatives* derivatives) {
  return guarded([&]() -> int {
    if (!fluid) return null_argument("fluid");
    if (!point) return null_argument("point");
    // Cleared after the argument checks and before the evaluation. A call with a null argument
    // leaves the earlier notices readable, while an evaluation that throws leaves none that could
    // be taken for its own.
    fluid->notices.clear();
    Result& r = fluid->result;
    // Derivatives are computed only when there is somewhere to put them. A point the model cannot
    // take is no failure of the call: it comes back as OK with the reason in point.status.
    fluid->fluid.evaluate(p_bar, t_kelvin, x, r, {.derivatives = derivatives != nullptr});
    put_point(*fluid, r, *point);
    if (density_g_cm3) *density_g_cm3 = r.density_g_cm3;
    if (derivatives) put_derivatives(r.derivatives, *derivatives);
    return FLUIDSUITE_OK;
  });
}

int fluidsuite_evaluate_many(fluidsuite_fluid* fluid, int64_t n, const double* p_bar, const double* t_kelvin,
                             const double* x, int threads, const fluidsuite_arrays* out) {
  return fluidsuite_evaluate_many_extra(fluid, n, p_bar, t_kelvin, x, threads, out, nullptr);
}

int fluidsuite_evaluate_many_extra(fluidsuite_fluid* fluid, int64_t n, const double* p_bar, const double* t_kelvin,
                                   const double* x, int threads, const fluidsuite_arrays* out,
                                   const fluidsuite_extra_arrays* extra) {
  return guarded([&]() -> int {
    if (const int bad = check_many(fluid, n, p_bar, "p_bar", t_kelvin, x, threads, out)) return bad;
    fluid->notices.clear();
    const auto size = static_cast<std::size_t>(n);
    // With n = 0 the spans may hold null, since nothing is read through them. A thread count of 0
    // means one thread; negative counts were refused above.
    evaluate_points(fluid->fluid, {p_bar, size}, {t_kelvin, size}, {x, size}, arrays_of(n, *out, extra),
                    &fluid->notices, threads < 1 ? 1 : threads);
    return FLUIDSUITE_OK;
  });
}

int fluidsuite_isochore(fluidsuite_fluid* fluid, int kind, double q, double t_kelvin, double x, double* p_bar,
                        fluidsuite_point* point, double* density_g_cm3, fluidsuite_derivatives* derivatives) {
  return guarded([&]() -> int {
    if (!fluid) return null_argument("fluid");
    if (!p_bar) return null_argument("p_bar");
    if (!point) return null_argument("point");
    // The last check before anything is changed, so a wrong kind leaves the outputs and the
    // earlier notices as they were.
    if (const int bad = check_kind(kind)) return bad;
    fluid->notices.clear();
    IsochorePoint& found = fluid->isochore;
    // The derivatives, where asked for, those at the pressure found.
    const Request request{.derivatives = derivatives != nullptr};
    if (kind == FLUIDSUITE_ISOCHORE_DENSITY) {
      isochore_density(fluid->fluid, q, t_kelvin, x, found, request);
    } else {
      isochore(fluid->fluid, q, t_kelvin, x, found, request);
    }
    *p_bar = found.p_bar;
    put_point(*fluid, found.result, *point);
    if (density_g_cm3) *density_g_cm3 = found.result.density_g_cm3;
    if (derivatives) put_derivatives(found.result.derivatives, *derivatives);
    return FLUIDSUITE_OK;
  });
}

int fluidsuite_isochore_many(fluidsuite_fluid* fluid, int kind, int64_t n, const double* q, const double* t_kelvin,
                             const double* x, int threads, double* p_bar, const fluidsuite_arrays* out,
                             const fluidsuite_extra_arrays* extra) {
  return guarded([&]() -> int {
    // Null for p_bar is not refused here: the pressures found may be left out, unlike in the
    // single call.
    if (const int bad = check_many(fluid, n, q, "q", t_kelvin, x, threads, out)) return bad;
    if (const int bad = check_kind(kind)) return bad;
    fluid->notices.clear();
    const auto size = static_cast<std::size_t>(n);
    isochore_points(fluid->fluid, {q, size}, {t_kelvin, size}, {x, size}, kind == FLUIDSUITE_ISOCHORE_DENSITY, p_bar,
                    arrays_of(n, *out, extra), &fluid->notices, threads < 1 ? 1 : threads);
    return FLUIDSUITE_OK;
  });
}

int fluidsuite_notice_count(const fluidsuite_fluid* fluid, int64_t k) {
  return fluid ? static_cast<int>(fluid->notices.of(k).size()) : 0;
}

// The pointer is into the fluid's notices and lasts until that fluid is evaluated again or freed.
// Null means no such notice, and the last error is not touched.
const char* fluidsuite_notice_text(const fluidsuite_fluid* fluid, int64_t k, int i) {
  if (!fluid) return nullptr;
  const std::span<const std::uint32_t> ids = fluid->notices.of(k);
  if (i < 0 || static_cast<std::size_t>(i) >= ids.size()) return nullptr;
  // Two steps: the point's ids, then the shared text. Points with the same notice can point to one
  // entry of distinct.
  return fluid->notices.distinct[ids[i]].text.c_str();
}

// Returns 0 where there is no such notice, so check i against fluidsuite_notice_count() first.
int fluidsuite_notice_code(const fluidsuite_fluid* fluid, int64_t k, int i) {
  if (!fluid) return 0;
  const std::span<const std::uint32_t> ids = fluid->notices.of(k);
  if (i < 0 || static_cast<std::size_t>(i) >= ids.size()) return 0;
  return fluid->notices.distinct[ids[i]].code;
}

}  // extern "C"
