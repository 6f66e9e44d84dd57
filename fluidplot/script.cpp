/*
 * Builds, as strings, two gnuplot scripts: a contour map of one column over the p-T grid, and
 * panels of species mole fractions along isobars or isotherms. Both start with the preamble and go
 * on to the grid nodes as an inline data block, one line each from node_line, thinned to f.limit
 * nodes along an axis. The drawing commands come last, between terminals_open and terminals_close,
 * whose loop draws each picture twice, as SVG and PNG. Columns are counted from 0 here and from 1
 * in gnuplot, hence the + 1 wherever a column number is written.
 */
#include "fluidplot/script.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

namespace fluidplot {

namespace {

// Viridis, sampled: dark blue (low) to yellow (high).
constexpr const char* kPalette =
    "set palette defined (0 \"#440154\", 1 \"#46327e\", 2 \"#365c8d\", 3 \"#277f8e\", "
    "4 \"#1fa187\", 5 \"#4ac16d\", 6 \"#a0da39\", 7 \"#fde725\")\n";

// One colour per species, the same in every panel.
std::string species_colour(const std::string& s) {
  static const std::map<std::string, std::string> k = {
      {"H2O", "#1f77b4"}, {"CO2", "#d62728"}, {"CO", "#ff7f0e"}, {"CH4", "#2ca02c"}, {"H2", "#9467bd"},
      {"H2S", "#8c564b"}, {"O2", "#17becf"},  {"SO2", "#e377c2"}, {"COS", "#7f7f7f"}};
  auto it = k.find(s);
  // A species not in the table is drawn black, the colour that species_script also gives to ln
  // f(O2).
  return it == k.end() ? "#000000" : it->second;
}

// Right-aligns s in w characters. Longer text is written whole, not cut, so alignment may suffer
// but no digits are lost.
void pad(std::string& out, const std::string& s, std::size_t w) {
  if (s.size() < w) out.append(w - s.size(), ' ');
  out += s;
}

// One grid node as a data line: the row's fields as written, or the header's
// coordinates (formatted by the caller, once per axis node) and NaN for a
// node the file does not reach.
void node_line(std::string& out, const ResultFile& f, int it, int ip, const std::string& p, const std::string& t) {
  static const std::string kGap = "NaN";
  // A null row stands for a node without data. It still gets a full line of 4 + n fields, because
  // dropping it would leave blocks of unequal length and the data would no longer form a grid.
  const Row* r = f.row(it, ip);
  const int width = 4 + f.cols.n;
  for (int c = 0; c < width; ++c) {
    if (c > 0) out += ' ';
    pad(out, r ? r->text[c] : c == 0 ? p : c == 1 ? t : kGap, 12);
  }
  out += '\n';
}

// The header's coordinates of the nodes drawn along an axis.
std::vector<std::string> axis_text(const ResultFile& f, const std::vector<int>& nodes, bool pressure) {
  std::vector<std::string> out;
  out.reserve(nodes.size());
  for (int i : nodes) out.push_back(num(pressure ? f.node_p(i) : f.node_t(i)));
  return out;
}

void column_comment(std::string& out, const ResultFile& f) {
  out += "# columns:";
  for (std::size_t c = 0; c < f.cols.names.size(); ++c) out += " " + std::to_string(c + 1) + " " + f.cols.names[c];
  out += "\n";
}

std::string preamble(const ResultFile& f, const std::string& what) {
  std::string s;
  s += "# zizeriza.gp: written by fluidplot from zizeriza.out. Edit it, then run\n";
  s += "#   gnuplot zizeriza.gp\n";
  s += "# in this folder to redraw zizeriza.svg and zizeriza.png.\n";
  s += "# " + what + "\n";
  s += "# zizeriza.out: " + std::to_string(f.cols.n) + " columns after X(O), from " +
       f.cols.eos() + " (" + std::string(f.cols.family) + ");\n";
  s += "# grid of " + std::to_string(f.nt) + " temperatures x " + std::to_string(f.np) + " pressures, " +
       std::to_string(f.rows) + " rows";
  if (f.rows < f.nodes()) s += " of " + std::to_string(f.nodes());
  s += ".\n";
  // A torn_line of 0 means that there was none.
  if (f.torn_line) s += "# Line " + std::to_string(f.torn_line) + " of zizeriza.out, a torn row, is left out.\n";
  s += "# Missing values (NaN, Infinity or asterisks in zizeriza.out) are written as NaN:\n";
  s += "# gnuplot leaves those nodes out and breaks lines and surfaces there. NaN is\n";
  s += "# deliberately not declared 'missing', which would join lines across the gaps.\n";
  s += "set encoding utf8\n";
  return s;
}

// Leaves the gnuplot loop open: everything appended until terminals_close runs once per picture,
// so settings changed while drawing the SVG are still in force when the PNG starts. The plain png
// terminal is the fallback for a gnuplot built without pngcairo.
std::string terminals_open(int w, int h) {
  const std::string size = " size " + std::to_string(w) + "," + std::to_string(h);
  std::string s;
  s += "do for [picture in \"zizeriza.svg zizeriza.png\"] {\n";
  s += "  if (picture eq \"zizeriza.svg\") {\n";
  s += "    set terminal svg" + size + " enhanced font \"DejaVu Sans,12\" background \"white\"\n";
  s += "  } else {\n";
  s += "    if (strstrt(GPVAL_TERMINALS, \"pngcairo\") > 0) {\n";
  s += "      set terminal pngcairo" + size + " enhanced font \"DejaVu Sans,12\" background \"white\"\n";
  s += "    } else {\n";
  s += "      set terminal png" + size + " enhanced\n";
  s += "    }\n";
  s += "  }\n";
  s += "  set output picture\n";
  return s;
}

// Unsetting the output completes the current picture file before the loop moves on to the next;
// the brace ends the loop that terminals_open began.
std::string terminals_close() { return "  unset output\n}\n"; }

// Nothing is escaped, so s must not contain a double quote or a backslash.
std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string range(double lo, double hi) { return "[" + num(lo) + ":" + num(hi) + "]"; }

// The decimal J·10^e as gnuplot reads it, without rounding noise.
std::string scaled_decimal(long long j, int e) {
  const bool neg = j < 0;
  std::string digits = std::to_string(neg ? -j : j);
  std::string s;
  if (j == 0) return "0";
  if (e >= 0 && e <= 6) {
    s = digits + std::string(e, '0');
  } else if (e < 0 && e >= -8) {
    const std::size_t frac = static_cast<std::size_t>(-e);
    // Zeros in front guarantee one digit before the point: for j = 25 and e = -3, "25" becomes
    // "0025", which is split into "0.025".
    if (digits.size() <= frac) digits.insert(0, frac - digits.size() + 1, '0');
    s = digits.substr(0, digits.size() - frac) + "." + digits.substr(digits.size() - frac);
    while (s.back() == '0') s.pop_back();
    // The zeros stripped above end at the point at the latest, so zeros of the whole part survive:
    // "100.0" gives "100".
    if (s.back() == '.') s.pop_back();
  } else {
    // Moves trailing zeros into the exponent: j = 250 and e = 7 become "25" and 8, and with exp10
    // = 8 + 2 - 1 the result is "2.5e9".
    while (digits.size() > 1 && digits.back() == '0') {
      digits.pop_back();
      ++e;
    }
    // d1.d2...dn e(e + n - 1)
    const int exp10 = e + static_cast<int>(digits.size()) - 1;
    s = digits.substr(0, 1);
    if (digits.size() > 1) s += "." + digits.substr(1);
    s += "e" + std::to_string(exp10);
  }
  return neg ? "-" + s : s;
}

}  // namespace

Levels contour_levels(double lo, double hi) {
  Levels lv;
  // Written as a negation so that NaN is turned away too, along with an empty or reversed range.
  // The result then has no levels and an empty step.
  if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return lv;
  // A range wider than the largest double still has a tenth.
  double raw = (hi - lo) / 10;
  if (!std::isfinite(raw)) raw = hi / 10 - lo / 10;
  // Too narrow a range has no level to place: below the smallest normal
  // double, or too narrow for its values to be counted in steps.
  if (!(raw >= std::numeric_limits<double>::min())) return lv;
  // Up to 1e15 the step counts below are exact in a double, and multiplied by nice (at most 100)
  // they still fit in a long long.
  if (std::fabs(lo) / raw > 1e15 || std::fabs(hi) / raw > 1e15) return lv;
  int k = static_cast<int>(std::floor(std::log10(raw)));
  const double m = raw / std::pow(10.0, k);
  // Step = nice·10^k, held as an integer count of 10^(k-1).
  long long nice = 100;
  // Takes the first of 1, 2, 2.5, 5 and 10 times 10^k that is not below raw, so the range spans
  // about ten steps at most. For 0 to 37, raw is 3.7, k = 0 and m * 10 = 37, so nice = 50 and the
  // step is 5. The small tolerance keeps rounding noise in m from pushing an exact 2 up to 2.5.
  for (long long c : {10LL, 20LL, 25LL, 50LL, 100LL}) {
    if (c >= m * 10 * (1 - 1e-12)) {
      nice = c;
      break;
    }
  }
  const int e = k - 1;
  const double unit = std::pow(10.0, e);
  const double step = static_cast<double>(nice) * unit;
  const long long first = static_cast<long long>(std::floor(lo / step));
  const long long last = static_cast<long long>(std::ceil(hi / step));
  for (long long j = first; j <= last; ++j) {
    const double v = static_cast<double>(j * nice) * unit;
    // Levels on the ends of the range are dropped, so 0 to 37 gives 5, 10 and so on to 35. The
    // text comes from the integer j * nice rather than from v, which may carry rounding noise.
    if (v > lo && v < hi) lv.text.push_back(scaled_decimal(j * nice, e));
  }
  lv.step = scaled_decimal(nice, e);
  return lv;
}

// Turns a column name into gnuplot enhanced text: a digit right after a letter becomes a
// subscript, so "CH4" gives "CH_4". The names handled first do not fit that rule.
std::string gnuplot_label(std::string_view name) {
  if (name == "p(bar)") return "p (bar)";
  if (name == "T(C)") return "T (°C)";
  if (name == "ln(fO2)") return "ln f(O_2)";
  std::string s;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool digit = c >= '0' && c <= '9';
    const bool after_letter = i > 0 && ((name[i - 1] >= 'A' && name[i - 1] <= 'Z') || (name[i - 1] >= 'a' && name[i - 1] <= 'z'));
    if (digit && after_letter) s += '_';
    s += c;
  }
  return s;
}

