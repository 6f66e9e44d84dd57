/*
 * Tests the program from end to end: a scratch folder receives a result file, a string supplies
 * the answers, and the console text, the exit status and the written script are compared with what
 * is expected. The helper run puts these together and passes a plotter that writes two tiny
 * pictures, so all tests but the last two work without gnuplot. Those two start the real program
 * and are skipped where it is not found. Answers are listed in the order of the questions, so a
 * new or moved question shifts every answer after it. Expected texts contain the line breaks made
 * by wrapping, so a change of wording can move them.
 */
#include "fluidplot/fluidplot.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fluidplot/result_file.hpp"
#include "fluidplot/result_file_test_support.hpp"
#include "fluidplot/script_test_support.hpp"

namespace fluidplot {
namespace {

using testing::data_block;
using testing::fields;

namespace fs = std::filesystem;

// A scratch working folder, removed afterwards.
class Folder {
 public:
  // mkdtemp overwrites the six X characters in place, so it needs a writable string. It creates a
  // folder with a unique name, which keeps tests that run at the same time apart.
  Folder() {
    std::string tmpl = (fs::temp_directory_path() / "fluidplot_test.XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  // Uses the overload with an error code because an exception leaving a destructor would end the
  // test program.
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  // Binary mode keeps the bytes as given, which matters for files that are cut short on purpose.
  // The method is const because only the folder changes, so run can take a const Folder.
  void put(const std::string& name, const std::string& text) const {
    std::ofstream(path_ + "/" + name, std::ios::binary) << text;
  }
  // Whatever its name among the test data, the file arrives as zizeriza.out, the name the program
  // opens. FLUIDPLOT_TESTDATA must be defined by the build.
  void copy_testdata(const std::string& name) const {
    fs::copy_file(std::string(FLUIDPLOT_TESTDATA) + "/" + name, path_ + "/zizeriza.out");
  }
  // A file that does not exist gives an empty string, so a missing script shows up as a failed
  // text comparison.
  std::string get(const std::string& name) const {
    std::ifstream is(path_ + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << is.rdbuf();
    return ss.str();
  }
  bool exists(const std::string& name) const { return fs::exists(path_ + "/" + name); }

 private:
  std::string path_;
};

// What one run left behind. An empty plotted list shows that the run stopped before the drawing
// step.
struct Outcome {
  int status = 0;
  std::string out;
  std::vector<std::string> plotted;  // scripts handed to the plotter
};

// Runs fluidplot with a stand-in for gnuplot that writes both pictures.
Outcome run(const Folder& dir, const std::string& answers, PlotRun::Status result = PlotRun::Status::Done) {
  Outcome r;
  std::istringstream in(answers);
  std::ostringstream out;
  // Captures by reference, which works because the plotter is called only while run_fluidplot is
  // running and r and dir are alive.
  Plotter plot = [&](std::string_view script) {
    r.plotted.emplace_back(script);
    if (result == PlotRun::Status::Done) {
      dir.put("zizeriza.svg", "<svg/>");
      dir.put("zizeriza.png", "png");
    }
    // The detail has the same form as the one run_gnuplot gives for a nonzero exit.
    return PlotRun{result, result == PlotRun::Status::Failed ? "exit status 1" : ""};
  };
  r.status = run_fluidplot(in, out, common::WorkDir(dir.path()), plot);
  r.out = out.str();
  return r;
}

// Finds the part anywhere in the text, so the order of two messages is checked only where one
// expected string holds both.
bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Answer 1 picks the contour map and 8 the column y(CH4). The console text is compared from its
// first character: rfind with position 0 can match only at the start, so a result of 0 means that
// the output begins with this text.
TEST(Fluidplot, ContourDialogueOnACode8File) {
  Folder dir;
  dir.copy_testdata("code8_grid.out");
  const std::string before = dir.get("zizeriza.out");
  const Outcome r = run(dir, "1\n8\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.rfind(" Reading zizeriza.out\n"
                        " zizeriza.out: 8 columns after X(O), as fluidcalc writes them for EoS codes 7 to\n"
                        " 11 (graphite-saturated C-O-H fluids); the column count tells which species the\n"
                        " columns hold.\n"
                        " Grid: 13 temperatures, 400 to 1000 C in steps of 50; 5 pressures, 1000 to 9000\n"
                        " bar in steps of 2000.\n"
                        " Columns:\n"
                        "    1  p(bar)\n"
                        "    2  T(C)\n"
                        "    3  ln(fO2)\n"
                        "    4  X(O)\n"
                        "    5  y(H2O)\n"
                        "    6  y(CO2)\n"
                        "    7  y(CO)\n"
                        "    8  y(CH4)\n"
                        "    9  y(H2)\n"
                        "   10  y(H2S)\n"
                        "   11  0 (always 0)\n"
                        "   12  0 (always 0)\n"
                        " What to draw?\n"
                        "  1 - one column contoured over the p-T grid\n"
                        "  2 - species mole fractions against T along each isobar\n"
                        "  3 - species mole fractions against p along each isotherm\n"
                        " Enter the number of the column to contour (3 to 12):\n"
                        " y(CH4) runs from 0 to 0.00699527; contour levels: 0.001 0.002 0.003 0.004 0.005\n"
                        " 0.006\n"
                        " The gnuplot script is in zizeriza.gp.\n"
                        " gnuplot drew zizeriza.svg and zizeriza.png.\n",
                        0),
            0u)
      << r.out;
  // The plotter is called once and gets the bare file name, not a path.
  EXPECT_EQ(r.plotted, std::vector<std::string>{"zizeriza.gp"});
  const std::string gp = dir.get("zizeriza.gp");
  // The script counts columns from 1, like the menu, although the code holds the index 7.
  EXPECT_TRUE(has(gp, "column = 8  # the column contoured: y(CH4)\n"));
  EXPECT_TRUE(has(gp, "set cntrparam levels discrete 0.001, 0.002, 0.003, 0.004, 0.005, 0.006\n"));
  EXPECT_EQ(dir.get("zizeriza.out"), before);  // only read
}

// Both wrong answers must be refused without using up the answers that follow.
TEST(Fluidplot, RetriesThenSpeciesAlongIsobars) {
  Folder dir;
  dir.copy_testdata("code8_grid.out");
  // A letter, a menu number out of range, then isobars, log scale, no ln f(O2).
  const Outcome r = run(dir, "x\n4\n2\ny\nn\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, " \"x\" is not a whole number, try again...\n"));
  EXPECT_TRUE(has(r.out, " Enter 1, 2 or 3, try again...\n"));
  EXPECT_TRUE(has(r.out, " Left out, 0 or missing at every node: y(H2S)\n"
                         " Mole fractions on a log10 scale (Y/N)?\n"
                         " Add ln(fO2) on a right-hand axis (Y/N)?\n"));
  const std::string gp = dir.get("zizeriza.gp");
  EXPECT_TRUE(has(gp, "set logscale y\n"));
  EXPECT_TRUE(has(gp, "set yrange [1e-08:1]\n"));  // smallest fraction 0.955724E-07
  // The last answer was n, so no curve may refer to the right-hand axis.
  EXPECT_FALSE(has(gp, "axes x1y2"));
}

// The answers in turn: 2 and 3 are refused at the menu for lack of species, 1 opens the contour
// question, and columns 1, 13, 7, 3 and 4 are each refused there for a reason of their own. Then
// the input ends, so the run stops with status 1.
TEST(Fluidplot, ColumnChoicesThatCannotBeContoured) {
  Folder dir;
  dir.copy_testdata("code0_grid.out");
  // No species columns; ln f(O2) and X(O) are the same at every node.
  const Outcome r = run(dir, "2\n3\n1\n1\n13\n7\n3\n4\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.out, "    7  0 (always 0)\n"));
  EXPECT_TRUE(has(r.out, " Cannot draw that: zizeriza.out has no species columns (EoS codes 0 to 6, 13 to\n"
                         " 15, 18).\n"));
  EXPECT_TRUE(has(r.out, " Columns 1 and 2 are the axes of the map, try again...\n"));
  EXPECT_TRUE(has(r.out, " There is no column 13, try again...\n"));
  EXPECT_TRUE(has(r.out, " Column 7 is always 0 (no species), try again...\n"));
  EXPECT_TRUE(has(r.out, " Column 3, ln(fO2), is 0 at every node: there is nothing to contour, try\n again...\n"));
  EXPECT_TRUE(has(r.out, " Column 4, X(O), is 0.481481 at every node"));
  EXPECT_TRUE(r.out.ends_with(" input error: end of input\n")) << r.out;
  // No column was accepted, so the session never got as far as writing a script.
  EXPECT_FALSE(dir.exists("zizeriza.gp"));
}

// One node is NaN, yet 10 values are reported, because each column counts its own missing values.
// The run still ends normally.
TEST(Fluidplot, GapsAreReportedAndDrawnAsNaN) {
  Folder dir;
  dir.copy_testdata("code19_nan.out");
  const Outcome r = run(dir, "1\n5\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, " 10 values are missing (10 NaN, 0 infinite, 0 asterisks for a value too wide for\n"
                         " its field); they are drawn as gaps, not zeros: ln(fO2) 1, X(O) 1, y(H2O) 1,\n"));
  // The node keeps its p and T in the data block and only its values become NaN, so the grid stays
  // rectangular.
  EXPECT_TRUE(has(dir.get("zizeriza.gp"), "     2000.00      626.850          NaN          NaN"));
}

// The rows end at a line break, so none is torn and only the count of rows gives the stop away.
TEST(Fluidplot, AFileCutShortIsDrawnWithGaps) {
  Folder dir;
  std::string text;
  {
    std::ifstream is(std::string(FLUIDPLOT_TESTDATA) + "/code8_grid.out");
    std::string line;
    // Counts the lines copied: 4 of header and 63 of the 65 rows, which leaves two nodes without a
    // row.
    int k = 0;
    while (std::getline(is, line) && k++ < 4 + 63) text += line + "\n";
  }
  dir.put("zizeriza.out", text);
  const Outcome r = run(dir, "1\n5\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, " zizeriza.out holds 63 rows, but its header announces 65 (13 x 5): fluidcalc\n"
                         " stopped part way. The nodes without a row are drawn as gaps.\n"));
}

// Every file here ends the run with status 1 before a script is written; the table pairs each with
// a text that the console must show.
TEST(Fluidplot, FilesThatCannotBeDrawn) {
  struct Case {
    // An empty string puts no file into the folder at all, while a lone equals sign makes an empty
    // file.
    std::string file;  // testdata file, or text after '='
    std::string says;
  };
  // code4_stopped.out stands here twice because its run prints both messages: the note on the
  // missing rows and then the refusal. The last entry has two rows under a header that announces a
  // 1 x 1 grid.
  const Case cases[] = {
      {"", " input error: cannot open zizeriza.out\n"
           " fluidplot draws the result file that fluidcalc writes: run fluidcalc in this\n folder first.\n"},
      {"=", " zizeriza.out is empty: fluidcalc ended before it wrote the grid\n"},
      {"code8_one_node.out",
       " The grid of zizeriza.out has one node (p = 2000.00 bar, T = 626.850 C): a\n"
       " contour map or a line needs at least two nodes, so there is nothing to draw.\n"
       " Its values:\n"
       "    3  ln(fO2)      -42.9480\n"
       "    4  X(O)         1.00000\n"
       "    5  y(H2O)       0.00000\n"
       "    6  y(CO2)       1.00000\n"},
      {"code4_stopped.out",
       " zizeriza.out holds 1 rows, but its header announces 3 (3 x 1): fluidcalc\n"
       " stopped part way. The nodes without a row are drawn as gaps.\n"},
      {"code4_stopped.out", " Nothing can be drawn from this file: a contour map needs at least two"},
      {"=           8\n    100.0        1000.0        900.0\n    2000.0\n    1    1\n"
       " 2000.00      626.850     -46.2612     0.353213     0.917099     0.819052E-01 0.197658E-03 0.104012E-02 0.237720E-03  0.00000      0.00000      0.00000\n"
       " 3000.00      626.850     -46.2612     0.353213     0.917099     0.819052E-01 0.197658E-03 0.104012E-02 0.237720E-03  0.00000      0.00000      0.00000\n",
       " zizeriza.out holds 2 rows, but its header announces 1 (1 temperatures x 1\n pressures)\n"
       " the header does not describe these rows\n"},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so that no result file or script is carried over from the one
    // before.
    Folder dir;
    if (c.file.starts_with("=")) {
      dir.put("zizeriza.out", c.file.substr(1));
    } else if (!c.file.empty()) {
      dir.copy_testdata(c.file);
    }
    // The same answers serve all cases, since the run should stop before the menu.
    const Outcome r = run(dir, "1\n3\n");
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_TRUE(has(r.out, c.says)) << r.out;
    EXPECT_TRUE(r.plotted.empty());
    EXPECT_FALSE(dir.exists("zizeriza.gp"));
  }
}

// Three ways for the last steps to go wrong: gnuplot is not there, gnuplot fails, and the script
// cannot be written.
TEST(Fluidplot, WhenGnuplotIsMissingOrFails) {
  {
    Folder dir;
    dir.copy_testdata("code12_grid.out");
    // Isotherms, no log scale, with ln(fO2) on the right-hand axis.
    const Outcome r = run(dir, "3\nn\ny\n", PlotRun::Status::NotFound);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.out, " gnuplot was not found, so zizeriza.svg and zizeriza.png are not drawn.\n"
                           " Install it (scripts/install-gnuplot.sh, or apt-get install gnuplot-nox), then\n"
                           " run \"gnuplot zizeriza.gp\" in this folder.\n"));
    // The script must be complete even though nothing was drawn, because the message tells the
    // user to run it later.
    EXPECT_TRUE(has(dir.get("zizeriza.gp"), "$isotherms index 0 using 1:3 axes x1y2"));
  }
  {
    Folder dir;
    dir.copy_testdata("code12_grid.out");
    const Outcome r = run(dir, "2\nn\nn\n", PlotRun::Status::Failed);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.out, " gnuplot failed on zizeriza.gp (exit status 1); its messages are above.\n"));
  }
  {
    // A folder where the script should go.
    Folder dir;
    dir.copy_testdata("code12_grid.out");
    // A folder of that name makes opening the script for writing fail.
    fs::create_directory(dir.path() + "/zizeriza.gp");
    const Outcome r = run(dir, "2\nn\nn\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.ends_with(" cannot write zizeriza.gp\n")) << r.out;
    // Without a script the plotter must not be called.
    EXPECT_TRUE(r.plotted.empty());
  }
}

