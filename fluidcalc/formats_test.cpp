/*
 * Checks that CSV and JSON result files, read back by small parsers kept here, give the library's
 * own results bit for bit. Each test computes the expected results straight from fluidsuite, calls
 * run_fluidcalc with matching arguments, and compares the rows in order. read_rows brings both
 * formats into one shape, so a single comparison serves both, and values_of lays out an expected
 * result in the same column order. The first test covers grids written to a file, the second
 * isochores written to standard output. The settings of each case appear twice, as arguments and
 * as values for the library, and have to agree.
 */
#include "fluidcalc/formats.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "fluidcalc/fluidcalc.hpp"
#include "fluidsuite/fluid.hpp"
#include "fluidsuite/grid.hpp"
#include "fluidsuite/isochore.hpp"
#include "common/format.hpp"

namespace fluidcalc {
namespace {

namespace fs = std::filesystem;

// Comparing bytes tells 0.0 from -0.0, which == would not. The NaN clause is needed because a NaN
// read from text need not have the bits of the one computed.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

// A CSV file of RFC 4180: fields split on commas outside quotes, "" in a
// quoted field for one quote, records ended by CRLF (also inside quotes).
std::vector<std::vector<std::string>> read_csv(const std::string& text) {
  // Starts with one empty row, so that rows.back() is there for the first field.
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // A doubled quote has to be tried before a closing one: "a""b" in quotes reads as a"b, where
      // the other order would end the field after a.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().push_back(field);
      field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // A field is stored only at a comma or a CRLF, so the last record needs its CRLF too.
      rows.back().push_back(field);
      field.clear();
      rows.emplace_back();
      ++i;
    } else {
      field += c;
    }
  }
  // The CRLF of the last record has opened one more row, which holds nothing and is dropped.
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

// Enough of JSON for the rows fluidcalc writes.
struct Json {
  // The alternative held is the JSON type, and a default Json is null, the first of them. The
  // accessors throw on another type or an absent key, so a file of the wrong shape fails the test
  // instead of giving a default value.
  std::variant<std::nullptr_t, bool, double, std::string, std::vector<Json>, std::map<std::string, Json>> v;
  const Json& operator[](const std::string& k) const { return std::get<std::map<std::string, Json>>(v).at(k); }
  const std::vector<Json>& list() const { return std::get<std::vector<Json>>(v); }
  // The writer puts null for a number without digits; here it comes back as NaN, which same_bits
  // takes as equal to an expected NaN.
  double number() const { return std::holds_alternative<std::nullptr_t>(v) ? std::nan("") : std::get<double>(v); }
  const std::string& str() const { return std::get<std::string>(v); }
};

// A recursive parser with i as its one position: value reads whatever starts at i and leaves i
// just past it. The text is held by reference and has to outlive the reader.
struct JsonReader {
  const std::string& s;
  std::size_t i = 0;
  void blank() {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  }
  Json value() {
    blank();
    const char c = s.at(i);
    if (c == '{') {
      std::map<std::string, Json> m;
      ++i;
      blank();
      // The comma operator steps over the brace first and then yields the empty map; the other
      // early returns work the same way.
      if (s[i] == '}') return {(++i, m)};
      for (;;) {
        blank();
        const std::string k = string();
        blank();
        EXPECT_EQ(s[i++], ':');
        m[k] = value();
        blank();
        // One step passes either the closing brace or the separator; anything but a brace is taken
        // as a comma and leads to the next key.
        if (s[i++] == '}') return {m};
      }
    }
    if (c == '[') {
      std::vector<Json> l;
      ++i;
      blank();
      if (s[i] == ']') return {(++i, l)};
      for (;;) {
        l.push_back(value());
        blank();
        if (s[i++] == ']') return {l};
      }
    }
    if (c == '"') return {string()};
    if (s.compare(i, 4, "null") == 0) return {(i += 4, nullptr)};
    if (s.compare(i, 4, "true") == 0) return {(i += 4, true)};
    if (s.compare(i, 5, "false") == 0) return {(i += 5, false)};
    // strtod also finds where the number ends: for "0.5," it stops at the comma and i moves on by
    // 3.
    char* end = nullptr;
    const double d = std::strtod(s.c_str() + i, &end);
    i = static_cast<std::size_t>(end - s.c_str());
    return {d};
  }
  std::string string() {
    std::string out;
    EXPECT_EQ(s[i++], '"');
    while (s[i] != '"') {
      if (s[i] == '\\') {
        ++i;
        switch (s[i]) {
          case 'n': out += '\n'; break;
          case 't': out += '\t'; break;
          case 'r': out += '\r'; break;
          // Reads the four hex digits after the u into one char, enough for the writer, which uses
          // this form only below 0x20. Adding 4 leaves i on the last digit, and the ++i below
          // passes it.
          case 'u': out += static_cast<char>(std::strtol(s.substr(i + 1, 4).c_str(), nullptr, 16)); i += 4; break;
          default: out += s[i];
        }
      } else {
        out += s[i];
      }
      ++i;
    }
    ++i;
    return out;
  }
};

// The values of a result in the order of the files' columns (but status and notices).
std::vector<double> values_of(const fluidsuite::Node& n, double x, const fluidsuite::Result& r,
                              bool derivatives = false) {
  // Spells the order out again instead of sharing the writers' for_each_value, so a change of
  // order there alone makes the comparison fail.
  std::vector<double> v{n.p, n.t, x};
  for (const double y : r.y) v.push_back(y);
  for (const double y : r.ln_f) v.push_back(y);
  for (const double y : r.phi) v.push_back(y);
  v.push_back(r.v_cm3_per_mol);
  v.push_back(r.density_g_cm3);
  v.push_back(r.ln_fo2);
  v.push_back(r.x_o);
  if (!derivatives) return v;
  if (!r.derivatives) {  // a row without them: NaN
    // The new elements, four for each species and seven more, are the NaN values the writers give
    // for such a row.
    v.resize(v.size() + 4 * fluidsuite::kSpeciesCount + 7, std::numeric_limits<double>::quiet_NaN());
    return v;
  }
  const fluidsuite::Derivatives& d = *r.derivatives;
  for (const auto* a : {&d.ln_phi, &d.dlnf_dp, &d.dlnf_dt, &d.vbar}) v.insert(v.end(), a->begin(), a->end());
  for (const double q : {d.z, d.alpha_per_k, d.beta_per_bar, d.g_res_j_per_mol, d.h_res_j_per_mol,
                         d.s_res_j_per_mol_k, d.cp_res_j_per_mol_k})
    v.push_back(q);
  return v;
}

// The rows of a CSV or JSON result file: the values in the order of
// values_of, the statuses, the notices, and the JSON document.
struct Rows {
  std::vector<std::vector<double>> got;
  std::vector<std::string> status;
  std::vector<std::vector<std::string>> notices;  // each node's notice texts
  Json doc;
};
Rows read_rows(const std::string& format, const std::string& text, bool derivatives = false) {
  Rows r;
  // These names refer to the members of r, so filling them fills the value returned.
  auto& [got, status, notices, doc] = r;
  if (format == "csv") {
    const auto rows = read_csv(text);
    EXPECT_EQ(rows[0], result_columns(derivatives));
    for (std::size_t k = 1; k < rows.size(); ++k) {
      std::vector<double> v;
      // Leaves out the status at index 3 and the notices at the end, so field 4 of the file
      // becomes value 3, as in values_of.
      for (std::size_t i = 0; i + 1 < rows[k].size(); ++i) {
        if (i == 3) continue;
        v.push_back(std::strtod(rows[k][i].c_str(), nullptr));
      }
      got.push_back(v);
      status.push_back(rows[k][3]);
      // The notices field: empty, or a JSON array of the texts.
      std::vector<std::string> texts;
      if (!rows[k].back().empty()) {
        // read_csv has already undone the doubled quotes, so the field is plain JSON text here.
        JsonReader field{rows[k].back()};
        const Json list = field.value();
        for (const Json& t : list.list()) texts.push_back(t.str());
        // The array has to take up the whole field; text left after it would show as i stopping
        // short.
        EXPECT_EQ(field.i, rows[k].back().size());
      }
      notices.push_back(texts);
    }
  } else {
    JsonReader reader{text};
    doc = reader.value();
    for (const Json& row : doc["rows"].list()) {
      std::vector<double> v;
      // Values are fetched by column name, so the order of keys within a JSON row is not checked,
      // but an absent key throws.
      for (const std::string& col : result_columns(derivatives))
        if (col != "status" && col != "notices") v.push_back(row[col].number());
      got.push_back(v);
      status.push_back(row["status"].str());
      std::vector<std::string> texts;
      for (const Json& n : row["notices"].list()) texts.push_back(n["text"].str());
      notices.push_back(texts);
    }
  }
  return r;
}

std::vector<std::string> notices_of(const fluidsuite::Result& r) {
  std::vector<std::string> t;
  for (const fluidsuite::Notice& n : r.notices) t.push_back(n.text);
  return t;
}

// CSV and JSON read back give the library's results bit for bit, statuses and
// notices too (each notice of a node apart, the CSV field parsed back as the
// list JSON holds), for codes with warnings, failed nodes and a stop among
// them, with their derivatives when asked for (NaN at a failed node).
TEST(ResultFiles, CsvAndJsonReadBackAsTheLibrarysResults) {
  struct Case {
    std::vector<std::string> args;
    fluidsuite::Choices choices;
    int code;
    double x;
    bool derivatives = false;
  };
  // The same choices as the arguments of the code 19 case below; changing one side alone would
  // compare two different setups.
  fluidsuite::Choices fs2;
  fs2.sulphur_buffer = 3;
  fs2.log_fs2 = -2;
  fs2.xs = 0.1;
  // The text 0.3333333333333333 reads as the same double as 1.0 / 3.0, so even the x column can be
  // compared bit for bit.
  const Case cases[] = {
      {{"--code", "1", "--x", "0.5"}, {}, 1, 0.5},      // kol678 below about 564 K
      {{"--code", "3", "--x", "0.3"}, {}, 3, 0.3},      // the notice below 5 kbar
      {{"--code", "4", "--x", "0.5"}, {}, 4, 0.5},      // kol035 once, a stop near 300 K
      {{"--code", "11", "--x", "0.3333333333333333"}, {}, 11, 1.0 / 3.0},  // failed nodes
      {{"--code", "19", "--sulphur-buffer", "3", "--log-fs2", "-2", "--xs", "0.1", "--x", "0.3"}, fs2, 19, 0.3},
      {{"--code", "4", "--x", "0.5", "--derivatives"}, {}, 4, 0.5, true},
      {{"--code", "6", "--x", "0.3", "--derivatives"}, {}, 6, 0.3, true},
      {{"--code", "11", "--x", "0.3333333333333333", "--derivatives"}, {}, 11, 1.0 / 3.0, true},
  };
  for (const Case& c : cases) {
    // Codes 4 and 19 get a smaller grid: pressures 100, 3050 and 6000 with temperatures 290, 670
    // and 1050, 9 nodes where the other grid has 3 by 5.
    const bool slow = c.code == 4 || c.code == 19;
    const std::vector<std::string> grid = slow ? std::vector<std::string>{"--p", "100:6000:2950", "--t", "290:1050:380"}
                                               : std::vector<std::string>{"--p", "1000:9000:4000", "--t", "300:1100:200"};
    // Has to repeat the ranges of the argument strings above, number for number.
    const fluidsuite::Grid g = slow ? fluidsuite::make_grid(100, 6000, 2950, 290, 1050, 380)
                                    : fluidsuite::make_grid(1000, 9000, 4000, 300, 1100, 200);
    std::vector<fluidsuite::Node> nodes;
    std::vector<fluidsuite::Result> want;
    fluidsuite::Fluid fluid{fluidsuite::Setup(c.code, c.choices)};
    // Nodes are kept beside their results, in the order run_grid hands them over. The file's rows
    // are compared in that order, though the run uses four jobs.
    fluidsuite::run_grid(fluid, g, c.x, fluidsuite::Request{.derivatives = c.derivatives}, [&](const fluidsuite::Node& n, const fluidsuite::Result& r) {
      nodes.push_back(n);
      want.push_back(r);
      return true;
    });
    for (const char* format : {"csv", "json"}) {
      SCOPED_TRACE(std::string(format) + " code " + std::to_string(c.code));
      // mkdtemp writes the name it picks into this array, so it cannot be a string literal.
      char tmpl[] = "/tmp/fluidcalc_formats_XXXXXX";
      const std::string dir = mkdtemp(tmpl);
      std::vector<std::string> args = c.args;
      args.insert(args.end(), grid.begin(), grid.end());
      for (const std::string a : {"--format", format, "-o", "out", "--jobs", "4"}) args.push_back(a);
      std::istringstream in;
      std::ostringstream out, err;
      Environment env;
      env.cores = 4;
      ASSERT_EQ(run_fluidcalc(args, in, out, err, common::WorkDir(dir), env), 0) << err.str();
      // Binary mode keeps each CRLF as written, which read_csv relies on to end a record.
      std::ifstream f(dir + "/out", std::ios::binary);
      std::stringstream text;
      text << f.rdbuf();
      // The text is already in memory, so the directory can go before the comparisons, some of
      // which may leave the test early.
      fs::remove_all(dir);
      const Rows rows = read_rows(format, text.str(), c.derivatives);
      if (std::string(format) == "json") {
        EXPECT_EQ(rows.doc["setup"]["code"].number(), c.code);
        EXPECT_EQ(rows.doc["grid"]["np"].number(), g.np);
      }
      const auto& [got, status, notices, doc] = rows;
      // An ASSERT, not an EXPECT: the loop below indexes got by the rows of want, and a shorter
      // file would be read past its end.
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t k = 0; k < want.size(); ++k) {
        const std::vector<double> v = values_of(nodes[k], c.x, want[k], c.derivatives);
        ASSERT_EQ(got[k].size(), v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
          EXPECT_TRUE(same_bits(got[k][i], v[i])) << "row " << k << " column " << i << ": " << got[k][i] << " vs " << v[i];
        EXPECT_EQ(status[k], fluidsuite::status_name(want[k].status));
        EXPECT_EQ(notices[k], notices_of(want[k]));
      }
    }
  }
}

// An isochore run: one row per temperature of --t, the library's isochore
// there bit for bit (p_bar the pressure found, "no root" rows included), on
// one thread or several, however many temperatures (the run computes and
// writes them a block at a time); the JSON header names the isochore.
TEST(ResultFiles, IsochoreRowsAreTheLibrarysIsochores) {
  struct Case {
    std::vector<std::string> args;
    int code;
    double x, value;
    bool density;
    bool derivatives = false;  // at the pressure found, NaN where none is
    double dt = 50;            // K, from 300 to 1300 K
  };
  // The third case passes no --x, so its x of 1 has to be the value the run takes by default.
  const Case cases[] = {
      {{"--code", "5", "--x", "0.3", "--isochore", "40"}, 5, 0.3, 40, false},
      {{"--code", "18", "--x", "0", "--density", "1.05"}, 18, 0, 1.05, true},  // no root at the low temperatures
      {{"--code", "4", "--density", "0.9"}, 4, 1, 0.9, true, false, 250},
      {{"--code", "18", "--x", "0.2", "--density", "1.05", "--derivatives"}, 18, 0.2, 1.05, true, true},
      {{"--code", "0", "--x", "0.3", "--isochore", "60"}, 0, 0.3, 60, false, false, 0.1},  // 10 001, blocks of 4096
  };
  for (const Case& c : cases) {
    const double tmin = 300, tmax = 1300, dt = c.dt;
    std::vector<fluidsuite::IsochorePoint> want;
    std::vector<double> ts;
    fluidsuite::Fluid fluid{fluidsuite::Setup(c.code)};
    // Steps before it tests, and so starts one dt early: 250 + 50 gives the first 300.
    // Temperatures are summed up rather than computed as tmin + k * dt, which can round
    // differently for a dt of 0.1, and the t column is compared bit for bit.
    for (double t = tmin - dt; (t = t + dt) <= tmax;) {
      ts.push_back(t);
      want.push_back(c.density ? fluidsuite::isochore_density(fluid, c.value, t, c.x)
                               : fluidsuite::isochore(fluid, c.value, t, c.x));
      // The isochore gives the pressure; a second evaluation there gives the derivatives. Points
      // without a usable result keep none, and values_of turns that into NaN.
      if (c.derivatives && want.back().result.ok())
        want.back().result.derivatives = fluid.evaluate(want.back().p_bar, t, c.x, {.derivatives = true}).derivatives;
    }
    for (const char* format : {"csv", "json"}) {
      // The same expected rows serve both job counts, so the output must not depend on the number
      // of threads.
      for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(std::string(format) + " code " + std::to_string(c.code) + " jobs " + jobs);
        std::vector<std::string> args = c.args;
        // The step goes through common::shortest so that the run reads back the very double used
        // in the loop above.
        for (const std::string& a : {std::string("--t"), "300:1300:" + common::shortest(dt), std::string("--format"), std::string(format), std::string("--jobs"),
                                      std::string(jobs)})
          args.push_back(a);
        std::istringstream in;
        std::ostringstream out, err;
        char tmpl[] = "/tmp/fluidcalc_isochore_XXXXXX";
        const std::string dir = mkdtemp(tmpl);
        ASSERT_EQ(run_fluidcalc(args, in, out, err, common::WorkDir(dir), Environment{}), 0) << err.str();
        EXPECT_TRUE(fs::is_empty(dir));  // the rows go to standard output
        fs::remove_all(dir);
        const Rows rows = read_rows(format, out.str(), c.derivatives);
        ASSERT_EQ(rows.got.size(), want.size());
        int none = 0;
        for (std::size_t k = 0; k < want.size(); ++k) {
          // values_of reads only the pressure and temperature of a node, so the three leading
          // zeros do not matter.
          const std::vector<double> v =
              values_of({0, 0, 0, want[k].p_bar, ts[k]}, c.x, want[k].result, c.derivatives);
          ASSERT_EQ(rows.got[k].size(), v.size());
          for (std::size_t i = 0; i < v.size(); ++i)
            EXPECT_TRUE(same_bits(rows.got[k][i], v[i])) << "row " << k << " column " << i;
          EXPECT_EQ(rows.status[k], fluidsuite::status_name(want[k].result.status));
          EXPECT_EQ(rows.notices[k], notices_of(want[k].result));
          none += want[k].result.status == fluidsuite::Status::no_root;
        }
        // Makes sure the code 18 cases still contain rows without a root; otherwise such rows
        // could drop out of the test unnoticed.
        if (c.code == 18) {
          EXPECT_GT(none, 0);
        }
        if (std::string(format) == "json") {
          const Json& iso = rows.doc["isochore"];
          // The header's key depends on what was held fixed, as in JsonWriter::begin.
          EXPECT_EQ(iso[c.density ? "density_g_cm3" : "v_cm3_per_mol"].number(), c.value);
          // Counts the temperatures: 21 for the 50 K step, 5 for 250 K.
          EXPECT_EQ(iso["nt"].number(), static_cast<double>(want.size()));
        }
      }
    }
  }
}

}  // namespace
}  // namespace fluidcalc
