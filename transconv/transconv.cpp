#include "transconv/transconv.hpp"

#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "common/format.hpp"
#include "common/process.hpp"
#include "common/read.hpp"

namespace transconv {

namespace {

using datafile::sp;

// Standard entropies of the elements, J/(mol K), by place Na .. C. This
// converter's own values: O and H differ slightly from the data bank
// converter's.
const datafile::Places kElemEntropy = {0,          sp(51.30f), sp(32.68f), sp(28.35f), sp(18.81f),
                                       sp(64.68f), sp(41.63f), sp(30.63f), sp(32.01f), sp(27.28f),
                                       sp(102.6f), sp(65.35f), sp(5.74f)};

char column(std::string_view s, int c) {
  return c >= 1 && c <= static_cast<int>(s.size()) ? s[static_cast<std::size_t>(c - 1)] : ' ';
}

std::string fit(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

[[noreturn]] void end_of_input(common::Output& console) {
  common::ReadStatus st;
  st.code = common::ReadStatus::Code::EndOfInput;
  common::fatal(console, st.message());
}

bool only_of(std::string_view line, std::string_view chars) {
  return line.find_first_not_of(chars) == std::string_view::npos;
}

// The input has no end marker: it ends where only blank lines remain. A
// blank line followed by more text is still the name line of an entry, so
// the lines looked at on the way are put back, of which only these matter:
// the first three (name, abbreviation and formula are read from columns) and
// the first after them that holds more than separators (a carriage return),
// where the read of the entry's numbers stops. The numbers' read passes over
// the others, so memory stays the same however many there are.
bool next_name_line(common::LineInput& lines, std::string& line) {
  constexpr std::string_view kBlank = " \t\r";
  if (!lines.next(line)) return false;
  if (!only_of(line, kBlank)) return true;
  std::vector<std::string> held{line};
  bool stop_held = false;
  std::string next;
  for (;;) {
    if (!lines.next(next)) return false;
    if (!only_of(next, kBlank)) break;
    if (held.size() < 3) {
      held.push_back(next);
    } else if (!stop_held && !only_of(next, " \t")) {
      held.push_back(next);
      stop_held = true;
    }
  }
  lines.put_back(std::move(next));
  for (std::size_t k = held.size() - 1; k >= 1; --k) lines.put_back(std::move(held[k]));
  line = std::move(held[0]);
  return true;
}

// A notice of junk, one whole record.
void note(common::Output& junk, std::initializer_list<common::Value> values) {
  common::freeform(junk, values);
  junk.mark();
}

}  // namespace

ElementList load_element_list(std::string_view raw) {
  const std::string text = fit(raw, kFieldWidth);
  ElementList list;
  int c = 1;
  while (c <= kFieldWidth) {
    while (column(text, c) == ' ') {
      if (++c >= kFieldWidth) return list;
    }
    const int p = c;
    const int len = column(text, p + 1) == ' ' ? 1 : 2;
    if (list.size() == static_cast<std::size_t>(datafile::kPlaces)) break;
    list.push_back(fit(text.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(len)), 2));
    c = p + len + 1;  // past the separating blank
  }
  return list;
}

ShortFormula parse_short_formula(std::string_view raw, const ElementList& elements,
                                 common::Output& console) {
  const std::string field = fit(raw, kFieldWidth);
  ShortFormula f;
  int c = 1;
  for (;;) {
    while (column(field, c) == ' ') {
      if (++c >= kFieldWidth) return f;
    }
    if (c >= kFieldWidth) return f;
    // A one-character symbol has its "(" right after it; otherwise the
    // symbol is taken as two characters with the "(" assumed after them.
    int open;
    std::string symbol;
    if (column(field, c + 1) == '(') {
      symbol = std::string(1, column(field, c)) + " ";
      open = c + 1;
    } else {
      symbol = std::string(1, column(field, c)) + column(field, c + 1);
      open = c + 2;
    }
    int k = 0;
    for (std::size_t j = 0; j < elements.size(); ++j) {
      if (elements[j] == symbol) {
        k = static_cast<int>(j) + 1;
        break;
      }
    }
    if (k == 0) {
      f.error = 1;
      return f;
    }
    int close = 0;
    for (int e = open + 2; e <= kFieldWidth; ++e) {
      if (column(field, e) == ')') {
        close = e;
        break;
      }
    }
    if (close == 0) common::fatal(console, "bad format 2");
    std::string coef;
    for (int e = open + 1; e < close && coef.size() < 3; ++e) coef.push_back(column(field, e));
    int n = 0;
    common::ReadStatus st = common::read_fixed_int(coef, n);
    if (!st.ok()) common::fatal(console, st.message());
    if (n > 99) common::freeform(console, {" whopper"});
    f.amt[static_cast<std::size_t>(k)] += n;
    c = close + 1;
    if (c >= kFieldWidth) return f;
  }
}

Conversion convert_entries(std::istream& gott, common::Output& console, common::Output& newdat,
                           common::Output& junk) {
  static const common::Layout kEcho("(16X, A8, A40)");
  const ElementList elements = load_element_list(kElementText);
  common::LineInput lines(gott, common::kLineLimit);
  common::FreeFormReader reader(lines);
  Conversion done;
  // Both files are written in whole records from their start.
  newdat.mark();
  junk.mark();
  std::string line;
  for (;;) {
    if ((done.interrupted = common::interrupted()) != 0) return done;
    if (!next_name_line(lines, line)) return done;
    const std::string name = common::read_fixed_text(line, 1, 17);
    if (!lines.next(line)) end_of_input(console);
    const std::string abbr = fit(common::read_fixed_text(line, 1, 5), 8);
    if (!lines.next(line)) end_of_input(console);
    const std::string formula = fit(common::read_fixed_text(line, 1, 40), kFieldWidth);
    kEcho.write(console, {abbr, std::string_view(formula).substr(0, 40)});

    std::array<double, 17> x{};  // [1..16]
    reader.read_or_stop(console, {&x[1], &x[2], &x[3], &x[4], &x[5], &x[6], &x[7], &x[8], &x[9],
                                  &x[10], &x[11], &x[12], &x[13], &x[14], &x[15], &x[16]});
    int n_tr = 0;
    reader.read_or_stop(console, {&n_tr});
    if (n_tr > kMaxTrans) common::fatal(console, "more than 3 transitions in an entry");
    std::array<std::array<double, 11>, kMaxTrans + 1> t{};  // [1..3][1..10]
    for (int i = 1; i <= n_tr; ++i) {
      auto& r = t[static_cast<std::size_t>(i)];
      reader.read_or_stop(console,
                          {&r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &r[7], &r[8], &r[9], &r[10]});
    }

    ShortFormula f = parse_short_formula(formula, elements, console);
    const double ds = datafile::entropy_of_formation(x[2], f.amt, kElemEntropy);
    const double g = 1000 * x[1] - datafile::kTref * ds;
    datafile::to_oxide_components(f.amt);
    int code = n_tr + 3;
    if (code < 4) code = 0;

    const std::array<double, 18> th = {g,     x[2], x[14] / 10, x[6], x[7], x[11], x[8], x[9], x[10],
                                       x[12], 0.0,  0.0,        x[15], 0.0, 0.0,   0.0,  0.0,  -x[16] / 10};
    // Clapeyron slope dP/dT of each transition from its dS and dV.
    std::array<std::array<double, 10>, kMaxTrans + 1> recs{};
    for (int i = 1; i <= n_tr; ++i) {
      const auto& r = t[static_cast<std::size_t>(i)];
      const double slope = r[3] != 0 ? r[2] / (r[3] / 10) : 0;
      recs[static_cast<std::size_t>(i)] = {r[1], slope, r[2], r[4], r[5], r[9], r[6], r[7], r[8], r[10]};
    }
    // Nothing of an entry that new.dat would hold as NaN or Infinity.
    const auto transition = [&](int i) {
      return code >= 4 && i <= n_tr ? std::span<const double>(recs[static_cast<std::size_t>(i)]) : std::span<const double>();
    };
    const std::string refused = datafile::nonfinite_value(
        abbr, name, f.amt,
        {{"thermodynamic", th}, {"transition 1", transition(1)}, {"transition 2", transition(2)}, {"transition 3", transition(3)}});
    if (!refused.empty()) common::fatal(console, refused);

    datafile::write_transition_header(newdat, abbr, code, std::string_view(name).substr(0, 16),
                                      std::string_view(formula).substr(0, 40));
    datafile::write_composition(newdat, f.amt);
    datafile::write_values(newdat, th);
    if (code >= 4) {
      for (int i = 1; i <= n_tr; ++i) {
        const auto& r = t[static_cast<std::size_t>(i)];
        if (r[3] != 0) {
          if (recs[static_cast<std::size_t>(i)][1] < 0) note(junk, {abbr, " neg clap"});
          if (i > 1) note(junk, {abbr, " >1 clap trans"});
        }
        datafile::write_values(newdat, recs[static_cast<std::size_t>(i)]);
      }
    }
    newdat.mark();
    ++done.entries;
    if (f.error != 0) common::freeform(console, {abbr, " darn it!"});
    // A full disk ends the run now, not after the rest of a long input.
    if (newdat.failed()) newdat.flush_or_stop();
    if (junk.failed()) junk.flush_or_stop();
  }
}

Conversion convert_entries(const std::string& gott, common::Output& console, common::Output& newdat,
                           common::Output& junk) {
  std::istringstream is(gott);
  return convert_entries(is, console, newdat, junk);
}

namespace {

int run(const common::WorkDir& dir, common::Output& console) {
  std::vector<common::OutputFile> files;
  common::Output* newdat = nullptr;
  common::Output* junk = nullptr;
  int status = 0;
  try {
    std::unique_ptr<std::istream> gott = dir.open_read("gott.dat");
    if (!gott) common::fatal(console, "input error: cannot open gott.dat");
    files = common::create_outputs(dir, {"new.dat", "junk"}, console);
    newdat = files[0].out.get();
    junk = files[1].out.get();
    const Conversion done = convert_entries(*gott, console, *newdat, *junk);
    newdat->flush_or_stop();
    junk->flush_or_stop();
    if (done.interrupted != 0) {
      common::freeform(console, {"interrupted:", done.entries, " entries written to new.dat"});
      status = common::interrupted_status(done.interrupted);
    }
  } catch (const common::FatalStop& stop) {
    status = stop.status;
    common::flush_after_stop({newdat, junk});
  }
  return status;
}

}  // namespace

int run_transconv(std::istream& /*in*/, std::ostream& out, const common::WorkDir& dir) {
  common::Output console(out);
  // The conversion is the whole run: a signal from the start on lets the
  // entries finished so far be written whole. The files are closed before
  // the default action comes back.
  common::catch_interrupts();
  int status = run(dir, console);
  common::release_interrupts();
  // A console that refused its output (a full disk, a closed pipe) lost part
  // of the run.
  if (!console.flush()) status = 1;
  return status;
}

}  // namespace transconv
