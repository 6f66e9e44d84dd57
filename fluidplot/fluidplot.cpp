/*
 * Runs a question-and-answer dialogue that turns one result file into a gnuplot script and, when a
 * plotter is given, into two pictures. run_fluidplot wraps the streams and calls session, which
 * reads and describes the file, works out which drawings its grid and columns allow, repeats the
 * menu until a choice yields a script, writes that script and then runs the plotter. Fatal
 * conditions print their message first and then throw common::FatalStop, which unwinds to
 * run_fluidplot and becomes the exit status. Prompts and answers share one console and one reader,
 * so the order of the questions is part of the program's interface.
 */
#include "fluidplot/fluidplot.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <istream>
#include <ostream>

#include "common/format.hpp"
#include "common/read.hpp"

#include "fluidplot/result_file.hpp"
#include "fluidplot/script.hpp"

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that gnuplot
// inherits the environment.
extern char** environ;

namespace fluidplot {

namespace {

// A message, free-form: words wrapped so that no line passes 80 columns.
void say(common::Output& out, std::string_view text) {
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    // Only trailing blanks were left. Going on would append a blank and an empty word to the line.
    if (j == i) break;
    std::string_view word = text.substr(i, j - i);
    // The limit is 79 because the printed line starts with one blank. A line of 70 characters
    // still takes a word of 8 (70 + 1 + 8 = 79), but a word of 9 starts a new line. Words are not
    // split.
    if (!line.empty() && line.size() + 1 + word.size() > 79) {
      common::freeform(out, {line});
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    i = j;
  }
  common::freeform(out, {line});
}

// The text must go out before the throw, because run_fluidplot takes only the status from the
// exception.
[[noreturn]] void stop(common::Output& out, std::string_view text) {
  say(out, text);
  throw common::FatalStop{};
}

// Asks again until a whole number arrives; the caller's prompt is not repeated. End of input has
// to stop the run here, since a retry could never succeed and the loop would not end.
int read_int(common::FreeFormReader& reader, common::Output& console) {
  while (true) {
    int v = 0;
    common::ReadStatus st = reader.read({&v});
    if (st.ok()) return v;
    if (st.code == common::ReadStatus::Code::EndOfInput) stop(console, st.message());
    say(console, "\"" + st.token + "\" is not a whole number, try again...");
  }
}

// Looks at the first character of the line only and never asks again, so an empty line counts as
// no.
bool read_yes(common::FreeFormReader& reader, common::Output& console) {
  std::string line;
  if (!reader.line(line)) stop(console, "input error: end of input");
  return !line.empty() && (line[0] == 'y' || line[0] == 'Y');
}

// What the file offers: the grid's extent and the columns worth drawing.
struct Offer {
  std::vector<int> species;  // species columns with a value other than 0
  std::vector<int> zero;     // species columns that are 0 (or missing) everywhere
  // An empty string means that the drawing is possible.
  std::string contour_no, isobar_no, isotherm_no;  // why a drawing is not possible
};

// Sorts the species columns and sets a reason for each drawing that the file cannot support.
// Columns are counted from 0 here: 0 to 3 are p, T, ln(fO2) and X(O), and species start at 4,
// hence the index c - 4 into cols.species.
Offer what_can_be_drawn(const ResultFile& f) {
  Offer o;
  for (int c = 4; c < 4 + f.cols.n; ++c) {
    // A column without a species name is a filler that is always 0. It goes into neither list, so
    // it is not reported as a species left out.
    if (f.cols.species[c - 4].empty()) continue;
    double lo = 0, hi = 0;
    if (column_range(f, c, lo, hi) && (lo != 0 || hi != 0)) {
      o.species.push_back(c);
    } else {
      o.zero.push_back(c);
    }
  }
  const std::string grid = std::to_string(f.nt) + " temperature" + (f.nt == 1 ? "" : "s") + " x " +
                           std::to_string(f.np) + " pressure" + (f.np == 1 ? "" : "s");
  // Species play no part in this reason, because ln(fO2) and X(O) can be contoured in a file
  // without species columns.
  if (f.nt < 2 || f.np < 2)
    o.contour_no = "a contour map needs at least two temperatures and two pressures; this grid has " + grid;
  std::string no_species;
  // Keeps a layout that has no species apart from one whose species hold nothing to draw, so that
  // the user gets the right explanation.
  if (f.cols.n == 3 || (o.species.empty() && o.zero.empty())) {
    no_species = "zizeriza.out has no species columns (" + f.cols.eos() + ")";
  } else if (o.species.empty()) {
    no_species = "every species column of zizeriza.out is 0 or missing at every node";
  }
  // The lack of species comes before the size of the grid: with no species to plot, a larger grid
  // would not help.
  o.isobar_no = !no_species.empty() ? no_species
                : f.nt < 2 ? "a line along an isobar needs at least two temperatures; this grid has " + grid
                           : "";
  o.isotherm_no = !no_species.empty() ? no_species
                  : f.np < 2 ? "a line along an isotherm needs at least two pressures; this grid has " + grid
                             : "";
  return o;
}

void describe(common::Output& console, const ResultFile& f) {
  say(console, "zizeriza.out: " + std::to_string(f.cols.n) + " columns after X(O), as fluidcalc writes them for " +
                   f.cols.eos() + " (" + std::string(f.cols.family) +
                   "); the column count tells which species the columns hold.");
  // Words one axis, as in "13 temperatures, 400 to 1000 C in steps of 50". With a single node
  // there is no range or step to give, so only its value is printed.
  auto axis = [](int count, double first, double last, double step, const char* unit, const char* what) {
    std::string s = std::to_string(count) + " " + what + (count == 1 ? "" : "s") + ", ";
    if (count == 1) return s + num(first) + " " + unit;
    return s + num(first) + " to " + num(last) + " " + unit + " in steps of " + num(step);
  };
  say(console, "Grid: " + axis(f.nt, f.node_t(0), f.node_t(f.nt - 1), f.dt, "C", "temperature") + "; " +
                   axis(f.np, f.node_p(0), f.node_p(f.np - 1), f.dp, "bar", "pressure") + ".");
  if (f.torn_line) {
    say(console, "zizeriza.out ends inside a row: line " + std::to_string(f.torn_line) +
                     " is torn (cut short, as by a full disk) and is left out.");
  }
  // Example: a 13 x 5 grid announces 65 nodes, so 64 rows leave one gap. A torn line reported
  // above is one way to get here.
  if (f.rows < f.nodes()) {
    say(console, "zizeriza.out holds " + std::to_string(f.rows) + " rows, but its header announces " +
                     std::to_string(f.nodes()) + " (" + std::to_string(f.nt) + " x " + std::to_string(f.np) +
                     "): fluidcalc stopped part way. The nodes without a row are drawn as gaps.");
  }
  // These count values, not nodes: a node whose row is NaN in ten columns adds 10.
  long long nan = 0, inf = 0, stars = 0;
  std::string per_column;
  for (int c = 0; c < 4 + f.cols.n; ++c) {
    const ColumnStats& s = f.stats[static_cast<std::size_t>(c)];
    nan += s.nan;
    inf += s.infinite;
    stars += s.asterisks;
    if (s.missing()) per_column += (per_column.empty() ? "" : ", ") + f.cols.names[c] + " " + std::to_string(s.missing());
  }
  if (nan + inf + stars > 0) {
    say(console, std::to_string(nan + inf + stars) + " values are missing (" + std::to_string(nan) + " NaN, " +
                     std::to_string(inf) + " infinite, " + std::to_string(stars) +
                     " asterisks for a value too wide for its field); they are drawn as gaps, not zeros: " +
                     per_column + ".");
  }
  say(console, "Columns:");
  static const common::Layout kColumn("(1X,I4,2X,A)");
  for (int c = 0; c < 4 + f.cols.n; ++c) {
    // The test c >= 4 must come first, since the four leading columns have no entry in
    // cols.species.
    const bool none = c >= 4 && f.cols.species[c - 4].empty();
    kColumn.write(console, {c + 1, none ? std::string("0 (always 0)") : f.cols.names[c]});
  }
}

// The one node of a one-node grid, by column.
[[noreturn]] void one_node(common::Output& console, const ResultFile& f) {
  // Needs the node's row to be present. The values below are printed from the row's text, so they
  // are not reformatted.
  const Row& r = *f.row(0, 0);
  say(console, "The grid of zizeriza.out has one node (p = " + r.text[0] + " bar, T = " + r.text[1] +
                   " C): a contour map or a line needs at least two nodes, so there is nothing to draw. Its values:");
  static const common::Layout kValue("(1X,I4,2X,A12,1X,A)");
  // Starts at 2 because p and T already stand in the sentence above.
  for (int c = 2; c < 4 + f.cols.n; ++c) {
    if (c >= 4 && f.cols.species[c - 4].empty()) continue;
    kValue.write(console, {c + 1, f.cols.names[c], r.text[c]});
  }
  throw common::FatalStop{};
}

// Repeats the question until the chosen column has at least two different values. The user counts
// columns from 1, the code from 0: answer 8 becomes k = 7.
ContourPlot ask_contour(common::FreeFormReader& reader, common::Output& console, const ResultFile& f) {
  const int last = 4 + f.cols.n;
  while (true) {
    say(console, "Enter the number of the column to contour (3 to " + std::to_string(last) + "):");
    const int c = read_int(reader, console);
    // The bounds are checked before anything is looked up, so the indexing by k and k - 4 below
    // stays inside the columns.
    if (c < 1 || c > last) {
      say(console, "There is no column " + std::to_string(c) + ", try again...");
      continue;
    }
    if (c <= 2) {
      say(console, "Columns 1 and 2 are the axes of the map, try again...");
      continue;
    }
    const int k = c - 1;
    if (k >= 4 && f.cols.species[k - 4].empty()) {
      say(console, "Column " + std::to_string(c) + " is always 0 (no species), try again...");
      continue;
    }
    ContourPlot p;
    p.column = k;
    // Fills p.lo and p.hi as well, which the test for a constant column and the levels below rely
    // on.
    if (!column_range(f, k, p.lo, p.hi)) {
      say(console, "Column " + std::to_string(c) + ", " + f.cols.names[k] + ", has no value at any node, try again...");
      continue;
    }
    if (p.lo == p.hi) {
      say(console, "Column " + std::to_string(c) + ", " + f.cols.names[k] + ", is " + num(p.lo) +
                       " at every node: there is nothing to contour, try again...");
      continue;
    }
    // With a range of 0 to 0.00699527 the levels are 0.001 to 0.006 in steps of 0.001.
    p.levels = contour_levels(p.lo, p.hi);
    std::string levels;
    for (const std::string& l : p.levels.text) levels += " " + l;
    say(console, f.cols.names[k] + " runs from " + num(p.lo) + " to " + num(p.hi) + "; contour levels:" + levels);
    // Computed only for the note to the user; neither axis is stored in the returned plot. For 700
    // nodes and a limit of 300, every 3rd node is taken, which makes 234.
    const AxisNodes ts = thinned_axis(f.nt, f.limit), ps = thinned_axis(f.np, f.limit);
    if (ts.thinned() || ps.thinned()) {
      say(console, "The map is drawn from at most " + std::to_string(f.limit) + " nodes along an axis: " +
                       thinning_note(ts, f.nt, "temperature") + "; " + thinning_note(ps, f.np, "pressure") + ".");
    }
    return p;
  }
}

// Collects the choices for a drawing with one panel per isobar or isotherm. The log scale is asked
// first; the question about ln(fO2) comes only if that column varies, so the number of answers
// read depends on the file.
SpeciesPlot ask_species(common::FreeFormReader& reader, common::Output& console, const ResultFile& f,
                        const Offer& o, bool along_isobars) {
  SpeciesPlot sp;
  sp.along_isobars = along_isobars;
  sp.columns = o.species;
  if (!o.zero.empty()) {
    std::string names;
    for (int c : o.zero) names += " " + f.cols.names[c];
    say(console, "Left out, 0 or missing at every node:" + names);
  }
  say(console, "Mole fractions on a log10 scale (Y/N)?");
  sp.log_scale = read_yes(reader, console);
  if (sp.log_scale) {
    // Zero means that no positive value has been found yet. Zeros are passed over because they
    // have no logarithm.
    double smallest = 0;
    for (int c : sp.columns) {
      const double s = f.stats[static_cast<std::size_t>(c)].smallest_positive;
      if (s > 0 && (smallest == 0 || s < smallest)) smallest = s;
    }
    // Rounds down to a whole power of ten so that the smallest fraction stays on the axis:
    // 0.955724E-07 has a log10 of about -7.02, which gives 1e-08.
    sp.ymin = std::pow(10.0, std::floor(std::log10(smallest)));
  }
  double lo = 0, hi = 0;
  if (column_range(f, 2, lo, hi) && lo != hi) {
    say(console, "Add ln(fO2) on a right-hand axis (Y/N)?");
    sp.lnfo2 = read_yes(reader, console);
  }
  // There is one panel for each node of the axis held constant: pressures for isobars,
  // temperatures for isotherms.
  const int count = along_isobars ? f.np : f.nt;
  const AxisNodes panels = panel_axis(count);
  sp.panels = panels.index;
  if (panels.every > 1) {
    say(console, std::to_string(count) + (along_isobars ? " isobars" : " isotherms") + ": drawing every " +
                     ordinal(panels.every) + " one (" + std::to_string(sp.panels.size()) + " panels).");
  }
  // The lines run along the other axis, which is thinned separately from the panels.
  const int along = along_isobars ? f.nt : f.np;
  const AxisNodes points = thinned_axis(along, f.limit);
  if (points.thinned()) {
    say(console, "Each line is drawn from at most " + std::to_string(f.limit) + " nodes: " +
                     thinning_note(points, along, along_isobars ? "temperature" : "pressure") + ".");
  }
  return sp;
}

void write_script(const common::WorkDir& dir, common::Output& console, const std::string& script) {
  // Declared before the Output that refers to it, so it is destroyed after it. Both are gone on
  // return, before the plotter opens the script by name.
  const std::unique_ptr<std::ostream> os = dir.open_write(kScriptFile);
  if (!os) stop(console, "cannot write zizeriza.gp");
  common::Output file(*os, std::string(kScriptFile));
  file.set_console(&console);
  file.write(script);
  file.flush_or_stop();
}

// False for a file that cannot be opened as well as for one without a single byte.
bool non_empty(const common::WorkDir& dir, std::string_view name) {
  const std::unique_ptr<std::istream> is = dir.open_read(name);
  return is && is->peek() != std::char_traits<char>::eof();
}

void session(common::FreeFormReader& reader, common::Output& console, const common::WorkDir& dir,
             const Plotter& plot) {
  say(console, "Reading zizeriza.out");
  const std::unique_ptr<std::istream> is = dir.open_read(kResultFile);
  if (!is) {
    say(console, "input error: cannot open zizeriza.out");
    stop(console, "fluidplot draws the result file that fluidcalc writes: run fluidcalc in this folder first.");
  }
  // Declared outside the try block because the rest of the session works on it.
  ResultFile f;
  try {
    f = read_result_file(*is);
  } catch (const ReadError& e) {
    for (const std::string& l : e.lines) say(console, l);
    throw common::FatalStop{};
  }
  describe(console, f);
  // Does not return. A grid with one node has been described by now, but no drawing is possible.
  if (f.nodes() == 1) one_node(console, f);

  const Offer o = what_can_be_drawn(f);
  // With the one-node grid dealt with, both line drawings can be ruled out only by a lack of
  // species. Their reasons are then the same text, and isobar_no speaks for both.
  if (!o.contour_no.empty() && !o.isobar_no.empty() && !o.isotherm_no.empty()) {
    say(console, "Nothing can be drawn from this file: " + o.contour_no + ", and " + o.isobar_no + ".");
    throw common::FatalStop{};
  }
  std::string script;
  // An empty script marks a menu choice that was refused, so the menu is shown again.
  while (script.empty()) {
    say(console, "What to draw?");
    common::freeform(console, {" 1 - one column contoured over the p-T grid"});
    common::freeform(console, {" 2 - species mole fractions against T along each isobar"});
    common::freeform(console, {" 3 - species mole fractions against p along each isotherm"});
    const int choice = read_int(reader, console);
    // Numbers outside 1 to 3 also pick a reason here, but the range test below comes first and
    // leaves it unused.
    const std::string& why = choice == 1 ? o.contour_no : choice == 2 ? o.isobar_no : o.isotherm_no;
    if (choice < 1 || choice > 3) {
      say(console, "Enter 1, 2 or 3, try again...");
    } else if (!why.empty()) {
      say(console, "Cannot draw that: " + why + ".");
    } else if (choice == 1) {
      script = contour_script(f, ask_contour(reader, console, f));
    } else {
      script = species_script(f, ask_species(reader, console, f, o, choice == 2));
    }
  }
  // Written before gnuplot is tried, so the script remains for a later run by hand if gnuplot is
  // missing or fails.
  write_script(dir, console, script);
  say(console, "The gnuplot script is in zizeriza.gp.");
  if (!plot) return;
  console.flush();  // gnuplot's own messages follow ours
  const PlotRun run = plot(kScriptFile);
  switch (run.status) {
    // This case and the next need no break, since stop does not return.
    case PlotRun::Status::NotFound:
      say(console, "gnuplot was not found, so zizeriza.svg and zizeriza.png are not drawn.");
      stop(console, "Install it (scripts/install-gnuplot.sh, or apt-get install gnuplot-nox), then run "
                    "\"gnuplot zizeriza.gp\" in this folder.");
    case PlotRun::Status::Failed:
      stop(console, "gnuplot failed on zizeriza.gp (" + run.detail + "); its messages are above.");
    case PlotRun::Status::Done:
      break;
  }
  // An exit status of 0 does not prove that the pictures exist, so both are checked. This means
  // something only if the plotter leaves no old pictures behind, as run_gnuplot ensures by
  // deleting them first.
  for (std::string_view name : {kSvgFile, kPngFile}) {
    if (!non_empty(dir, name)) stop(console, "gnuplot ran but did not write " + std::string(name) + ".");
  }
  say(console, "gnuplot drew zizeriza.svg and zizeriza.png.");
}

}  // namespace

PlotRun run_gnuplot(const std::string& folder, std::string_view script) {
  std::error_code ec;
  // The overload with an error code does not throw, and ec is not examined: a picture that does
  // not exist yet is the normal case.
  for (std::string_view name : {kSvgFile, kPngFile}) std::filesystem::remove(std::filesystem::path(folder) / name, ec);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Changes the folder in the child only. The script name is relative, and gnuplot writes its
  // pictures relative to this folder too.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // Keeps gnuplot from reading the answers meant for the dialogue.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // argv needs writable character arrays, so the strings are local copies that live until the
  // spawn call has returned.
  std::string prog = "gnuplot", arg(script);
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // Returns the error number instead of setting errno, which is why strerror gets rc below.
  const int rc = posix_spawnp(&pid, "gnuplot", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc == ENOENT) return {PlotRun::Status::NotFound, {}};
  if (rc != 0) return {PlotRun::Status::Failed, std::string("cannot start gnuplot: ") + std::strerror(rc)};
  int status = 0;
  // A signal can interrupt the wait while gnuplot is still running; only other errors end it.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return {PlotRun::Status::Failed, std::string("waiting for gnuplot: ") + std::strerror(errno)};
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {PlotRun::Status::Done, {}};
  if (WIFEXITED(status)) return {PlotRun::Status::Failed, "exit status " + std::to_string(WEXITSTATUS(status))};
  // Without special wait options only a child that has ended is reported, so one that did not exit
  // was ended by a signal.
  return {PlotRun::Status::Failed, "ended by signal " + std::to_string(WTERMSIG(status))};
}

// Only FatalStop is caught here; other exceptions pass to the caller. A console that cannot be
// flushed turns even a normal end into status 1.
int run_fluidplot(std::istream& in, std::ostream& out, const common::WorkDir& dir, const Plotter& plot) {
  common::Output console(out);
  common::LineInput lines(in);
  common::FreeFormReader reader(lines);
  int status = 0;
  try {
    session(reader, console, dir, plot);
  } catch (const common::FatalStop& stop) {
    status = stop.status;
  }
  // A console that refused its output (a full disk) lost part of the run.
  if (!console.flush()) status = 1;
  return status;
}

}  // namespace fluidplot