// A disk that filled up in the last row: the row is left out, the node is a
// gap, and the console says why.
TEST(Fluidplot, ATornLastRowIsDrawnAsAGap) {
  Folder dir;
  std::string text;
  {
    std::ifstream is(std::string(FLUIDPLOT_TESTDATA) + "/code8_grid.out");
    std::stringstream ss;
    ss << is.rdbuf();
    text = ss.str();
  }
  text.resize(text.size() - 120);  // 40 columns of the last row are left, no line break
  // Makes sure that the cut fell inside a row; at a line break this would test a missing row, not
  // a torn one.
  ASSERT_NE(text.back(), '\n');
  dir.put("zizeriza.out", text);
  const Outcome r = run(dir, "1\n5\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, " bar in steps of 2000.\n"
                         " zizeriza.out ends inside a row: line 69 is torn (cut short, as by a full disk)\n"
                         " and is left out.\n"
                         " zizeriza.out holds 64 rows, but its header announces 65 (13 x 5): fluidcalc\n"
                         " stopped part way. The nodes without a row are drawn as gaps.\n"
                         " Columns:\n"))
      << r.out;
  const std::string gp = dir.get("zizeriza.gp");
  EXPECT_TRUE(has(gp, "# grid of 13 temperatures x 5 pressures, 64 rows of 65.\n"
                      "# Line 69 of zizeriza.out, a torn row, is left out.\n"));
  const std::vector<std::string> data = data_block(gp, "$grid");
  // One opening line, then for each of the 13 temperatures 5 rows and a blank line.
  ASSERT_EQ(data.size(), 1u + 13 * 6);
  // The very last line is the blank one after the block, so the last node is second from the end.
  // Its p and T do not come from a row, as the row was left out, and the other ten columns are
  // NaN.
  EXPECT_EQ(fields(data[data.size() - 2]),
            (std::vector<std::string>{"9000", "1000", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN", "NaN",
                                      "NaN"}));
  EXPECT_EQ(fields(data[data.size() - 3])[0], "7000.00");  // the last whole row
}

