// The fluidcalc run as the program does it: EoS and buffer selection, the
// conditions prompt, the two grid prompts and the header records, then the
// grid with at most 3 temperatures and 3 pressures (the cap is the harness's:
// a grid of millions of nodes is legitimate input, but not for a fuzzer).
// Codes 19 and 20 get one node: where their nested scheme fails, the rescue
// by 216 Newton starts costs about half a second a node under the
// sanitizers. Fatal stops are caught.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "common/io.hpp"
#include "common/read.hpp"
#include "fluidcalc/fluidcalc.hpp"
#include "fluidcalc/state/state.hpp"

namespace {

constexpr int kMaxAxisNodes = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream is(std::string(reinterpret_cast<const char*>(data), size));
  common::LineInput lines(is);
  common::FreeFormReader reader(lines);
  std::ostringstream console_out, file_out;
  common::Output console(console_out);
  common::Output file(file_out, "zizeriza.out");
  file.set_console(&console);
  fluidcalc::FluidState st(console);
  double lnfo2 = 0;
  double lnfs2 = fluidcalc::kLnfs2Start;
  try {
    fluidcalc::ColumnSet cs;
    fluidcalc::Grid grid;
    const bool run = fluidcalc::prepare_run(st, reader, console, file, cs, grid);
    if (st.eos_code > 23 || cs.n < 3 || cs.n > 12) __builtin_trap();  // the menu ends at 23
    if (grid.nt < 0 || grid.np < 0 || (run && (grid.nt == 0 || grid.np == 0))) __builtin_trap();
    if (run) {
      const int cap = st.eos_code == 19 || st.eos_code == 20 ? 1 : kMaxAxisNodes;
      grid.nt = std::min(grid.nt, cap);
      grid.np = std::min(grid.np, cap);
      fluidcalc::run_grid(st, cs, grid, console, file, lnfo2, lnfs2);
    }
  } catch (const common::FatalStop&) {
  }
  return 0;
}
