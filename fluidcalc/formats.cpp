/*
 * Turns the results of a run, node by node, into one of three texts: a classic layout, CSV or
 * JSON. make_writer picks the RowWriter; begin opens the output, row adds a node and end closes
 * it, in that order, with the output marked after each whole piece. The numbers of CSV and JSON
 * come from for_each_value, whose order has to match result_columns, because names and values are
 * paired by position alone. Both writers keep the texts of the last row's numbers and notices, so
 * a writer carries state from row to row and belongs to one output. The classic row is formed
 * apart, by classic_row, and reaches its writer ready made.
 */
#include "fluidcalc/formats.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <limits>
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
          // The escape's six characters and the closing zero take 7 of the 8 bytes.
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

// Text made from a row's notices, kept while the rows raise the same ones
// (a grid mostly repeats the range notice of the node before).
class NoticeCache {
 public:
  // The text for r's notices; `make` forms it when they differ from the last.
  template <class Make>
  const std::string& text(const Result& r, Make&& make) {
    // made_ tells a cache never filled from one filled for a row without notices. Both hold zero
    // texts, but `make` still has to run for the second, since JSON writes an empty array there.
    bool same = made_ && r.notices.size() == texts_.size();
    // Testing `same` first keeps r.notices[i] in range when the sizes differ, and ends the loop at
    // the first difference.
    for (std::size_t i = 0; same && i < texts_.size(); ++i) {
      const fluidsuite::Notice& n = r.notices[i];
      same = n.text == texts_[i] && n.code == codes_[i] && n.routine == routines_[i];
    }
    if (!same) {
      texts_.clear();
      codes_.clear();
      routines_.clear();
      for (const fluidsuite::Notice& n : r.notices) {
        texts_.push_back(n.text);
        codes_.push_back(n.code);
        routines_.push_back(n.routine);
      }
      // `make` only appends, so the old text has to go first. The reference returned below shows
      // the new text after the next change, so a caller uses it within its own row.
      text_.clear();
      make(text_);
      made_ = true;
    }
    return text_;
  }

 private:
  std::vector<fluidsuite::SharedText> texts_, routines_;  // shared: mostly one pointer to compare
  std::vector<int> codes_;
  std::string text_;
  bool made_ = false;
};

// The numbers of a row: p, t, x; y, ln f and phi of each species; V, the
// density, ln f(O2), X(O) (for_each_value gives them in this order); and
// Derivatives' four per species and seven.
constexpr std::size_t kValueNumbers = 3 + 3 * kSpeciesCount + 4;
constexpr std::size_t kDerivativeNumbers = 4 * kSpeciesCount + 7;
// Counts the derivative columns even when a run writes none, so that each column number of
// for_each_value has a cell.
constexpr std::size_t kRowNumbers = kValueNumbers + kDerivativeNumbers;

// The texts of a row's numbers, each kept with its value: a grid repeats
// many of them from one node to the next (T along an isobar, x, fractions
// fixed by the model, NaN columns), and a number's text is its value's.
class NumberCache {
 public:
  // Writes v's text at o; returns the end of it (at most kMaxText chars).
  static constexpr std::size_t kMaxText = 32;
  // `column` counts numbers only, from 0 in the order of for_each_value. The caller needs kMaxText
  // bytes free at o, however short the number is.
  char* put(char* o, std::size_t column, double v, bool json) {
    Cell& c = cells_[column];
    // Bits are compared, not values: NaN differs from itself and would be formed anew on each row,
    // while 0.0 equals -0.0 and would get the other's text. `json` is not part of the comparison,
    // so one cache has to serve one format.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    if (!c.set || c.bits != bits) {
      scratch_.clear();  // its storage stays
      put_number(scratch_, v, json);
      // The text has to fit kMaxText, as the copy into the cell is as long as the text.
      c.len = static_cast<std::uint8_t>(scratch_.size());
      std::memcpy(c.text, scratch_.data(), scratch_.size());
      c.bits = bits;
      c.set = true;
    }
    // For "-1.5" this writes 32 bytes and returns o + 4; the next text written there covers the
    // other 28.
    std::memcpy(o, c.text, kMaxText);  // whole cells: one fixed-size copy
    return o + c.len;
  }

 private:
  struct Cell {
    char text[kMaxText] = {};
    std::uint64_t bits = 0;
    bool set = false;
    std::uint8_t len = 0;
  };
  std::array<Cell, kRowNumbers> cells_{};  // the numbers of a row
  // The spaces only make the string take storage at the start; put clears them before use.
  std::string scratch_ = std::string(kMaxText, ' ');
};