// On false, for a column out of range or one without any value, lo and hi keep what the caller put
// in them.
bool column_range(const ResultFile& f, int column, double& lo, double& hi) {
  if (column < 0 || static_cast<std::size_t>(column) >= f.stats.size()) return false;
  const ColumnStats& s = f.stats[static_cast<std::size_t>(column)];
  if (!s.any) return false;
  lo = s.lo;
  hi = s.hi;
  return true;
}

std::string thinning_note(const AxisNodes& a, int count, const char* what) {
  if (!a.thinned()) return "every " + std::string(what);
  return "every " + ordinal(a.every) + " " + what + " and the last, " + std::to_string(a.index.size()) + " of " +
         std::to_string(count);
}

std::string contour_script(const ResultFile& f, const ContourPlot& c) {
  const std::string& name = f.cols.names[c.column];
  const std::string label = gnuplot_label(name);
  const std::string col = std::to_string(c.column + 1);
  std::string s = preamble(f, "Contour map of column " + col + ", " + name + ", over the p-T grid.");
  s += "# Data: one block per isotherm (temperature outer, pressure inner, as in\n";
  s += "# zizeriza.out); a blank line after each block makes it a grid.\n";
  const AxisNodes ts = thinned_axis(f.nt, f.limit), ps = thinned_axis(f.np, f.limit);
  if (ts.thinned() || ps.thinned()) {
    s += "# Thinned for drawing (at most " + std::to_string(f.limit) + " nodes along an axis): " +
         thinning_note(ts, f.nt, "temperature") + ";\n# " + thinning_note(ps, f.np, "pressure") + ".\n";
  }
  s += "$grid << EOD\n";
  column_comment(s, f);
  const std::vector<std::string> t_text = axis_text(f, ts.index, false), p_text = axis_text(f, ps.index, true);
  for (std::size_t i = 0; i < ts.index.size(); ++i) {
    // Temperature has to be the outer loop: the blank line after each pass ends one isotherm, and
    // gnuplot takes such blocks of equal length as the rows of a grid.
    for (std::size_t j = 0; j < ps.index.size(); ++j) node_line(s, f, ts.index[i], ps.index[j], p_text[j], t_text[i]);
    s += "\n";
  }
  s += "EOD\n\n";
  s += "column = " + col + "  # the column contoured: " + name + "\n";
  s += "# Contour lines at these levels, computed once into $contours. Both tables\n";
  s += "# start empty: a grid whose every cell touches a gap has no contour at all.\n";
  s += "$contours << EOD\nEOD\n";
  s += "$labels << EOD\nEOD\n";
  s += "set contour base\n";
  s += "unset surface\n";
  s += "set cntrparam levels discrete ";
  // At least one level is needed here, since gnuplot rejects an empty discrete list.
  for (std::size_t i = 0; i < c.levels.text.size(); ++i) s += (i ? ", " : "") + c.levels.text[i];
  s += "\n";
  s += "set table $contours\n";
  s += "splot $grid using 2:1:column\n";
  s += "unset table\n";
  s += "unset contour\n";
  // Contour lines have a point per cell they cross: on a finer grid the
  // labels are spaced out in proportion.
  const std::size_t widest = std::max(ts.index.size(), ps.index.size());
  // Integer division keeps the spacing at 20 points up to 100 nodes; 201 nodes give 200 / 50 = 4,
  // so every 80th point.
  const int label_every = 20 * std::max(1, static_cast<int>((widest - 1) / 50));
  s += "# Labels on the contour lines: every " + ordinal(label_every) + " point, from the 6th. (Labels taken straight\n";
  s += "# from $contours crash gnuplot 5.4 on the second picture; a table of their own\n";
  s += "# does not.)\n";
  s += "set table $labels\n";
  // gnuplot counts points from 0 within each contour line, so 5 is the sixth, and a line with
  // fewer points gets no label.
  s += "plot $contours using 1:2:3 every " + std::to_string(label_every) + "::5 with table\n";
  s += "unset table\n";
  s += "set surface explicit  # lines along each contour only, no mesh across them\n\n";
  s += "set title " + quoted(label + " over the p-T grid (" + f.cols.eos() + ")") + "\n";
  s += "set xlabel \"T (°C)\"\n";
  s += "set ylabel \"p (bar)\"\n";
  s += "set cblabel " + quoted(label) + "\n";
  s += "set xrange " + range(f.node_t(0), f.node_t(f.nt - 1)) + "\n";
  s += "set yrange " + range(f.node_p(0), f.node_p(f.np - 1)) + "\n";
  s += "set cbrange " + range(c.lo, c.hi) + "\n";
  // Ticks at the step of the levels make the colour bar mark the same values as the contour lines.
  s += "set cbtics " + c.levels.step + "\n";
  s += "set view map\n";
  // Four steps between nodes smooth a coarse grid; a fine one has cells enough.
  auto steps = [&f](std::size_t nodes) {
    // With a limit of 200, 81 nodes give 200 / 80 = 2 steps. A single node is handled first
    // because it would divide by zero.
    return nodes < 2 ? 4 : std::clamp(f.limit / static_cast<int>(nodes - 1), 1, 4);
  };
  s += "set pm3d map interpolate " + std::to_string(steps(ps.index.size())) + "," +
       std::to_string(steps(ts.index.size())) + "\n";
  s += kPalette;
  s += "set style textbox opaque noborder\n";
  s += "unset key\n\n";
  s += terminals_open(900, 650);
  s += "  if (|$labels| > 0) {\n";
  s += "    splot $grid using 2:1:column with pm3d notitle, \\\n";
  s += "          $contours using 1:2:3 with lines lc \"black\" lw 1 notitle, \\\n";
  s += "          $labels using 1:2:3:(sprintf(\"%g\", $3)) with labels boxed font \",9\" notitle\n";
  s += "  } else {\n";
  s += "    splot $grid using 2:1:column with pm3d notitle\n";
  s += "  }\n";
  s += terminals_close();
  return s;
}