// A header that claims 2^62 nodes over two rows: a stopped run, drawn from
// a grid of at most 300 x 300 nodes, panels counted without overflow.
TEST(Fluidplot, ALyingHeaderIsAStoppedRunOfBoundedPictures) {
  // Both counts are the largest 32-bit int, so their product, 4611686014132420609, needs 64 bits.
  testing::Grid g;
  g.nt = 2147483647;
  g.np = 2147483647;
  g.rows = 2;
  Folder dir;
  dir.put("zizeriza.out", testing::grid_file(g));
  Outcome r = run(dir, "1\n5\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, " zizeriza.out holds 2 rows, but its header announces 4611686014132420609\n"
                         " (2147483647 x 2147483647): fluidcalc stopped part way."))
      << r.out;
  // A step of 7182220 gives 299 nodes from the first one on, and the last node of the axis makes
  // 300.
  EXPECT_TRUE(has(r.out, " The map is drawn from at most 300 nodes along an axis: every 7182220th\n"
                         " temperature and the last, 300 of 2147483647; every 7182220th pressure and the\n"
                         " last, 300 of 2147483647.\n"))
      << r.out;
  std::string gp = dir.get("zizeriza.gp");
  // One opening line, then 300 blocks of 300 rows and a blank line each. The size depends on the
  // limit, not on the header.
  EXPECT_EQ(data_block(gp, "$grid").size(), 1u + 300 * 301);
  EXPECT_TRUE(has(gp, "set pm3d map interpolate 1,1\n"));

  r = run(dir, "2\nn\nn\n");
  EXPECT_EQ(r.status, 0) << r.out;
  // 134217728 is 2 to the power 27, and 16 such steps cover the 2147483647 isobars, with the last
  // panel at 15 steps.
  EXPECT_TRUE(has(r.out, " 2147483647 isobars: drawing every 134217728th one (16 panels).\n"
                         " Each line is drawn from at most 300 nodes: every 7182220th temperature and the\n"
                         " last, 300 of 2147483647.\n"))
      << r.out;
  gp = dir.get("zizeriza.gp");
  // Each panel takes a comment line, 300 points and two blank lines, which is how gnuplot tells
  // one index from the next.
  EXPECT_EQ(data_block(gp, "$isobars").size(), 1u + 16 * (1 + 300 + 2));
  EXPECT_TRUE(has(gp, "# index 15: p = "));
  EXPECT_TRUE(has(gp, "$isobars index 15 using 2:5 "));
}

