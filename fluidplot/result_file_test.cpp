#include "fluidplot/result_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "fluidplot/result_file_test_support.hpp"

namespace fluidplot {
namespace {

std::string testdata(const std::string& name) {
  std::ifstream is(std::string(FLUIDPLOT_TESTDATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(is.is_open()) << name;
  std::stringstream ss;
  ss << is.rdbuf();
  return ss.str();
}

ResultFile parse(const std::string& text) {
  std::istringstream is(text);
  return read_result_file(is);
}

// The message of a file that must be refused.
std::string refusal(const std::string& text) {
  try {
    parse(text);
  } catch (const ReadError& e) {
    std::string all;
    for (const std::string& l : e.lines) all += l + "\n";
    return all;
  }
  ADD_FAILURE() << "accepted:\n" << text;
  return {};
}

TEST(ColumnInfo, SpeciesFollowFromTheColumnCount) {
  struct Case {
    int n;
    std::vector<std::string> tail;  // names after p, T, ln f(O2), X(O)
    std::string codes;
  };
  const Case cases[] = {
      {3, {"0", "0", "0"}, "0 to 6, 13 to 15, 18"},
      {6, {"y(H2O)", "y(H2)", "y(O2)", "0", "0", "0"}, "16"},
      {7, {"y(H2O)", "y(H2)", "y(H2S)", "y(SO2)", "0", "0", "0"}, "17"},
      {8, {"y(H2O)", "y(CO2)", "y(CO)", "y(CH4)", "y(H2)", "y(H2S)", "0", "0"}, "7 to 11"},
      {11, {"y(H2O)", "y(CO2)", "y(CO)", "y(CH4)", "y(H2)", "y(H2S)", "y(SO2)", "y(COS)", "0", "0", "0"}, "19 to 23"},
      {12,
       {"y(H2O)", "y(CO2)", "y(CO)", "y(CH4)", "y(H2)", "y(H2S)", "y(O2)", "y(SO2)", "y(COS)", "0", "0", "0"},
       "12"},
  };
  for (const Case& c : cases) {
    ColumnInfo info;
    ASSERT_TRUE(column_info(c.n, info)) << c.n;
    std::vector<std::string> want = {"p(bar)", "T(C)", "ln(fO2)", "X(O)"};
    want.insert(want.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(info.names, want) << c.n;
    EXPECT_EQ(info.codes, c.codes);
    ASSERT_EQ(info.species.size(), static_cast<std::size_t>(c.n));
    for (int k = 0; k < c.n; ++k) EXPECT_EQ(info.species[k].empty(), c.tail[k] == "0");
  }
  ColumnInfo info;
  for (int n : {0, 1, 2, 4, 5, 9, 10, 13, 16, -8}) EXPECT_FALSE(column_info(n, info)) << n;
}

TEST(ParseCell, FieldsOfTheRowLayout) {
  struct Case {
    std::string field;
    bool ok;
    Cell cell;
    double value;  // NaN for a gap
    std::string text;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {" 1000.00     ", true, Cell::Value, 1000.0, "1000.00"},
      {"0.496555E-02 ", true, Cell::Value, 0.496555e-2, "0.496555E-02"},
      {"-.111022E-15 ", true, Cell::Value, -0.111022e-15, "-.111022E-15"},
      {" 0.100000-119", true, Cell::Value, 0.1e-119, "0.100000E-119"},
      {"-0.255000+102", true, Cell::Value, -0.255e102, "-0.255000E+102"},
      {"  -0.000000  ", true, Cell::Value, -0.0, "-0.000000"},
      {"         NaN ", true, Cell::NaN, nan, "NaN"},
      {"    Infinity ", true, Cell::Infinite, nan, "NaN"},
      {"   -Infinity ", true, Cell::Infinite, nan, "NaN"},
      {"************ ", true, Cell::Asterisks, nan, "NaN"},
      {"     abc     ", false, Cell::Value, nan, "abc"},
      {"      1.5+2  ", false, Cell::Value, nan, "1.5+2"},
      {"    inf      ", false, Cell::Value, nan, "inf"},
  };
  for (const Case& c : cases) {
    double v = 0;
    Cell cell = Cell::Value;
    std::string text;
    EXPECT_EQ(parse_cell(c.field, v, cell, text), c.ok) << c.field;
    EXPECT_EQ(text, c.text) << c.field;
    if (!c.ok) continue;
    EXPECT_EQ(cell, c.cell) << c.field;
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(v)) << c.field;
    } else {
      EXPECT_DOUBLE_EQ(v, c.value) << c.field;
      EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.field;
    }
  }
}

// Files written by fluidcalc itself.
TEST(ReadResultFile, FilesWrittenByFluidcalc) {
  struct Case {
    std::string file;
    int n, nt, np;
    std::size_t rows;
    double dt, dp, tmin, pmin;
  };
  const Case cases[] = {
      {"code0_grid.out", 3, 5, 5, 25, 100, 1000, 673.15, 1000},
      {"code8_grid.out", 8, 13, 5, 65, 50, 2000, 673.15, 1000},
      {"code12_grid.out", 12, 5, 3, 15, 100, 2000, 773.15, 1000},
      {"code16_grid.out", 6, 5, 3, 15, 100, 2000, 773.15, 1000},
      {"code19_nan.out", 11, 2, 2, 4, 150, 4000, 900, 2000},
      {"code4_stopped.out", 3, 3, 1, 1, 10, 100, 280, 100},  // stopped after its first row
      {"code8_one_node.out", 8, 1, 1, 1, 100, 1000, 900, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const ResultFile f = parse(testdata(c.file));
    EXPECT_EQ(f.cols.n, c.n);
    EXPECT_EQ(f.nt, c.nt);
    EXPECT_EQ(f.np, c.np);
    EXPECT_EQ(f.rows, static_cast<long long>(c.rows));
    EXPECT_EQ(f.kept.size(), c.rows);  // a grid this small keeps every row
    EXPECT_EQ(f.torn_line, 0);
    EXPECT_EQ(f.dt, c.dt);
    EXPECT_EQ(f.dp, c.dp);
    EXPECT_EQ(f.tmin, c.tmin);
    EXPECT_EQ(f.pmin, c.pmin);
    for (const Row& r : f.kept) {
      ASSERT_EQ(r.v.size(), static_cast<std::size_t>(4 + c.n));
      // The species fractions of a complete row sum to 1 (6 digits each).
      if (c.n == 3 || std::isnan(r.v[4])) continue;
      double sum = 0;
      for (int k = 4; k < 4 + c.n; ++k) sum += r.v[k];
      EXPECT_NEAR(sum, 1.0, 2e-5) << "line " << r.line;
    }
  }
}

TEST(ReadResultFile, ValuesAndGapsOfARealFile) {
  const ResultFile f = parse(testdata("code19_nan.out"));
  // First row: p and T, then NaN from ln f(O2) through the last species.
  ASSERT_NE(f.row(0, 0), nullptr);
  ASSERT_NE(f.row(0, 1), nullptr);
  const Row& r = *f.row(0, 0);
  EXPECT_EQ(r.line, 5);
  EXPECT_EQ(r.v[0], 2000.0);
  EXPECT_EQ(r.v[1], 626.850);
  for (int k = 2; k < 12; ++k) {
    EXPECT_TRUE(std::isnan(r.v[k])) << k;
    EXPECT_EQ(r.cell[k], Cell::NaN);
    EXPECT_EQ(r.text[k], "NaN");
  }
  EXPECT_EQ(r.v[12], 0.0);
  EXPECT_EQ(r.cell[12], Cell::Value);
  // Second row: written values, as printed.
  const Row& s = *f.row(0, 1);
  EXPECT_EQ(s.v[2], -46.4245);
  EXPECT_EQ(s.v[6], 0.496555E-02);
  EXPECT_EQ(s.text[6], "0.496555E-02");
  EXPECT_EQ(s.v[10], 0.248212E-07);
  // Grid coordinates as fluidcalc forms them, 273.15 in single precision.
  EXPECT_DOUBLE_EQ(f.node_t(1), 1050 - 273.1499938964844);
  EXPECT_EQ(f.node_p(1), 6000.0);
}

// A header of 3 x 2 nodes (T 673.15, 773.15, 873.15 K; p 1000, 2000 bar) and
// rows made to measure.
std::string header(int n = 3, int nt = 3, int np = 2) {
  return "           " + std::to_string(n) +
         "\n    100.000000000000        1000.00000000000        673.150000000000     \n"
         "    1000.00000000000     \n" +
         "            " + std::to_string(nt) + "           " + std::to_string(np) + "\n";
}
std::string row(const std::string& p, const std::string& t, const std::string& last = " 0.00000     ") {
  auto field = [](std::string s) {
    s.insert(0, 12 - s.size(), ' ');
    return s + " ";
  };
  return field(p) + field(t) + field("0.00000") + field("0.411765") + field("0.00000") + field("0.00000") + last +
         "\n";
}
std::string rows6() {
  return row("1000.00", "400.000") + row("2000.00", "400.000") + row("1000.00", "500.000") +
         row("2000.00", "500.000") + row("1000.00", "600.000") + row("2000.00", "600.000");
}

TEST(ReadResultFile, MadeToMeasure) {
  const ResultFile f = parse(header() + rows6());
  EXPECT_EQ(f.rows, 6);
  EXPECT_EQ(f.row(2, 1)->v[1], 600.0);
  // Trailing blanks cut by an editor and a blank line at the end are fine.
  std::string cut = header() + rows6() + "\n";
  const std::size_t last = cut.rfind("0.00000     \n");
  cut.replace(last, 13, "0.00000\n");
  EXPECT_EQ(parse(cut).rows, 6);
  // Fewer rows than the header announces: read as far as they go.
  const ResultFile two = parse(header() + row("1000.00", "400.000") + row("2000.00", "400.000"));
  EXPECT_EQ(two.rows, 2);
  EXPECT_EQ(two.row(1, 0), nullptr);
}

TEST(ReadResultFile, RefusesMalformedFiles) {
  struct Case {
    std::string text;
    std::string says;
  };
  const Case cases[] = {
      {"", "zizeriza.out is empty"},
      {"           3\n", "ends inside its header, where record 2, dt should be (line 2)"},
      {"           x\n", "line 1: \"x\" is not an integer (header: record 1, the column count)"},
      {"           5\n", "a column count of 5; fluidcalc writes 3, 6, 7, 8, 11 or 12"},
      {"           3\n 100. 1000. abc\n 1000.\n 3 2\n", "line 2: \"abc\" is not a number (header: record 2, tmin)"},
      {"           3\n 100. 1000. 673.15\n 1000.\n 3\n", "where record 3, np should be (line 5)"},
      {header(3, 0, 2), "a grid without nodes (nt = 0, np = 2)"},
      {header(3, -1, 2), "negative node counts"},
      {header(), "holds no rows; its header announces 6"},
      {header() + rows6() + row("1000.00", "700.000") + row("2000.00", "700.000"),
       "holds 8 rows, but its header announces 6 (3 temperatures x 2 pressures)\n"
       "the header does not describe these rows"},
      {header() + row("1000.00", "400.000") + " 2000.00      400.000\n" + row("1000.00", "500.000"),
       "line 6: 2 values; a row of this file holds 7"},
      {header() + row("1000.00", "400.000") + " 2000.00      400.000\n\n" + row("1000.00", "500.000"),
       "line 6: 2 values; a row of this file holds 7"},
      {header() + row("1000.00", "400.000") + row("2000.00", "400.000", " 0.00000      0.00000"),
       "line 6: more than 7 values"},
      {header() + row("1000.00", "400.000", "   1.5+2     "), "line 5, column 7 (0): \"1.5+2\" is not a number"},
      {header() + row("1000.00", "400.000") + row("3000.00", "400.000"),
       "line 6: p = 3000.00 bar, T = 400.000 C, but the header puts row 2 at p = 2000 bar, T = 400 C"},
      {header() + row("1000.00", "400.000") + row("2000.00", "500.000"), "but the header puts row 2"},
      {header() + row("NaN", "400.000"), "line 5: p = NaN bar"},
  };
  for (const Case& c : cases) {
    const std::string said = refusal(c.text);
    EXPECT_NE(said.find(c.says), std::string::npos) << "said: " << said << "wanted: " << c.says;
  }
}

// The file ends inside its last row (a full disk): the row is left out and
// the run reads as one that stopped part way. Only the last line may be torn.
TEST(ReadResultFile, ATornLastRowIsLeftOut) {
  const std::string five = header() + row("1000.00", "400.000") + row("2000.00", "400.000") +
                           row("1000.00", "500.000") + row("2000.00", "500.000") + row("1000.00", "600.000");
  const std::string last = row("2000.00", "600.000");  // 7 fields of 13 columns and its line break
  ASSERT_EQ(last.size(), 7u * 13 + 1);
  struct Case {
    std::string tail;  // after the five whole rows
    bool torn;
  };
  const Case cases[] = {
      {last.substr(0, 30), true},              // cut in its third field, no line break
      {last.substr(0, 26), true},              // cut after two whole fields
      {last.substr(0, 7 * 13 - 3), true},      // "0.0000" of "0.00000": reads as a number, digits lost
      {" 2000.00      600.000\n", true},       // fewer fields, with its line break
      {" 2000.00      600.000\n\n  \n", true},  // then blank lines
      {last.substr(0, 7 * 13), false},         // whole, without a line break
      {last.substr(0, 7 * 13 - 1), false},     // whole but its closing blank
      {last, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("tail: \"" + c.tail + "\"");
    const ResultFile f = parse(five + c.tail);
    EXPECT_EQ(f.rows, c.torn ? 5 : 6);
    EXPECT_EQ(f.torn_line, c.torn ? 10 : 0);
    EXPECT_EQ(f.row(2, 1) == nullptr, c.torn);
    ASSERT_NE(f.row(2, 0), nullptr);
    EXPECT_EQ(f.row(2, 0)->v[1], 600.0);
  }
  // A torn row is no value of the file: a cut "0.496555E-02" reads as 0.496555.
  const ResultFile f = parse(five + row("2000.00", "600.000", "0.496555E-02").substr(0, 7 * 13 - 3));
  EXPECT_EQ(f.stats[6].hi, 0.0);
  // CR LF line breaks are line breaks.
  std::string crlf = five + last;
  for (std::size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2)) crlf.insert(at, "\r");
  EXPECT_EQ(parse(crlf).torn_line, 0);
  EXPECT_EQ(parse(crlf).rows, 6);

  const std::string said = refusal(header() + row("1000.00", "400.000").substr(0, 40));
  EXPECT_NE(said.find("zizeriza.out holds no whole row: line 5, its first, is torn"), std::string::npos) << said;
  // A torn row that is not the last line is a malformed row.
  EXPECT_NE(refusal(five + last.substr(0, 30) + "\n" + row("1000.00", "700.000")).find("line 10: 2 values"),
            std::string::npos);
}

// A header may claim any grid: over a short file it is a run that stopped
// part way, and nothing is sized by its counts.
TEST(ReadResultFile, LyingCountsOverATinyFile) {
  struct Case {
    int nt, np;
    long long nodes;
  };
  const Case cases[] = {
      {2147483647, 2147483647, 4611686014132420609LL},
      {1, 2147483647, 2147483647},
      {2147483647, 1, 2147483647},
      {100000, 100000, 10000000000LL},
      {3, 70000, 210000},  // an axis longer than the one added up in full
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nt) + " x " + std::to_string(c.np));
    testing::Grid g;
    g.nt = c.nt;
    g.np = c.np;
    g.rows = 2;
    const std::string text = testing::grid_file(g);
    const ResultFile f = parse(text);
    EXPECT_EQ(f.nodes(), c.nodes);
    EXPECT_EQ(f.rows, 2);
    ASSERT_NE(f.row(0, 0), nullptr);  // the second row is kept where its node is drawn
    EXPECT_LE(f.kept.size(), 2u);
    EXPECT_LE(f.keep_t.size(), static_cast<std::size_t>(kAxisLimit + kMaxPanels));
    EXPECT_LE(f.keep_p.size(), static_cast<std::size_t>(kAxisLimit + kMaxPanels));
    EXPECT_LE(f.t_acc.size(), static_cast<std::size_t>(ResultFile::kExactNodes));
    EXPECT_LE(f.p_acc.size(), static_cast<std::size_t>(ResultFile::kExactNodes));
    // The far corner of the grid: beyond the rows and the added-up part of a
    // long axis, the closed form.
    EXPECT_TRUE(std::isfinite(f.node_t(c.nt - 1)));
    if (c.np > ResultFile::kExactNodes) {
      EXPECT_EQ(f.node_p(c.np - 1), g.pmin + (c.np - 1.0) * g.dp);
    }
  }
  const Case refused[] = {{2, -1, 0}, {-2147483647 - 1, 2, 0}};
  for (const Case& c : refused) {
    testing::Grid g;
    g.nt = c.nt;
    g.np = c.np;
    g.rows = 0;
    const std::string said = refusal(testing::grid_header(g) + row("1000.00", "400.000"));
    EXPECT_NE(said.find("zizeriza.out line 4: negative node counts"), std::string::npos) << said;
  }
  for (const char* count : {"2147483648", "99999999999999999999", "-2147483649"}) {
    const std::string said =
        refusal("  8\n 50. 500. 673.15 1000.\n 2 " + std::string(count) + "\n" + row("1000.00", "400.000"));
    EXPECT_NE(said.find("zizeriza.out line 3: \"" + std::string(count) + "\" is out of range (header: record 3, np)"),
              std::string::npos)
        << said;
  }
}

// Each row is checked against its own node, found from its index; the
// coordinates are fluidcalc's repeated additions of the step, which drift
// from pmin + k dp, to the 6 digits a row carries.
TEST(ReadResultFile, PositionsByIndexAsFluidcalcAddsThemUp) {
  testing::Grid g;
  g.nt = 3;
  g.tmin = 300;
  g.dt = 0.1;
  g.pmin = 0.1;
  g.dp = 0.1;
  g.np = 20000;
  std::vector<double> p(g.np), t(g.nt);
  double acc = g.pmin - g.dp;
  int drifted = 0;
  for (int k = 0; k < g.np; ++k) {
    acc = acc + g.dp;
    p[k] = acc;
    if (acc != g.pmin + k * g.dp) ++drifted;
  }
  acc = g.tmin - g.dt;
  for (int k = 0; k < g.nt; ++k) t[k] = acc = acc + g.dt;
  ASSERT_GT(drifted, 1000);  // the point of the grid

  const ResultFile f = parse(testing::grid_file(g));
  EXPECT_EQ(f.rows, f.nodes());
  for (int k = 0; k < g.np; ++k) ASSERT_EQ(f.node_p(k), p[k]) << k;
  for (int k = 0; k < g.nt; ++k) EXPECT_EQ(f.node_t(k), t[k] - static_cast<double>(273.15f));
  // A run stopped after three rows: the nodes it never reached are placed the
  // same along the added-up part of the axis, then by the closed form.
  g.rows = 3;
  const ResultFile stopped = parse(testing::grid_file(g));
  for (int k = 0; k < ResultFile::kExactNodes; ++k) ASSERT_EQ(stopped.node_p(k), p[k]) << k;
  for (int k = ResultFile::kExactNodes; k < g.np; ++k) ASSERT_EQ(stopped.node_p(k), g.pmin + k * g.dp) << k;
  EXPECT_EQ(stopped.node_t(2), t[2] - static_cast<double>(273.15f));

  // A row one node out of place, anywhere in the file, is refused.
  g.rows = -1;
  g.np = 3;
  std::istringstream is(testing::grid_file(g));
  std::string line, out;
  int k = 0;
  while (std::getline(is, line)) {
    // Line 4 + 5 is row 5 (it 1, ip 1): give it the pressure of ip 2.
    if (k++ == 3 + 5) line.replace(0, 12, "    0.300000");
    out += line + "\n";
  }
  const std::string said = refusal(out);
  EXPECT_NE(said.find("zizeriza.out line 9: p = 0.300000 bar, T = 26.9500 C, but the header puts row 5 at p = 0.2 bar, "
                      "T = 26.95 C"),
            std::string::npos)
      << said;
}

TEST(ThinnedAxis, AtMostTheLimitFirstAndLastIncluded) {
  struct Case {
    int count, limit;
    std::size_t size;
    int every;
  };
  const Case cases[] = {
      {1, 300, 1, 1},          {300, 300, 300, 1},     {301, 300, 151, 2},
      {1000, 300, 251, 4},     {1000000, 300, 300, 3345}, {2147483647, 300, 300, 7182220},
      {7, 5, 4, 2},            {6, 5, 4, 2},           {5, 5, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.limit));
    const AxisNodes a = thinned_axis(c.count, c.limit);
    EXPECT_EQ(a.index.size(), c.size);
    EXPECT_EQ(a.every, c.every);
    ASSERT_FALSE(a.index.empty());
    EXPECT_EQ(a.index.front(), 0);
    EXPECT_EQ(a.index.back(), c.count - 1);
    for (std::size_t k = 1; k < a.index.size(); ++k) {
      const long long step = static_cast<long long>(a.index[k]) - a.index[k - 1];
      if (k + 1 < a.index.size()) {
        EXPECT_EQ(step, a.every);
      }
      EXPECT_TRUE(step >= 1 && step <= a.every);
    }
  }
  const std::pair<int, std::vector<int>> panels[] = {
      {5, {0, 1, 2, 3, 4}},
      {17, {0, 2, 4, 6, 8, 10, 12, 14, 16}},
      {1000, {0, 63, 126, 189, 252, 315, 378, 441, 504, 567, 630, 693, 756, 819, 882, 945}},
  };
  for (const auto& [count, want] : panels) EXPECT_EQ(panel_axis(count).index, want) << count;
  const AxisNodes most = panel_axis(2147483647);
  EXPECT_EQ(most.every, 134217728);
  EXPECT_EQ(most.index.size(), 16u);
  EXPECT_EQ(most.index.back(), 15 * 134217728);
}

TEST(Num, ShortNumbersForMessages) {
  EXPECT_EQ(num(1000), "1000");
  EXPECT_EQ(num(1273.15 - 273.1499938964844), "1000");
  EXPECT_EQ(num(626.85000610351562), "626.85");
  EXPECT_EQ(num(0.000656927), "0.000656927");
  EXPECT_EQ(num(1e-5), "1e-05");
  EXPECT_EQ(num(std::nan("")), "NaN");
}

}  // namespace
}  // namespace fluidplot