// Text appended at a pointer into storage kept large enough for a row.
class RowText {
 public:
  // Room for `n` characters from the start.
  char* reserve(std::size_t n) {
    // The size of buf_ is its storage, not the length of the text, which is why view takes the end
    // from the caller. A resize can move the storage, so a row reserves once for its longest form
    // before it writes.
    if (buf_.size() < n) buf_.resize(2 * n);
    return buf_.data();
  }
  char* begin() { return buf_.data(); }
  std::string_view view(const char* end) const { return {buf_.data(), static_cast<std::size_t>(end - buf_.data())}; }

 private:
  std::string buf_;
};

// Checks no bounds and adds no closing zero; the room comes from the reserve before it.
inline char* put_text(char* o, std::string_view t) {
  std::memcpy(o, t.data(), t.size());
  return o + t.size();
}

// The values of a row, in the order of result_columns() but for status and notices.
template <class F>
void for_each_value(const fluidsuite::Node& n, double x, const Result& r, bool derivatives, F&& f) {
  f(n.p);
  f(n.t);
  f(x);
  for (const double v : r.y) f(v);
  for (const double v : r.ln_f) f(v);
  for (const double v : r.phi) f(v);
  f(r.v_cm3_per_mol);
  f(r.density_g_cm3);
  f(r.ln_fo2);
  f(r.x_o);
  if (!derivatives) return;
  if (!r.derivatives) {
    // A row without derivatives still gives a value for each of their columns, so the notices stay
    // in their own column.
    for (std::size_t k = 0; k < kDerivativeNumbers; ++k) f(std::numeric_limits<double>::quiet_NaN());
    return;
  }
  const fluidsuite::Derivatives& d = *r.derivatives;
  // By quantity first, then by species, as result_columns lists its prefixes. A change of order
  // here alone would put values under the wrong names.
  for (const auto* a : {&d.ln_phi, &d.dlnf_dp, &d.dlnf_dt, &d.vbar})
    for (const double v : *a) f(v);
  for (const double v : {d.z, d.alpha_per_k, d.beta_per_bar, d.g_res_j_per_mol, d.h_res_j_per_mol,
                         d.s_res_j_per_mol_k, d.cp_res_j_per_mol_k})
    f(v);
}

// Writes three header records, then the classic text of each row as it is given, ignoring node and
// result. It keeps references to the output and the run, so both have to outlive it.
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
  // Copies what it needs of `run`, so only the output has to outlive this writer.
  CsvWriter(common::Output& out, const RunInfo& run) : out_(out), x_(run.x), derivatives_(run.derivatives) {}
  void begin() override {
    out_.mark();
    std::string h;
    for (const std::string& c : result_columns(derivatives_)) {
      if (!h.empty()) h += ',';
      h += c;
    }
    h += "\r\n";
    out_.write(h);
    out_.mark();
  }
  void row(const fluidsuite::Node& n, const Result& r, std::string_view) override {
    const std::string& notes = notices_.text(r, [&](std::string& field) { put_csv_notices(field, r); });
    const std::string_view status = fluidsuite::status_name(r.status);
    // Each number has room for a whole cell and its comma; of the last 8 bytes, 3 go to the comma
    // after the status and the CRLF.
    char* o = line_.reserve(kRowNumbers * (NumberCache::kMaxText + 1) + status.size() + notes.size() + 8);
    std::size_t k = 0;
    for_each_value(n, x_, r, derivatives_, [&](double v) {
      o = numbers_.put(o, k, v, false);
      *o++ = ',';
      // k is 3 once p, t and x are out, which puts the status at index 3, its place in
      // result_columns.
      if (++k == 3) {
        o = put_text(o, status);
        *o++ = ',';
      }
    });
    // The last number has already written its comma. Without notices the line ends in that comma,
    // which reads as an empty last field.
    o = put_text(o, notes);
    *o++ = '\r';
    *o++ = '\n';
    out_.write(line_.view(o));
    out_.mark();
  }
  void end() override {}

 private:
  common::Output& out_;
  double x_;
  bool derivatives_;
  RowText line_;
  NumberCache numbers_;
  NoticeCache notices_;
};

