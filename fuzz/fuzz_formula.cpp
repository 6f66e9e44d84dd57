// Data bank phase lines: the first input line is the element table (up to
// 40 blank-separated symbols), every further line is cut by split_line, in
// mode 1 (name, formula, abbreviation) or mode 0 (name, formula) by turns,
// and its first 80 columns are also read by parse_formula alone. A line that
// cannot be read ends in a fatal stop, which is caught here.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "common/io.hpp"
#include "ubcconv/formula.hpp"

namespace {

ubcconv::ElementTable table_of(std::string_view line) {
  ubcconv::ElementTable t;
  std::size_t p = 0;
  while (p < line.size() && t.n_elem < ubcconv::kMaxElements) {
    while (p < line.size() && line[p] == ' ') ++p;
    std::size_t q = p;
    while (q < line.size() && line[q] != ' ') ++q;
    if (q == p) break;
    t.elem_sym[static_cast<std::size_t>(++t.n_elem)] =
        ubcconv::fit(line.substr(p, q - p), ubcconv::kSymbolWidth);
    p = q;
  }
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream is(std::string(reinterpret_cast<const char*>(data), size));
  common::LineInput lines(is);
  std::string line;
  if (!lines.next(line)) return 0;
  const ubcconv::ElementTable table = table_of(line);
  std::ostringstream out;
  common::Output console(out);
  int mode = 1;
  while (lines.next(line)) {
    ubcconv::Amounts amt{};
    std::string name, abbr;
    try {
      ubcconv::split_line(line, mode, table, amt, name, abbr, console);
      if (name.size() != ubcconv::kNameWidth || abbr.size() != ubcconv::kAbbrWidth) __builtin_trap();
    } catch (const common::FatalStop&) {
    }
    amt.fill(0);
    try {
      ubcconv::parse_formula(ubcconv::fit(line, ubcconv::kFormulaWidth), table, amt, console);
    } catch (const common::FatalStop&) {
    }
    mode = 1 - mode;
    console.buffer().clear();
  }
  return 0;
}
