#include "fluidcalc/formats.hpp"

#include <cmath>
#include <cstdio>
#include <span>
#include <vector>

#include "common/format.hpp"
#include "fluidsuite/models.hpp"


namespace fluidcalc {

namespace {

using fluidsuite::kSpeciesCount;
using fluidsuite::Result;

// JSON has no text for a value without digits: null.
void put_number(std::string& out, double v, bool json) {
  if (json && !std::isfinite(v)) {
    out += "null";
  } else {
    common::put_shortest(out, v);
  }
}

// The text of a JSON string.
void put_json_string(std::string& out, std::string_view s) {
  out += '"';
  for (const char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// The node's notices in one text, as the console shows them, without the
// last line break.
std::string notice_text(const Result& r) {
  std::string t;
  for (const fluidsuite::Notice& n : r.notices) t += n.text;
  if (!t.empty() && t.back() == '\n') t.pop_back();
  return t;
}

// The values of a row, in the order of result_columns() but for status and notices.
template <class F>
void for_each_value(const fluidsuite::Node& n, double x, const Result& r, F&& f) {
  f(n.p);
  f(n.t);
  f(x);
  for (const double v : r.y) f(v);
  for (const double v : r.ln_f) f(v);
  for (const double v : r.phi) f(v);
  f(r.v_cm3_per_mol);
  f(r.ln_fo2);
  f(r.x_o);
}

class ZizerizaWriter final : public RowWriter {
 public:
  ZizerizaWriter(common::Output& out, const RunInfo& run) : out_(out), run_(run) {}
  void begin() override {
    const fluidsuite::Grid& g = run_.grid;
    out_.mark();
    common::freeform(out_, {fluidsuite::model(run_.code).row_columns});
    common::freeform(out_, {g.dt, g.dp, g.tmin, g.pmin});
    common::freeform(out_, {g.nt, g.np});
    out_.mark();
  }
  void row(const fluidsuite::Node&, const Result&, std::string_view classic) override {
    out_.write(classic);
    out_.mark();
  }
  void end() override {}

 private:
  common::Output& out_;
  const RunInfo& run_;
};

class CsvWriter final : public RowWriter {
 public:
  CsvWriter(common::Output& out, const RunInfo& run) : out_(out), x_(run.x) {}
  void begin() override {
    out_.mark();
    std::string h;
    for (const std::string& c : result_columns()) {
      if (!h.empty()) h += ',';
      h += c;
    }
    h += "\r\n";
    out_.write(h);
    out_.mark();
  }
  void row(const fluidsuite::Node& n, const Result& r, std::string_view) override {
    std::string& line = line_;
    line.clear();
    int k = 0;
    for_each_value(n, x_, r, [&](double v) {
      if (k++ > 0) line += ',';
      put_number(line, v, false);
      if (k == 3) {
        line += ',';
        line += fluidsuite::status_name(r.status);
      }
    });
    line += ',';
    const std::string notes = notice_text(r);
    if (!notes.empty()) {
      line += '"';
      for (const char c : notes) {
        if (c == '"') line += '"';
        line += c;
      }
      line += '"';
    }
    line += "\r\n";
    out_.write(line);
    out_.mark();
  }
  void end() override {}

 private:
  common::Output& out_;
  double x_;
  std::string line_;
};

class JsonWriter final : public RowWriter {
 public:
  JsonWriter(common::Output& out, const RunInfo& run) : out_(out), run_(run) {}
  void begin() override {
    out_.mark();
    const fluidsuite::ModelSettings& m = run_.settings;
    std::string t = "{\"setup\": {\"code\": " + std::to_string(run_.code) + ", \"name\": ";
    put_json_string(t, fluidsuite::model(run_.code).name);
    t += ", \"settings\": {\"buffer_choice\": " + std::to_string(m.buffer_choice) + ", \"buffer_parameter\": ";
    put_number(t, m.buffer_parameter, true);
    t += ", \"auxiliary\": ";
    put_number(t, m.auxiliary, true);
    t += ", \"dependent_h2_o2\": ";
    t += m.dependent_h2_o2 ? "true" : "false";
    t += ", \"buffer_equation\": [";
    for (int k = 0; k < 5; ++k) {
      if (k) t += ", ";
      put_number(t, m.buffer_equation[k], true);
    }
    t += "]}},\n \"grid\": {\"pmin\": ";
    const fluidsuite::Grid& g = run_.grid;
    put_number(t, g.pmin, true);
    t += ", \"dp\": ";
    put_number(t, g.dp, true);
    t += ", \"np\": " + std::to_string(g.np) + ", \"tmin\": ";
    put_number(t, g.tmin, true);
    t += ", \"dt\": ";
    put_number(t, g.dt, true);
    t += ", \"nt\": " + std::to_string(g.nt) + ", \"x\": ";
    put_number(t, run_.x, true);
    t += "},\n \"rows\": [";
    out_.write(t);
    out_.mark();
  }
  void row(const fluidsuite::Node& n, const Result& r, std::string_view) override {
    std::string& t = line_;
    t.clear();
    t += rows_++ == 0 ? "\n  {" : ",\n  {";
    const std::vector<std::string>& cols = result_columns();
    std::size_t k = 0;
    for_each_value(n, run_.x, r, [&](double v) {
      if (k > 0) t += ", ";
      t += '"';
      t += cols[k + (k >= 3 ? 1 : 0)];
      t += "\": ";
      put_number(t, v, true);
      if (++k == 3) {
        t += ", \"status\": ";
        put_json_string(t, fluidsuite::status_name(r.status));
      }
    });
    t += ", \"notices\": [";
    for (std::size_t i = 0; i < r.notices.size(); ++i) {
      const fluidsuite::Notice& note = r.notices[i];
      t += i ? ", {\"code\": " : "{\"code\": ";
      t += std::to_string(note.code);
      t += ", \"routine\": ";
      put_json_string(t, note.routine);
      t += ", \"text\": ";
      put_json_string(t, note.text);
      t += '}';
    }
    t += "]}";
    out_.write(t);
    out_.mark();
  }
  void end() override {
    out_.write(rows_ > 0 ? "\n ]}\n" : "]}\n");
    out_.mark();
  }

 private:
  common::Output& out_;
  const RunInfo& run_;
  std::string line_;
  long long rows_ = 0;
};

}  // namespace

const std::vector<std::string>& result_columns() {
  static const std::vector<std::string> cols = [] {
    std::vector<std::string> c{"p_bar", "t_kelvin", "x", "status"};
    for (const char* prefix : {"y_", "lnf_", "phi_"})
      for (int i = 0; i < kSpeciesCount; ++i)
        c.push_back(prefix + std::string(fluidsuite::species_name(static_cast<fluidsuite::Species>(i))));
    for (const char* name : {"v_cm3_per_mol", "ln_fo2", "x_o", "notices"}) c.push_back(name);
    return c;
  }();
  return cols;
}

std::unique_ptr<RowWriter> make_writer(Format format, common::Output& out, const RunInfo& run) {
  switch (format) {
    case Format::Csv: return std::make_unique<CsvWriter>(out, run);
    case Format::Json: return std::make_unique<JsonWriter>(out, run);
    case Format::Zizeriza: break;
  }
  return std::make_unique<ZizerizaWriter>(out, run);
}

void classic_row(std::string& line, const fluidsuite::Node& n, const Result& r) {
  static const common::Layout kRow("(20(G12.6,1X))");
  common::Value v[16] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                         0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  v[0] = n.p;
  v[1] = n.t - fluidsuite::kRowZeroCelsius;
  v[2] = r.row.ln_fo2;
  v[3] = r.row.x_o;
  for (int k = 0; k < r.row.n; ++k) v[4 + k] = r.row.y[k];
  kRow.write(line, std::span<const common::Value>(v, static_cast<std::size_t>(4 + r.row.n)));
}

}  // namespace fluidcalc