// Writes one JSON object in pieces: begin opens it as far as the rows array, row adds an element,
// and end closes array and object. The text is complete JSON only after end. Output and run are
// held by reference and have to outlive the writer.
class JsonWriter final : public RowWriter {
 public:
  JsonWriter(common::Output& out, const RunInfo& run) : out_(out), run_(run) {}
  void begin() override {
    out_.mark();
    const fluidsuite::ModelSettings& m = run_.settings;
    std::string t = "{\"setup\": {\"code\": " + std::to_string(run_.code) + ", \"name\": ";
    put_json_string(t, fluidsuite::model(run_.code).name);
    t += ", \"standard_state\": ";
    put_json_string(t, fluidsuite::model(run_.code).standard_state);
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
    const fluidsuite::Grid& g = run_.grid;
    // Both branches close settings and setup and stop right after the "tmin" key, so the lines
    // below serve either. An isochore leaves out pmin, dp and np.
    if (run_.isochore) {
      t += "]}},\n \"isochore\": {";
      t += run_.isochore->density ? "\"density_g_cm3\": " : "\"v_cm3_per_mol\": ";
      put_number(t, run_.isochore->value, true);
      t += ", \"tmin\": ";
    } else {
      t += "]}},\n \"grid\": {\"pmin\": ";
      put_number(t, g.pmin, true);
      t += ", \"dp\": ";
      put_number(t, g.dp, true);
      t += ", \"np\": " + std::to_string(g.np) + ", \"tmin\": ";
    }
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
    // Keys are joined with their punctuation once, at the first row, and then copied.
    if (keys_.empty()) {
      const std::vector<std::string>& cols = result_columns(run_.derivatives);
      // The bound leaves out the last column, notices, whose key is part of the cached notices
      // text. With status skipped too, column 4 has its key at keys_[3], matching the count of
      // numbers in for_each_value.
      for (std::size_t k = 0; k + 1 < cols.size(); ++k) {
        if (k == 3) continue;  // status
        std::string key = k > 0 ? ", \"" : "\"";
        key += cols[k];
        key += "\": ";
        keys_.push_back(std::move(key));
      }
    }
    const std::string& notes = notices_.text(r, [&](std::string& field) {
      field += ", \"notices\": [";
      for (std::size_t i = 0; i < r.notices.size(); ++i) {
        const fluidsuite::Notice& note = r.notices[i];
        field += i ? ", {\"code\": " : "{\"code\": ";
        field += std::to_string(note.code);
        field += ", \"routine\": ";
        put_json_string(field, note.routine);
        field += ", \"text\": ";
        put_json_string(field, note.text);
        field += '}';
      }
      // The brace closes the row's object, so the notices have to be written last.
      field += "]}";
    });
    std::string status;
    put_json_string(status, fluidsuite::status_name(r.status));
    // Of the 32 spare bytes, the row's opening takes at most 5 and the status key 12.
    std::size_t room = notes.size() + status.size() + 32;
    for (const std::string& key : keys_) room += key.size() + NumberCache::kMaxText;
    char* o = text_.reserve(room);
    // The comma goes before a row, not after it, because a writer cannot tell which row is the
    // last.
    o = put_text(o, rows_++ == 0 ? "\n  {" : ",\n  {");
    std::size_t k = 0;
    for_each_value(n, run_.x, r, run_.derivatives, [&](double v) {
      o = put_text(o, keys_[k]);
      o = numbers_.put(o, k, v, true);
      if (++k == 3) {
        o = put_text(o, ", \"status\": ");
        o = put_text(o, status);
      }
    });
    o = put_text(o, notes);
    out_.write(text_.view(o));
    out_.mark();
  }
  void end() override {
    // With no rows the array closes on the same line, as "rows": [].
    out_.write(rows_ > 0 ? "\n ]}\n" : "]}\n");
    out_.mark();
  }

