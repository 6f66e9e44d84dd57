/*
 * Converts the phases of a data bank that consist only of elements chosen by the user into entries
 * of new.dat. run_ubcconv opens the files and calls read_bank_header, ask_system and convert_bank
 * in that order: the answer is looked up in the element table from the header, and the phases are
 * then selected by the amounts from the answer. All steps share one Converter. convert_bank runs a
 * small state machine over the lines and collects one phase at a time in cv.pending. That phase is
 * written by write_pending only when the next one is accepted or the bank ends, because its
 * property lines follow its name.
 */
#include "ubcconv/ubcconv.hpp"

#include <cmath>
#include <istream>
#include <memory>
#include <ostream>
#include <vector>

#include "common/format.hpp"
#include "common/process.hpp"

namespace ubcconv {

namespace {

using datafile::sp;

// Standard entropies of the elements, J/(mol K), by place Na .. C.
const datafile::Places kElemEntropy = {0,          sp(51.30f), sp(32.68f), sp(28.35f), sp(18.81f),
                                       sp(64.68f), sp(41.63f), sp(30.63f), sp(32.01f), sp(27.28f),
                                       sp(102.575f), sp(65.34f), sp(5.74f)};

// Largest difference between derived and tabulated Gibbs energy taken as
// agreement, J/mol.
constexpr double kGibbsTolerance = 100;

// Gases the converter knows; a gas is kept only when its critical property
// is known (none are, so every gas is dropped).
constexpr int kGasSlots = 10;
// The names are padded to 20 characters because phase_line compares them with the padded name from
// split_line.
const std::array<std::string, kGasSlots> kGasNames = {
    fit("water", kNameWidth),        fit("carbon dioxide", kNameWidth),
    fit("oxygen gas", kNameWidth),   fit("hydrogen gas", kNameWidth),
    fit("sulfur gas", kNameWidth),   std::string(kNameWidth, ' '),
    std::string(kNameWidth, ' '),    std::string(kNameWidth, ' '),
    std::string(kNameWidth, ' '),    std::string(kNameWidth, ' ')};
constexpr int kGasesSet = 5;
const std::array<double, kGasSlots> kGasCrit{};

[[noreturn]] void input_error(common::Output& console, const common::ReadStatus& st) {
  common::fatal(console, st.message());
}

// Next data bank line as 100 columns; false at end of file.
bool next_line(Converter& cv, std::string& line) {
  std::string raw;
  if (!cv.bank.next(raw)) return false;
  line = fit(raw, kLineWidth);
  return true;
}

// Inside the header an early end of file is fatal, while convert_bank takes it as the normal end
// of the bank.
void next_header_line(Converter& cv, std::string& line) {
  if (!next_line(cv, line)) {
    common::ReadStatus st;
    st.code = common::ReadStatus::Code::EndOfInput;
    input_error(cv.console, st);
  }
}

char column(std::string_view line, int c) {
  return c >= 1 && c <= static_cast<int>(line.size()) ? line[static_cast<std::size_t>(c - 1)] : ' ';
}

// Values 1..n of a property line, (5X, 5F15.5).
std::array<double, 6> property_values(Converter& cv, std::string_view line, int n) {
  // Slot 0 stays unused and slots after n stay 0. n may be at most 5, the last slot of the array.
  // Value f starts in column 6 + 15 * (f - 1), so the first is in columns 6 to 20 and the fifth in
  // 66 to 80.
  std::array<double, 6> v{};
  for (int f = 1; f <= n; ++f) {
    const std::string field = common::read_fixed_text(line, 6 + 15 * (f - 1), 15);
    common::ReadStatus st = common::read_fixed_real(field, 5, v[static_cast<std::size_t>(f)]);
    if (!st.ok()) input_error(cv.console, st);
  }
  return v;
}

// The two characters at p, the first non-blank column, select the kind of line, while the values
// are taken from fixed columns wherever the key stands. Lines with an unknown first letter are
// passed over. Values are assigned, not added, so a repeated line replaces the earlier one.
void property_line(Converter& cv, std::string_view line, int p) {
  PendingEntry& e = cv.pending;
  const char k1 = column(line, p);
  const char k2 = column(line, p + 1);
  switch (k1) {
    case 's':
      if (k2 == 't') {
        const auto v = property_values(cv, line, 4);
        // Slot 1 holds the Gibbs energy from the bank only until write_pending has compared it
        // with the derived one. The enthalpy is kept outside therm.
        e.therm[1] = v[1];
        e.enthalpy = v[2];
        e.therm[2] = v[3];
        e.therm[3] = v[4];
      }
      break;
    case 'c': {
      // The numbers are read before the second character is looked at, so an unreadable number
      // stops the run even on a line whose values are not used.
      const auto v = property_values(cv, line, 5);
      if (k2 == '1') {
        e.therm[4] = v[1];
        e.therm[8] = v[2];
        e.therm[6] = v[3];
        e.therm[10] = v[4];
      } else if (k2 == '2') {
        e.therm[9] = v[1];
        e.therm[5] = v[2];
        e.therm[7] = v[3];
      } else if (k2 == '3') {
        // These are slots that the c1 and c2 lines also fill, so when a phase has both kinds the
        // later line wins.
        e.therm[4] = v[1];
        e.therm[5] = v[2];
        e.therm[6] = v[3];
      }
      break;
    }
    case 't':
      if (k2 == '1' || k2 == '3' || k2 == '5') {
        // The limit is tested before the count goes up, which keeps j within the records. An odd
        // key opens a new record and the even key after it completes that one: t1, t2, t3, t4 fill
        // records 1, 1, 2, 2.
        if (e.n_trans >= kMaxTrans) common::fatal(cv.console, "more than 3 transitions in one phase");
        const auto v = property_values(cv, line, 5);
        const int j = ++e.n_trans;
        auto& t = e.trans_rec[static_cast<std::size_t>(j)];
        t[1] = v[3];
        t[2] = v[4];
        t[3] = v[1];
        t[7] = v[2];
        t[8] = v[5];
      } else if (k2 == '2' || k2 == '4' || k2 == '6') {
        const auto v = property_values(cv, line, 5);
        // Before any transition is opened these belong to the disorder record.
        auto& t = e.n_trans == 0 ? e.dis_rec : e.trans_rec[static_cast<std::size_t>(e.n_trans)];
        t[4] = v[1];
        t[5] = v[3];
        t[6] = v[4];
      } else {
        // The values are dropped, but reading them still reports a malformed number.
        property_values(cv, line, 5);
      }
      break;
    case 'd': {
      e.has_dis = 1;
      const auto v = property_values(cv, line, 5);
      if (k2 == '1') {
        e.dis_rec[1] = v[1];
        e.dis_rec[2] = v[2];
        e.dis_rec[3] = v[3];
        e.dis_rec[5] = v[4];
      } else if (k2 == '2') {
        e.dis_rec[6] = v[1];
        e.dis_rec[7] = v[2];
        e.dis_rec[8] = v[3];
        e.dis_rec[9] = v[4];
      }
      break;
    }
    case 'v': {
      // Expansivity and compressibility terms scale with the volume of the
      // "st" line read before.
      const auto v = property_values(cv, line, 4);
      // With a volume of 2 and a first value of 3, slot 11 becomes 2 * 3 / 1e5 = 6e-5. Without an
      // earlier "st" line the volume is 0, and so are the four terms.
      const double vol = e.therm[3];
      e.therm[11] = vol * v[1] / 1e5;
      e.therm[16] = vol * v[2] / 1e5;
      e.therm[13] = vol * v[3] / 1e5;
      e.therm[15] = vol * v[4] / 1e8;
      break;
    }
    default:
      break;
  }
}

// Marker skips lines until a "*" line, Phase looks for the next phase line, Props collects the
// property lines of the accepted phase, and End leaves the loop.
enum class State { Marker, Phase, Props, End };

// The words are found anywhere in the line. An unknown "*" line leads back to Marker, so what
// follows is skipped until a known marker comes. `mineral` is changed only by the two markers that
// open a section.
State marker_line(std::string_view line, bool& mineral) {
  if (find_text(line, "*mineral", 1, kLineWidth) != 0) {
    mineral = true;
    return State::Phase;
  }
  if (find_text(line, "*gas", 1, kLineWidth) != 0) {
    mineral = false;
    return State::Phase;
  }
  if (find_text(line, "*stop", 1, kLineWidth) != 0 || find_text(line, "*end", 1, kLineWidth) != 0) {
    return State::End;
  }
  return State::Marker;
}

// Decides whether a phase is kept. Returning Phase rejects it, and its property lines are then
// passed over in convert_bank; returning Props makes it the pending entry. The checks come before
// cv.pending is touched, so a rejected phase leaves the one already held as it is.
State phase_line(Converter& cv, std::string_view line, bool mineral) {
  Amounts phs{};
  std::string name, abbr;
  split_line(line, 1, cv.table, phs, name, abbr, cv.console);
  for (int i = 1; i <= cv.table.n_elem; ++i) {
    // One element outside the chosen system is enough to reject the phase. Chosen elements that
    // the phase lacks do not matter.
    if (cv.sys_amt[static_cast<std::size_t>(i)] == 0 && phs[static_cast<std::size_t>(i)] != 0) {
      return State::Phase;
    }
  }
  if (!mineral) {
    int g = 0;
    for (int k = 0; k < kGasesSet; ++k) {
      if (kGasNames[static_cast<std::size_t>(k)] == name) {
        g = k + 1;
        break;
      }
    }
    if (g == 0) {
      cv.console.write("\n\n" + name + " is a gas and its critical properties \n");
      cv.console.write("could not be found - it will be ignored.\n");
      return State::Phase;
    }
    if (std::abs(kGasCrit[static_cast<std::size_t>(g - 1)]) < 1e-6) return State::Phase;
  }
  PendingEntry& e = cv.pending;
  // The held phase must be written before the new name and amounts are stored, as write_pending
  // also clears the entry for its successor.
  if (e.holds_phase) write_pending(cv);
  e.holds_phase = true;
  e.abbr = abbr;
  e.name = name;
  // Each system element goes to the place of its own symbol; elements
  // outside the twelve select phases but have no place in the entry.
  for (int i = 1; i <= cv.table.n_elem; ++i) {
    const auto ui = static_cast<std::size_t>(i);
    if (cv.sys_amt[ui] == 0) continue;
    const int j = datafile::place_of(cv.table.elem_sym[ui]);
    if (j != 0) e.comp_amt[static_cast<std::size_t>(j)] += phs[ui];
  }
  return State::Props;
}

}  // namespace

void read_bank_header(Converter& cv) {
  std::string line;
  next_header_line(cv, line);
  int n = 0;
  common::ReadStatus st = common::read_fixed_int(line.substr(0, 4), n);
  if (!st.ok()) input_error(cv.console, st);
  // The table has 40 slots, so the count is checked before any symbol is stored.
  if (n > kMaxElements) common::fatal(cv.console, "more than 40 elements in the data bank header");
  cv.table = ElementTable{};
  cv.table.n_elem = n;
  const int symbol_lines = (n - 1) / 7 + 1;  // integer division truncates toward zero
  int stored = 0;
  for (int r = 1; r <= symbol_lines; ++r) {
    next_header_line(cv, line);
    // With 12 elements there are two symbol lines, the first giving 7 symbols and the second 5. A
    // count of 0 still reads one line but takes nothing from it.
    const int want = std::min(7, n - 7 * (r - 1));
    int col = 1;
    for (int k = 1; k <= want; ++k) {
      const int p = first_nonblank(line, col, kLineWidth);
      if (p == 0) break;
      const int q = find_text(line, " ", p, kLineWidth);
      if (q == 0) break;  // a symbol must be followed by a blank
      std::string sym;
      for (int c = p; c < q; ++c) sym.push_back(column(line, c));
      // Symbols are stored one after another without gaps. If a line holds fewer than expected,
      // the unused slots at the end stay blank.
      cv.table.elem_sym[static_cast<std::size_t>(++stored)] = fit(sym, kSymbolWidth);
      col = q + 1;
    }
  }
  // The numbers that follow the symbols are read past.
  if (n > 0) {
    // The targets point into this vector, so it gets its full size first and must not grow
    // afterwards.
    std::vector<double> values(static_cast<std::size_t>(n));
    std::vector<common::Target> targets;
    for (double& v : values) targets.emplace_back(&v);
    cv.bank_reader.read_or_stop(cv.console, targets);
  }
}

// Turns the answer into an artificial data bank line and lets split_line read it, so symbols are
// checked by the same rules as in phase formulas. The answer "si o" becomes "system
// si(1)o(1)". An unknown symbol ends the run, and so does a blank answer, which leaves no formula
// to find.
void ask_system(Converter& cv, common::LineInput& answer) {
  common::freeform(cv.console, {"enter:  na mg al si k ca ti mn fe o h c"});
  // The prompt has to be visible before the program waits for the answer.
  cv.console.flush();
  std::string raw;
  if (!answer.next(raw)) {
    common::ReadStatus st;
    st.code = common::ReadStatus::Code::EndOfInput;
    input_error(cv.console, st);
  }
  const std::string ans = fit(raw, kLineWidth);
  // The five blanks end the name field, which needs at least three.
  std::string sys = "system     ";
  int c = 1;
  while (sys.size() < static_cast<std::size_t>(kLineWidth)) {
    const int p = first_nonblank(ans, c, kLineWidth);
    if (p == 0) break;
    const int q = find_text(ans, " ", p, kLineWidth);
    // A symbol that reaches the end of the line has no blank after it, so it is taken up to column
    // 100.
    const int last = q == 0 ? kLineWidth : q - 1;
    sys += ans.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(last - p + 1));
    sys += "(1)";
    c = last + 1;
  }
  std::string name, abbr;
  cv.sys_amt.fill(0);
  split_line(fit(sys, kLineWidth), 0, cv.table, cv.sys_amt, name, abbr, cv.console);
  int n_sys = 0;
  for (int i = 1; i <= cv.table.n_elem; ++i) {
    // Counts elements, not terms: a symbol entered twice gets the amount 2 but counts once.
    if (cv.sys_amt[static_cast<std::size_t>(i)] != 0) ++n_sys;
  }
  if (n_sys > kMaxSystem) common::fatal(cv.console, "more than 15 elements in the system");
}

