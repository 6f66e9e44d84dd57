/*
 * Checks the gnuplot scripts as text, without running gnuplot. Test data files are read into a
 * ResultFile, a plot description is filled in by hand, and the script built from both is searched
 * for exact commands. The rows of its inline data block are cut out and compared with those of the
 * file. Column numbers in the plot descriptions count from 0 and those in the scripts from 1, so
 * the expected numbers differ by one throughout.
 */
#include "fluidplot/script.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fluidplot/script_test_support.hpp"

namespace fluidplot {
namespace {

using testing::data_block;
using testing::fields;

// A file of the test data, less its last rows (a run that stopped short).
ResultFile load(const std::string& name, int drop_rows = 0) {
  // Binary mode hands the line ends over as stored. A file that cannot be opened is reported with
  // EXPECT, since ASSERT needs a function returning void.
  std::ifstream is(std::string(FLUIDPLOT_TESTDATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(is.is_open()) << name;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(is, line)) lines.push_back(line);
  // drop_rows must not exceed the number of lines: the subtraction is unsigned and would wrap.
  // Header lines count as lines too.
  lines.resize(lines.size() - drop_rows);
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  std::istringstream in(text);
  return read_result_file(in);
}

// A plain substring search, so a pattern ending in "\n" also pins the end of the command:
// "[400:1000]\n" allows nothing after the bracket.
bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

TEST(ContourLevels, NicelyRoundedAndStrictlyInside) {
  struct Case {
    double lo, hi;
    std::vector<std::string> levels;
    std::string step;
  };
  // The expected steps are a tenth of the span, rounded up to 1, 2, 2.5 or 5 times a power of ten.
  // From -64.7796 to -18.2 the span is 46.58, a tenth is 4.66, so the step is 5 and the levels run
  // from -60 to -20. Bounds that are themselves multiples of the step, like 0.3 and 0.7 with step
  // 0.05, are left out.
  const Case cases[] = {
      {0, 1, {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"}, "0.1"},
      {0, 0.00699527, {"0.001", "0.002", "0.003", "0.004", "0.005", "0.006"}, "0.001"},
      {-64.7796, -18.2, {"-60", "-55", "-50", "-45", "-40", "-35", "-30", "-25", "-20"}, "5"},
      {0.334863, 1, {"0.4", "0.5", "0.6", "0.7", "0.8", "0.9"}, "0.1"},
      {0.3, 0.42, {"0.32", "0.34", "0.36", "0.38", "0.4"}, "0.02"},
      {1000, 26000, {"2500", "5000", "7500", "10000", "12500", "15000", "17500", "20000", "22500", "25000"}, "2500"},
      {0.3, 0.7, {"0.35", "0.4", "0.45", "0.5", "0.55", "0.6", "0.65"}, "0.05"},
      {1e-12, 5.6e-11, {"1e-11", "2e-11", "3e-11", "4e-11", "5e-11"}, "1e-11"},
      {0, 2.4e-9, {"2.5e-10", "5e-10", "7.5e-10", "1e-9", "1.25e-9", "1.5e-9", "1.75e-9", "2e-9", "2.25e-9"}, "2.5e-10"},
      {5, 5, {}, ""},
      // Wider than the largest double; narrower than a level can be placed in.
      {-0.9e308, 0.9e308, {"-8e307", "-6e307", "-4e307", "-2e307", "0", "2e307", "4e307", "6e307", "8e307"}, "2e307"},
      {0, 1e-310, {}, ""},
      {1, 1 + 4e-16, {}, ""},
  };
  for (const Case& c : cases) {
    const Levels lv = contour_levels(c.lo, c.hi);
    // Compared as strings, so the spelling counts too: "1e-9" and "1e-09" would differ.
    EXPECT_EQ(lv.text, c.levels) << c.lo << " " << c.hi;
    if (!c.levels.empty()) {
      EXPECT_EQ(lv.step, c.step) << c.lo << " " << c.hi;
    }
  }
}

TEST(GnuplotLabel, SubscriptsAndUnits) {
  // A unit in parentheses is set off by a space, while a species in parentheses is not; a formula
  // without digits, such as COS, stays unchanged.
  const std::pair<std::string, std::string> cases[] = {
      {"p(bar)", "p (bar)"}, {"T(C)", "T (°C)"},  {"ln(fO2)", "ln f(O_2)"}, {"X(O)", "X(O)"},
      {"y(H2O)", "y(H_2O)"}, {"y(CH4)", "y(CH_4)"}, {"CO2", "CO_2"},         {"y(COS)", "y(COS)"},
  };
  for (const auto& [name, label] : cases) EXPECT_EQ(gnuplot_label(name), label) << name;
}

TEST(ContourScript, ColumnAxesLabelsLevelsAndGrid) {
  const ResultFile f = load("code8_grid.out");
  ContourPlot c;
  c.column = 7;  // y(CH4), column 8 of the file
  ASSERT_TRUE(column_range(f, c.column, c.lo, c.hi));
  EXPECT_EQ(c.lo, 0);
  // Exact equality holds because the literal has the digits of the file and both are read as the
  // same double.
  EXPECT_EQ(c.hi, 0.699527E-02);
  c.levels = contour_levels(c.lo, c.hi);
  const std::string s = contour_script(f, c);
  EXPECT_TRUE(has(s, "column = 8  # the column contoured: y(CH4)\n"));
  // T (column 2) runs along x and p (column 1) along y.
  EXPECT_TRUE(has(s, "splot $grid using 2:1:column with pm3d"));
  EXPECT_TRUE(has(s, "set cntrparam levels discrete 0.001, 0.002, 0.003, 0.004, 0.005, 0.006\n"));
  EXPECT_TRUE(has(s, "set xlabel \"T (°C)\"\n"));
  EXPECT_TRUE(has(s, "set ylabel \"p (bar)\"\n"));
  EXPECT_TRUE(has(s, "set cblabel \"y(CH_4)\"\n"));
  EXPECT_TRUE(has(s, "set title \"y(CH_4) over the p-T grid (EoS codes 7 to 11)\"\n"));
  EXPECT_TRUE(has(s, "set xrange [400:1000]\n"));
  EXPECT_TRUE(has(s, "set yrange [1000:9000]\n"));
  EXPECT_TRUE(has(s, "set cbrange [0:0.00699527]\n"));
  EXPECT_TRUE(has(s, "set output picture\n"));
  EXPECT_TRUE(has(s, "\"zizeriza.svg zizeriza.png\""));
  EXPECT_TRUE(has(s, "set terminal pngcairo"));
  EXPECT_TRUE(has(s, "set terminal png size"));  // without cairo
  // NaN must break lines: declared missing, gnuplot would join across it.
  EXPECT_FALSE(has(s, "set datafile missing"));

  // The grid: 13 isotherm blocks of 5 nodes, each followed by a blank line,
  // every column of the row as written.
  const std::vector<std::string> data = data_block(s, "$grid");
  // One line of column names, then 13 blocks of 5 rows and a blank line: 79 lines. The blank line
  // is what tells gnuplot's splot that a new scan of the grid begins.
  ASSERT_EQ(data.size(), 1u + 13 * 6);
  EXPECT_EQ(data[0].rfind("# columns: 1 p(bar) 2 T(C) 3 ln(fO2) 4 X(O) 5 y(H2O)", 0), 0u);
  for (int it = 0; it < 13; ++it) {
    for (int ip = 0; ip < 5; ++ip) {
      const std::vector<std::string> v = fields(data[1 + it * 6 + ip]);
      ASSERT_EQ(v.size(), 12u);
      // Text against text: the numbers must pass through without being parsed and printed again,
      // which could change their digits.
      EXPECT_EQ(v, f.row(it, ip)->text);
    }
    EXPECT_EQ(data[1 + it * 6 + 5], "");
  }
  EXPECT_EQ(fields(data[1])[6], "0.357135E-04");
}

TEST(ContourScript, MissingRowsAndCellsAreNaN) {
  // A run that stopped two nodes short: those nodes get the header's p and T.
  const ResultFile f = load("code8_grid.out", 2);
  ContourPlot c;
  c.column = 4;
  column_range(f, c.column, c.lo, c.hi);
  c.levels = contour_levels(c.lo, c.hi);
  const std::vector<std::string> data = data_block(contour_script(f, c), "$grid");
  // The block ends with a blank line, so the last node is at size - 2. Going back from there gives
  // 9000, 7000 and 5000 bar, all at 1000 C; the first two are the dropped rows.
  const std::vector<std::string> last = fields(data[data.size() - 2]);
  ASSERT_EQ(last.size(), 12u);
  EXPECT_EQ(last[0], "9000");
  EXPECT_EQ(last[1], "1000");
  for (int k = 2; k < 12; ++k) EXPECT_EQ(last[k], "NaN");
  EXPECT_EQ(fields(data[data.size() - 3])[0], "7000");
  EXPECT_EQ(fields(data[data.size() - 4])[2], "-18.3646");  // last row read: 5000 bar, 1000 C

  const ResultFile g = load("code19_nan.out");
  c.column = 4;
  column_range(g, c.column, c.lo, c.hi);
  c.levels = contour_levels(c.lo, c.hi);
  // Element 0 is the line of column names, so 1 is the first row.
  const std::vector<std::string> row = fields(data_block(contour_script(g, c), "$grid")[1]);
  EXPECT_EQ(row, (std::vector<std::string>{"2000.00", "626.850", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN",
                                            "NaN", "NaN", "NaN", "0.00000", "0.00000", "0.00000"}));
}

TEST(SpeciesScript, PanelPerIsobarLinePerSpecies) {
  const ResultFile f = load("code8_grid.out");
  SpeciesPlot sp;
  sp.columns = {4, 5, 6, 7, 8};  // H2O CO2 CO CH4 H2; H2S is 0 everywhere
  sp.panels = {0, 1, 2, 3, 4};
  sp.log_scale = true;
  sp.ymin = 1e-8;
  sp.lnfo2 = true;
  const std::string s = species_script(f, sp);
  // One data set per isobar, T rising, two blank lines apart.
  const std::vector<std::string> data = data_block(s, "$isobars");
  // Each isobar takes 16 lines: a heading, 13 temperatures and two blank lines. Gnuplot's "index"
  // counts data sets by such pairs of blank lines; the heading is a comment to it.
  ASSERT_EQ(data.size(), 1u + 5 * 16);
  for (int ip = 0; ip < 5; ++ip) {
    EXPECT_EQ(data[1 + ip * 16], "# index " + std::to_string(ip) + ": p = " + std::to_string(1000 + 2000 * ip) + " bar");
    for (int it = 0; it < 13; ++it) EXPECT_EQ(fields(data[2 + ip * 16 + it]), f.row(it, ip)->text);
    EXPECT_EQ(data[15 + ip * 16], "");
    EXPECT_EQ(data[16 + ip * 16], "");
  }
  EXPECT_TRUE(has(s, "set multiplot layout 2,3 title \"Species against T along each isobar (EoS codes 7 to 11)\""));
  EXPECT_TRUE(has(s, "set title \"p = 9000 bar\"\n"));
  // Species column 4 counted from 0 is gnuplot's column 5, plotted against T in column 2.
  EXPECT_TRUE(has(s, "$isobars index 4 using 2:5 with linespoints"));
  EXPECT_TRUE(has(s, "$isobars index 0 using 2:9 with linespoints"));
  EXPECT_TRUE(has(s, "title \"CH_4\""));
  EXPECT_FALSE(has(s, "using 2:10 "));  // H2S left out
  EXPECT_TRUE(has(s, "$isobars index 2 using 2:3 axes x1y2 with linespoints"));
  EXPECT_TRUE(has(s, "set y2label \"ln f(O_2)\"\n"));
  EXPECT_TRUE(has(s, "set y2range [-65:-17]\n"));
  EXPECT_TRUE(has(s, "set logscale y\n"));
  EXPECT_TRUE(has(s, "set yrange [1e-08:1]\n"));
  EXPECT_TRUE(has(s, "set xlabel \"T (°C)\"\n"));
  EXPECT_TRUE(has(s, "set xrange [400:1000]\n"));
  // Five panels in a 2 x 3 layout: the key takes the free cell.
  EXPECT_TRUE(has(s, "plot NaN with linespoints"));

  // ymin is still 1e-8 here, yet the linear axis must start at 0: the value applies to a log scale
  // only.
  sp.log_scale = false;
  sp.lnfo2 = false;
  const std::string lin = species_script(f, sp);
  EXPECT_TRUE(has(lin, "set yrange [0:1]\n"));
  // The leading space keeps "unset logscale" from matching, and likewise "unset y2..." below.
  EXPECT_FALSE(has(lin, " set logscale"));
  EXPECT_FALSE(has(lin, " set y2"));
  EXPECT_FALSE(has(lin, "axes x1y2"));
}

TEST(SpeciesScript, PanelPerIsotherm) {
  const ResultFile f = load("code12_grid.out");
  SpeciesPlot sp;
  sp.along_isobars = false;
  sp.columns = {4, 5, 6, 7, 8, 9, 10, 11, 12};
  sp.panels = {0, 1, 2, 3};
  const std::string s = species_script(f, sp);
  const std::vector<std::string> data = data_block(s, "$isotherms");
  // Each isotherm takes 6 lines: a heading, 3 pressures and two blank lines. There are five of
  // them although only four are drawn, as a grid within the limit is written whole.
  ASSERT_EQ(data.size(), 1u + 5 * 6);
  EXPECT_EQ(data[1], "# index 0: T = 500 C");
  EXPECT_EQ(fields(data[4])[0], "5000.00");
  EXPECT_TRUE(has(s, "set xlabel \"p (bar)\"\n"));
  EXPECT_TRUE(has(s, "set xrange [1000:5000]\n"));
  EXPECT_TRUE(has(s, "set title \"T = 800 °C\"\n"));
  // Along an isotherm p in column 1 is the abscissa; species column 12 becomes 13.
  EXPECT_TRUE(has(s, "$isotherms index 3 using 1:13 with linespoints"));  // COS
  EXPECT_TRUE(has(s, "title \"SO_2\""));
  // Four panels fill a 2 x 2 layout: the key sits in the first panel only.
  EXPECT_TRUE(has(s, "set multiplot layout 2,2"));
  EXPECT_FALSE(has(s, "plot NaN"));
  EXPECT_TRUE(has(s, "  unset key\n"));
}

}  // namespace
}  // namespace fluidplot