 private:
  common::Output& out_;
  const RunInfo& run_;
  long long rows_ = 0;
  std::vector<std::string> keys_;  // ", \"name\": " of each number
  RowText text_;
  NumberCache numbers_;
  NoticeCache notices_;
};

}  // namespace

void put_csv_notices(std::string& out, const Result& r) {
  if (r.notices.empty()) return;
  std::string list = "[";
  for (std::size_t i = 0; i < r.notices.size(); ++i) {
    if (i) list += ", ";
    put_json_string(list, r.notices[i].text);
  }
  list += ']';
  out += '"';
  // The list brings quotes of its own: a single text a,b goes out as "[""a,b""]". Line breaks are
  // already escaped by put_json_string, so the field holds no raw ones.
  for (const char c : list) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

const std::vector<std::string>& result_columns(bool derivatives) {
  static const auto make = [](bool with) {
    std::vector<std::string> c{"p_bar", "t_kelvin", "x", "status"};
    // Name i belongs to element i of the result's arrays, so the order of the enum has to be
    // theirs.
    const auto per_species = [&](const char* prefix) {
      for (int i = 0; i < kSpeciesCount; ++i)
        c.push_back(prefix + std::string(fluidsuite::species_name(static_cast<fluidsuite::Species>(i))));
    };
    for (const char* prefix : {"y_", "lnf_", "phi_"}) per_species(prefix);
    for (const char* name : {"v_cm3_per_mol", "density_g_cm3", "ln_fo2", "x_o"}) c.push_back(name);
    if (with) {
      for (const char* prefix : {"ln_phi_", "dlnf_dp_", "dlnf_dt_", "vbar_"}) per_species(prefix);
      for (const char* name : {"z", "alpha_per_k", "beta_per_bar", "g_res_j_per_mol", "h_res_j_per_mol",
                               "s_res_j_per_mol_k", "cp_res_j_per_mol_k"})
        c.push_back(name);
    }
    // Last in both lists; the JSON keys and the CSV line rely on that.
    c.push_back("notices");
    return c;
  };
  // Both lists are built at the first call, whichever is asked for, and the references stay good
  // until the program ends.
  static const std::vector<std::string> plain = make(false), with = make(true);
  return derivatives ? with : plain;
}

std::unique_ptr<RowWriter> make_writer(Format format, common::Output& out, const RunInfo& run) {
  switch (format) {
    case Format::Csv: return std::make_unique<CsvWriter>(out, run);
    case Format::Json: return std::make_unique<JsonWriter>(out, run);
    // Leaves the switch for the return below, which also takes a value outside the enum.
    case Format::Zizeriza: break;
  }
  return std::make_unique<ZizerizaWriter>(out, run);
}

void classic_row(std::string& line, const fluidsuite::Node& n, const Result& r) {
  static const common::Layout kRow("(20(G12.6,1X))");
  // Four leading values and up to 12 more, so r.row.n must not exceed 12. Only the first 4 + n are
  // passed on; the zeros after them are not printed.
  common::Value v[16] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                         0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  v[0] = n.p;
  // Only this layout shifts the temperature; CSV and JSON write n.t itself.
  v[1] = n.t - fluidsuite::kRowZeroCelsius;
  v[2] = r.row.ln_fo2;
  v[3] = r.row.x_o;
  for (int k = 0; k < r.row.n; ++k) v[4 + k] = r.row.y[k];
  kRow.write(line, std::span<const common::Value>(v, static_cast<std::size_t>(4 + r.row.n)));
}

}  // namespace fluidcalc