void convert_bank(Converter& cv) {
  cv.newdat.mark();  // written in whole entries from its start
  State state = State::Marker;
  bool mineral = true;
  std::string line;
  while (state != State::End) {
    // The check stands between two lines, so a signal does not cut an entry in half. The phase
    // still pending is given up, as its property lines may be incomplete.
    if ((cv.interrupted = common::interrupted()) != 0) return;
    if (!next_line(cv, line)) break;
    // A blank line gives p = 0, and column then returns a blank, so c matches none of the special
    // characters.
    const int p = first_nonblank(line, 1, kLineWidth);
    const char c = column(line, p);
    if (state == State::Marker) {
      if (c == '*') state = marker_line(line, mineral);
      continue;
    }
    // An opening parenthesis is what marks a phase line, since its formula needs one. A property
    // line that contains one would be taken for a new phase.
    const bool has_paren = find_text(line, "(", 1, kLineWidth) != 0;
    if (state == State::Props) {
      if (p == 0) {
        // A blank line ends the property lines, but the phase stays pending until the next one is
        // accepted or the bank ends.
        state = State::Phase;
        continue;
      }
      if (c == '!') continue;
      // A line with a parenthesis or a "*" falls through to the phase search below, so two phases
      // need no blank line between them.
      if (!has_paren && c != '*') {
        property_line(cv, line, p);
        continue;
      }
    }
    // Looking for a phase.
    if (p == 0 || c == '!') continue;
    if (c == '*') {
      state = marker_line(line, mineral);
      continue;
    }
    // This also passes over the property lines of a rejected phase, which would otherwise end up
    // in the entry still pending.
    if (!has_paren) continue;
    state = phase_line(cv, line, mineral);
  }
  // The last phase has no successor to trigger its writing. This point is reached after an end
  // marker and after the end of the file, but not after a signal.
  if (cv.pending.holds_phase) write_pending(cv);
}