std::string species_script(const ResultFile& f, const SpeciesPlot& sp) {
  const bool iso = sp.along_isobars;
  const int lines = iso ? f.np : f.nt;  // isobars or isotherms
  const int along = iso ? f.nt : f.np;  // nodes on each
  // Every line of a grid within the limit; of a finer one the panels only.
  // Along each, the thinned nodes.
  const AxisNodes all_lines = thinned_axis(lines, f.limit);
  // Refers to one of two existing vectors without copying. Whichever it is must be in rising order
  // and hold every panel, because set_of searches it by bisection.
  const std::vector<int>& sets = all_lines.thinned() ? sp.panels : all_lines.index;
  const AxisNodes points = thinned_axis(along, f.limit);
  std::string s = preamble(f, iso ? "Species mole fractions against T along each isobar."
                                  : "Species mole fractions against p along each isotherm.");
  const char* block = iso ? "$isobars" : "$isotherms";
  if (!all_lines.thinned()) {
    s += iso ? "# Data: one data set per isobar (plot it with 'index K', K from 0), T rising.\n"
             : "# Data: one data set per isotherm (plot it with 'index K', K from 0), p rising.\n";
  } else {
    s += std::string("# Data: one data set per ") + (iso ? "isobar" : "isotherm") + " drawn, " +
         std::to_string(sets.size()) + " of " + std::to_string(lines) + " (plot it with 'index K', K from 0), " +
         (iso ? "T" : "p") + " rising.\n";
  }
  if (points.thinned()) {
    s += "# Thinned for drawing (at most " + std::to_string(f.limit) + " nodes along a line): " +
         thinning_note(points, along, iso ? "temperature" : "pressure") + ".\n";
  }
  s += std::string(block) + " << EOD\n";
  column_comment(s, f);
  const std::vector<std::string> set_text = axis_text(f, sets, iso), point_text = axis_text(f, points.index, !iso);
  for (std::size_t k = 0; k < sets.size(); ++k) {
    const int a = sets[k];
    s += "# index " + std::to_string(k) + ": " + (iso ? "p = " : "T = ") + set_text[k] + (iso ? " bar" : " C") + "\n";
    for (std::size_t j = 0; j < points.index.size(); ++j) {
      const int b = points.index[j];
      if (iso) {
        // node_line takes the temperature index first, and on an isobar that is the point b, not
        // the line a.
        node_line(s, f, b, a, set_text[k], point_text[j]);
      } else {
        node_line(s, f, a, b, point_text[j], set_text[k]);
      }
    }
    // Two blank lines start a new data set for gnuplot's 'index'; a single one would only start a
    // new block.
    s += "\n\n";
  }
  s += "EOD\n\n";
  // The data set of isobar (isotherm) a.
  auto set_of = [&sets](int a) {
    const auto at = std::lower_bound(sets.begin(), sets.end(), a);
    return static_cast<int>(at - sets.begin());
  };

  const int panels = static_cast<int>(sp.panels.size());
  // A near-square layout: 5 panels give 3 columns and 2 rows, with one cell free for the key. The
  // 1e-9 guards exact squares against rounding up. There must be at least one panel, or the next
  // line divides by zero.
  const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(panels)) - 1e-9));
  const int rows = (panels + cols - 1) / cols;
  const int w = std::min(1800, std::max(900, 480 * cols));
  const int h = std::min(1500, std::max(650, 380 * rows + 40));

  const std::string xcol = iso ? "2" : "1";
  // The axes, set anew for each picture: the key cell below unsets them.
  std::string axes;
  axes += "  set xlabel " + quoted(iso ? "T (°C)" : "p (bar)") + "\n";
  axes += "  set xrange " + (iso ? range(f.node_t(0), f.node_t(f.nt - 1)) : range(f.node_p(0), f.node_p(f.np - 1))) + "\n";
  axes += "  set ylabel \"mole fraction\"\n";
  if (sp.log_scale) {
    axes += "  set logscale y\n";
    axes += "  set yrange [" + num(sp.ymin) + ":1]\n";
    axes += "  set format y \"10^{%L}\"\n";
  } else {
    axes += "  set yrange [0:1]\n";
  }
  axes += "  set border\n";
  axes += "  set xtics\n";
  if (sp.lnfo2) {
    double lo = 0, hi = 0;
    column_range(f, 2, lo, hi);
    // Keeps the left-hand ticks off the right edge, which belongs to ln f(O2).
    axes += "  set ytics nomirror\n";
    axes += "  set y2tics\n";
    axes += "  set y2label \"ln f(O_2)\"\n";
    axes += "  set y2range " + range(std::floor(lo), std::ceil(hi)) + "\n";
  } else {
    axes += "  set ytics\n";
  }
  axes += "  set grid\n";
  // The key goes into a free cell of the layout, else into the first panel.
  const bool key_cell = rows * cols > panels;
  axes += key_cell ? "  unset key\n" : "  set key top right font \",10\" opaque\n";

  struct Item {
    int column;
    std::string style, name, axes;
  };
  std::vector<Item> items;
  for (int c : sp.columns) {
    // Species start at column 4, so sp.columns must not hold a smaller number.
    const std::string& sp_name = f.cols.species[c - 4];
    items.push_back({c, "lw 2 pt 7 ps 0.5 lc rgb \"" + species_colour(sp_name) + "\"", gnuplot_label(sp_name), ""});
  }
  if (sp.lnfo2) items.push_back({2, "lw 1.5 dt 2 pt 6 ps 0.5 lc rgb \"black\"", "ln f(O_2)", " axes x1y2"});

  s += terminals_open(w, h);
  s += axes;
  const std::string title = iso ? "Species against T along each isobar" : "Species against p along each isotherm";
  s += "  set multiplot layout " + std::to_string(rows) + "," + std::to_string(cols) + " title " +
       quoted(title + " (" + f.cols.eos() + ")") + "\n";
  for (int i = 0; i < panels; ++i) {
    const int a = sp.panels[i];
    s += "  set title " + quoted(iso ? "p = " + num(f.node_p(a)) + " bar" : "T = " + num(f.node_t(a)) + " °C") + "\n";
    // Settings carry over from panel to panel, so switching the key off at the second leaves it in
    // the first alone.
    if (i == 1 && !key_cell) s += "  unset key\n";
    s += "  plot ";
    for (std::size_t k = 0; k < items.size(); ++k) {
      if (k) s += ", \\\n       ";
      s += std::string(block) + " index " + std::to_string(set_of(a)) + " using " + xcol + ":" +
           std::to_string(items[k].column + 1) + items[k].axes + " with linespoints " + items[k].style + " title " +
           quoted(items[k].name);
    }
    s += "\n";
  }
  if (key_cell) {
    s += "  # The key alone in the next free cell.\n";
    s += "  unset title\n  unset border\n  unset xtics\n  unset ytics\n  unset y2tics\n  unset grid\n";
    // The log scale has to go before the range below is set, as 0 has no place on a logarithmic
    // axis.
    s += "  unset xlabel\n  unset ylabel\n  unset y2label\n  unset logscale y\n";
    s += "  set xrange [0:1]\n  set yrange [0:1]\n";
    s += "  set key center center font \",12\" box\n";
    s += "  plot ";
    for (std::size_t k = 0; k < items.size(); ++k) {
      if (k) s += ", \\\n       ";
      // NaN draws no points but still makes a key entry with the right style. Fixed ranges are set
      // above because NaN gives gnuplot nothing to scale by.
      s += "NaN with linespoints " + items[k].style + " title " + quoted(items[k].name);
    }
    s += "\n";
  }
  s += "  unset multiplot\n";
  s += terminals_close();
  return s;
}

}  // namespace fluidplot
