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
#include "fluidsuite/models.hpp"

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
  fluidcalc::Console io{reader, console};
  try {
    fluidcalc::Run run;
    const bool go = fluidcalc::prepare_run(io, file, run);
    const int code = run.answers.eos_code;
    if (code < 0 || code > fluidsuite::kLastCode) __builtin_trap();  // the menu ends at 23
    const int n = fluidsuite::model(code).row_columns;
    if (n < 3 || n > 12) __builtin_trap();
    fluidsuite::Grid& grid = run.grid;
    if (grid.nt < 0 || grid.np < 0 || (go && (grid.nt == 0 || grid.np == 0))) __builtin_trap();
    if (go) {
      const int cap = code == 19 || code == 20 ? 1 : kMaxAxisNodes;
      grid.nt = std::min(grid.nt, cap);
      grid.np = std::min(grid.np, cap);
      fluidcalc::run_grid(run, console, file);
    }
  } catch (const common::FatalStop&) {
  }
  return 0;
}