// A grid finer than the limit along one axis: the pictures are drawn from
// every 3rd temperature and the last, each node with the row as written.
TEST(Fluidplot, AFineGridIsThinnedForDrawing) {
  // 700 temperatures from 400 C in steps of 1 pass the limit of 300, while the 5 pressures stay
  // below it.
  testing::Grid g;
  g.nt = 700;
  g.dt = 1;
  g.np = 5;
  Folder dir;
  const std::string text = testing::grid_file(g);
  dir.put("zizeriza.out", text);
  std::istringstream is(text);
  // The same text is read here directly, so that the rows in the script can be compared with those
  // at known nodes.
  const ResultFile f = read_result_file(is);
  ASSERT_EQ(f.rows, 3500);
  const AxisNodes ts = thinned_axis(700, kAxisLimit);
  // Every 2nd node would still leave 350, so the step is 3. It gives 0, 3 and so on up to 699,
  // which is 234 nodes with the last one already among them.
  ASSERT_EQ(ts.every, 3);
  ASSERT_EQ(ts.index.size(), 234u);

  Outcome r = run(dir, "1\n5\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, " The map is drawn from at most 300 nodes along an axis: every 3rd temperature\n"
                         " and the last, 234 of 700; every pressure.\n"))
      << r.out;
  std::string gp = dir.get("zizeriza.gp");
  EXPECT_TRUE(has(gp, "# Thinned for drawing (at most 300 nodes along an axis): every 3rd temperature and the last, "
                      "234 of 700;\n# every pressure.\n"));
  EXPECT_TRUE(has(gp, "set pm3d map interpolate 4,1\n"));
  // The axis still ends at 1099 C, since thinning keeps the last temperature.
  EXPECT_TRUE(has(gp, "set xrange [400:1099]\n"));
  std::vector<std::string> data = data_block(gp, "$grid");
  ASSERT_EQ(data.size(), 1u + 234 * 6);
  for (std::size_t b = 0; b < 234; ++b) {
    for (int ip = 0; ip < 5; ++ip) ASSERT_EQ(fields(data[1 + b * 6 + ip]), f.row(ts.index[b], ip)->text) << b;
    EXPECT_EQ(data[1 + b * 6 + 5], "");
  }
  // The first row of the last block has T = 400 + 699 = 1099.
  EXPECT_EQ(fields(data[1 + 233 * 6])[1], "1099.00");

  // Isotherms: 16 panels, and only their data.
  r = run(dir, "3\nn\nn\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, " 700 isotherms: drawing every 44th one (16 panels).\n The gnuplot script")) << r.out;
  gp = dir.get("zizeriza.gp");
  data = data_block(gp, "$isotherms");
  // 16 panels of 8 lines each: a comment, 5 pressures and two blank lines.
  ASSERT_EQ(data.size(), 1u + 16 * (1 + 5 + 2));
  // The second panel starts 8 lines after the first. It shows temperature node 44, hence 400 + 44
  // = 444 C.
  EXPECT_EQ(data[1 + 8], "# index 1: T = 444 C");
  EXPECT_EQ(fields(data[1 + 8 + 1]), f.row(44, 0)->text);
  EXPECT_TRUE(has(gp, "  set title \"T = 444 °C\"\n  unset key\n  plot $isotherms index 1 using 1:5 "));
  EXPECT_TRUE(has(gp, "$isotherms index 15 using 1:5 "));
  // Panels are counted from 0, so 15 is the last of the 16.
  EXPECT_FALSE(has(gp, "index 16 "));

  // Isobars: 5 panels of 234 points.
  r = run(dir, "2\nn\nn\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, " Each line is drawn from at most 300 nodes: every 3rd temperature and the last,\n"
                         " 234 of 700.\n"))
      << r.out;
  data = data_block(dir.get("zizeriza.gp"), "$isobars");
  // Here the pressures are the panels and all 5 are kept; only the points along T are thinned.
  ASSERT_EQ(data.size(), 1u + 5 * (1 + 234 + 2));
  // Skips the opening line and a comment line, then four panels of 237 lines, and lands on the
  // last of 234 points in the fifth panel: temperature node 699, pressure node 4.
  EXPECT_EQ(fields(data[2 + 237 * 4 + 233]), f.row(699, 4)->text);
}

