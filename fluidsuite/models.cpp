/*
 * Turns fluidcalc's model specs into ModelInfo entries and serves them by code. The first call to
 * models() or model() builds the whole table; later calls read the same array, so its spans and
 * references hold until static destruction.
 */
#include "fluidsuite/models.hpp"

#include <array>
#include <string>

#include "fluidcalc/state/models.hpp"
#include "fluidsuite/error.hpp"

namespace fluidsuite {

namespace {

namespace fc = fluidcalc;

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

ModelInfo info(const fc::ModelSpec& m) {
  ModelInfo i;
  i.code = m.code;
  // The name is a view into the menu text, not a copy: those characters must outlive the table.
  i.name = trimmed(m.menu);
  i.citation = m.citation;
  i.composition = m.composition;
  // Column numbers are one-based, so 1 becomes Species 0. Zeros are skipped, so positions in
  // columns need not match k.
  for (int k = 0; k < m.n; ++k)
    if (m.column[k] != 0) i.columns.push_back(static_cast<Species>(m.column[k] - 1));
  // In the order the dialogue asks them.
  if (m.asks & fc::kAskSulphurBuffer) {
    for (std::string_view c : {"sulphur_buffer", "fe_s", "log_fs2"}) i.choices.push_back(c);
  }
  if (m.asks & fc::kAskOxygenBuffer) {
    for (std::string_view c : {"buffer", "fo2", "buffer_equation", "offset"}) i.choices.push_back(c);
  }
  if (m.asks & fc::kAskGraphite) {
    for (std::string_view c : {"dependent", "graphite_activity"}) i.choices.push_back(c);
  }
  if (m.asks & fc::kAskXS) i.choices.push_back("xs");
  if (m.asks & fc::kAskXC) i.choices.push_back("xc");
  i.has_model = m.kind != fc::Kind::None;
  return i;
}

const std::array<ModelInfo, fc::kModelCount>& table() {
  static const std::array<ModelInfo, fc::kModelCount> t = [] {
    std::array<ModelInfo, fc::kModelCount> a;
    for (int c = 0; c < fc::kModelCount; ++c) a[c] = info(fc::model_spec(c));
    return a;
  }();
  return t;
}

}  // namespace

std::span<const ModelInfo> models() { return table(); }

const ModelInfo& model(int code) {
  // Must come before the lookup, since operator[] checks no bounds.
  if (code < 0 || code >= fc::kModelCount)
    throw Error("EoS code " + std::to_string(code) + " is not one of 0 to 23");
  return table()[code];
}

}  // namespace fluidsuite