void write_pending(Converter& cv) {
  PendingEntry& e = cv.pending;
  common::Output& con = cv.console;

  // The derived Gibbs energy is the enthalpy minus kTref times the entropy of formation. The
  // element amounts are needed here, so this must come before the change to oxides.
  const double ds = datafile::entropy_of_formation(e.therm[2], e.comp_amt, kElemEntropy);
  const double g = e.enthalpy - datafile::kTref * ds;
  const double g_bank = e.therm[1];
  // A copy is converted because to_oxide_components works in place.
  datafile::Places oxides = e.comp_amt;
  datafile::to_oxide_components(oxides);
  std::array<double, 18> th{};
  // The layout shifts partway. therm[2] to therm[10] go to th[1] to th[9], th[10] is a fixed 0,
  // and from therm[11] to therm[16] the index is the same on both sides. th[17] is a fixed 0 too.
  th[0] = g;
  for (int i = 2; i <= 10; ++i) th[static_cast<std::size_t>(i - 1)] = e.therm[static_cast<std::size_t>(i)];
  th[10] = 0;
  for (int i = 11; i <= 16; ++i) th[static_cast<std::size_t>(i)] = e.therm[static_cast<std::size_t>(i)];
  th[17] = 0;
  // Nothing of an entry that new.dat would hold as NaN or Infinity.
  const std::string refused = datafile::nonfinite_value(
      e.abbr, e.name, oxides,
      {{"thermodynamic", th}, {"disorder", e.has_dis != 0 ? std::span<const double>(e.dis_rec).subspan(1) : std::span<const double>()},
       {"transition 1", e.n_trans >= 1 ? std::span<const double>(e.trans_rec[1]).subspan(1) : std::span<const double>()},
       {"transition 2", e.n_trans >= 2 ? std::span<const double>(e.trans_rec[2]).subspan(1) : std::span<const double>()},
       {"transition 3", e.n_trans >= 3 ? std::span<const double>(e.trans_rec[3]).subspan(1) : std::span<const double>()}});
  // The check comes before the first write, so a refused entry leaves no partial record in
  // new.dat.
  if (!refused.empty()) common::fatal(con, refused);

  datafile::write_header(cv.newdat, e.abbr, e.n_trans, e.has_dis, e.name);
  // A Gibbs energy of 0 is taken as "none in the bank", and the derived value is only reported.
  if (g_bank == 0) {
    common::freeform(con, {"calculated g(", g, ") for ", e.abbr});
  } else {
    const double delta = g - g_bank;
    // A difference of 100 still counts as agreement, 100.5 does not. The result affects only the
    // messages: the entry is written with the derived value in both cases.
    if (std::abs(delta) <= kGibbsTolerance) {
      common::freeform(con, {e.abbr, delta});
    } else {
      common::freeform(con, {"something fishy for:", e.abbr});
      common::freeform(con, {"g calculated from h =", g});
      common::freeform(con, {"therm(1) =", g_bank, " delta =", delta});
    }
  }
  e.therm[1] = g;
  e.comp_amt = oxides;
  datafile::write_composition(cv.newdat, e.comp_amt);
  datafile::write_values(cv.newdat, th);
  // The header has already announced the disorder flag and the number of transitions, so the
  // records that follow must match them in number and order. Slot 0 of each record is unused and
  // is left out.
  if (e.has_dis != 0) {
    datafile::write_values(cv.newdat, std::span<const double>(e.dis_rec).subspan(1));
  }
  for (int j = 1; j <= e.n_trans; ++j) {
    datafile::write_values(cv.newdat,
                           std::span<const double>(e.trans_rec[static_cast<std::size_t>(j)]).subspan(1));
  }
  // The entry is complete only here; a mark set earlier would count part of it as whole.
  cv.newdat.mark();
  ++cv.entries;

  // The enthalpy stays: a phase without an "st" line uses the last one read.
  e.therm.fill(0);
  // phase_line adds to these amounts, so they must be 0 before the next phase is stored. n_trans
  // has to be reset as well, as it decides which record the next "t" lines fill.
  e.comp_amt.fill(0);
  e.dis_rec.fill(0);
  for (auto& t : e.trans_rec) t.fill(0);
  e.n_trans = 0;
  e.has_dis = 0;
  e.holds_phase = false;
  // A full disk ends the run now, not after the rest of a long bank.
  if (cv.newdat.failed()) cv.newdat.flush_or_stop();
}

