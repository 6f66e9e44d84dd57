#include "fluidplot/result_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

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
    EXPECT_EQ(f.rows.size(), c.rows);
    EXPECT_EQ(f.dt, c.dt);
    EXPECT_EQ(f.dp, c.dp);
    EXPECT_EQ(f.tmin, c.tmin);
    EXPECT_EQ(f.pmin, c.pmin);
    for (const Row& r : f.rows) {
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
  const Row& r = f.rows[0];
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
  const Row& s = f.rows[1];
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
  EXPECT_EQ(f.rows.size(), 6u);
  EXPECT_EQ(f.rows[5].v[1], 600.0);
  // Trailing blanks cut by an editor and a blank line at the end are fine.
  std::string cut = header() + rows6() + "\n";
  const std::size_t last = cut.rfind("0.00000     \n");
  cut.replace(last, 13, "0.00000\n");
  EXPECT_EQ(parse(cut).rows.size(), 6u);
  // Fewer rows than the header announces: read as far as they go.
  EXPECT_EQ(parse(header() + row("1000.00", "400.000") + row("2000.00", "400.000")).rows.size(), 2u);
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
      {header() + row("1000.00", "400.000") + " 2000.00      400.000\n", "line 6: 2 values; a row of this file holds 7"},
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