// Compares the eight bytes that open every PNG file. The size limit also rejects a picture that
// was barely begun.
bool is_png(const std::string& bytes) { return bytes.size() > 1000 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0; }

// The real thing, where gnuplot is installed.
TEST(Fluidplot, GnuplotDrawsBothPictures) {
  struct Case {
    std::string file, answers;
  };
  const Case cases[] = {
      {"code8_grid.out", "1\n5\n"},      // contour map of y(H2O)
      {"code8_grid.out", "2\ny\ny\n"},   // isobars, log scale, ln f(O2)
      {"code12_grid.out", "3\nn\nn\n"},  // isotherms
      {"code19_nan.out", "1\n6\n"},      // a grid with a NaN node
  };
  for (const Case& c : cases) {
    Folder dir;
    dir.copy_testdata(c.file);
    std::istringstream in(c.answers);
    std::ostringstream out;
    bool missing = false;
    // The plotter is given only the script name, so the lambda supplies the folder.
    const int status = run_fluidplot(in, out, common::WorkDir(dir.path()), [&](std::string_view script) {
      PlotRun run = run_gnuplot(dir.path(), script);
      // Noted here because run_fluidplot returns status 1 for a missing gnuplot and for a failed
      // one alike.
      missing = run.status == PlotRun::Status::NotFound;
      return run;
    });
    // Must come before the status check, which would otherwise fail on a machine without gnuplot.
    // It ends the whole test, not just this case.
    if (missing) GTEST_SKIP() << "gnuplot is not installed";
    EXPECT_EQ(status, 0) << c.file << c.answers << out.str();
    EXPECT_TRUE(is_png(dir.get("zizeriza.png"))) << c.file;
    const std::string svg = dir.get("zizeriza.svg");
    EXPECT_TRUE(has(svg, "<svg")) << c.file;
    // The closing tag shows that gnuplot finished the file.
    EXPECT_TRUE(has(svg, "</svg>")) << c.file;
  }
}

// Calls run_gnuplot directly, with pictures left from an earlier run and a script that gnuplot
// cannot parse. The old pictures must be gone although no new ones replace them.
TEST(RunGnuplot, RemovesOldPicturesAndReportsFailure) {
  Folder dir;
  dir.put("zizeriza.png", "old");
  dir.put("zizeriza.svg", "old");
  dir.put("broken.gp", "this is not gnuplot\n");
  const PlotRun run = run_gnuplot(dir.path(), "broken.gp");
  if (run.status == PlotRun::Status::NotFound) GTEST_SKIP() << "gnuplot is not installed";
  EXPECT_EQ(run.status, PlotRun::Status::Failed);
  EXPECT_EQ(run.detail, "exit status 1");
  EXPECT_FALSE(dir.exists("zizeriza.png"));
  EXPECT_FALSE(dir.exists("zizeriza.svg"));
}

}  // namespace
}  // namespace fluidplot