int run_ubcconv(std::istream& in, std::ostream& out, const common::WorkDir& dir) {
  // The console lives outside the block below, so it can still be flushed after the files are
  // closed.
  common::Output console(out);
  int status = 0;
  {
    std::vector<common::OutputFile> files;
    // Both pointers stay null until the files are created, and a stop before that reaches the
    // handler with them null.
    common::Output* errors = nullptr;
    common::Output* newdat = nullptr;
    try {
      // The bank is opened first, so when it is missing the run ends before the output files are
      // created.
      std::unique_ptr<std::istream> bank_file = dir.open_read("ubcformat");
      if (!bank_file) common::fatal(console, "input error: cannot open ubcformat");
      files = common::create_outputs(dir, {"errors", "new.dat"}, console);
      errors = files[0].out.get();
      newdat = files[1].out.get();

      common::LineInput bank(*bank_file, common::kLineLimit);
      common::LineInput answer(in, common::kLineLimit);
      Converter cv(bank, console, *newdat);
      read_bank_header(cv);
      ask_system(cv, answer);
      // The conversion is the long part: from here on a signal lets the
      // entries written so far stay whole.
      common::catch_interrupts();
      convert_bank(cv);
      // Both files are flushed before the notice about an interruption, so the number of entries
      // is reported after they have been written out.
      newdat->flush_or_stop();
      errors->flush_or_stop();
      if (cv.interrupted != 0) {
        common::freeform(console, {"interrupted:", cv.entries, " entries written to new.dat"});
        status = common::interrupted_status(cv.interrupted);
      }
    } catch (const common::FatalStop& stop) {
      status = stop.status;
      common::flush_after_stop({newdat, errors});
    }
  }  // the files are closed before the default action comes back
  common::release_interrupts();
  // A console that refused its output (a full disk, a closed pipe) lost part
  // of the run.
  if (!console.flush()) status = 1;
  return status;
}

}  // namespace ubcconv
