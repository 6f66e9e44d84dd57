// The library as a client other than fluidcalc uses it: set up from the
// answers of each end-to-end dialogue, its grid run through Fluid::evaluate
// must give the rows the landed program wrote, and the result's own fields
// must agree with the row wherever the row shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>

#include "common/format.hpp"
#include "fluidcalc/fluidcalc.hpp"
#include "fluidsuite/fluid.hpp"
#include "fluidsuite/grid.hpp"
#include "fluidsuite/models.hpp"

namespace fluidcalc {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The result's fraction, ln f(O2) and X(O) are the row's where the model
// gives them: the speciation models.
void expect_row_is_result(const fluidsuite::Result& r, int code, const std::string& where) {
  const fluidsuite::ModelInfo& m = fluidsuite::model(code);
  // The speciation models, whose rows carry the fractions they solved for.
  static constexpr int kSpeciation[] = {7, 8, 10, 11, 12, 16, 17, 19, 20};
  if (!r.ok() || std::find(std::begin(kSpeciation), std::end(kSpeciation), code) == std::end(kSpeciation)) return;
  for (std::size_t k = 0; k < m.columns.size(); ++k)
    EXPECT_EQ(r.row.y[k], r.y[m.columns[k]]) << where << " column " << k;
  EXPECT_EQ(r.row.ln_fo2, r.ln_fo2) << where;
  EXPECT_EQ(r.row.x_o, r.x_o) << where;
}

TEST(Library, ReproducesTheEndToEndGrids) {
  static const common::Layout kRow("(20(G12.6,1X))");
  int cases = 0;
  for (const fs::directory_entry& d : fs::directory_iterator("tests/e2e/cases")) {
    const fs::path dir = d.path();
    if (slurp(dir / "program") != "fluidcalc\n" || !fs::exists(dir / "expected" / "zizeriza.out")) continue;
    const std::string name = dir.filename().string();
    std::istringstream in(slurp(dir / "stdin"));
    std::ostringstream console_text, file_text;
    common::Output console(console_text), file(file_text);
    common::LineInput lines(in);
    common::FreeFormReader reader(lines);
    Console io{reader, console};
    fluidcalc::Run run;
    bool go = false;
    try {
      go = prepare_run(io, file, run);
    } catch (const common::FatalStop&) {
      continue;  // the dialogue itself stopped: no grid
    }
    file.flush();
    std::string rows = file_text.str();
    const int code = run.answers.eos_code;
    if (go && code != 14) {
      fluidsuite::Fluid fluid(fluidsuite::Setup::from_settings(code, run.answers.settings));
      fluidsuite::run_grid(fluid, run.grid, run.x, [&](const fluidsuite::Node& n, const fluidsuite::Result& r) {
        if (r.status == fluidsuite::Status::stopped) return false;
        expect_row_is_result(r, code, name);
        std::vector<common::Value> v{n.p, n.t - fluidsuite::kRowZeroCelsius, r.row.ln_fo2, r.row.x_o};
        for (int k = 0; k < r.row.n; ++k) v.emplace_back(r.row.y[k]);
        kRow.write(rows, v);
        return true;
      });
    }
    EXPECT_EQ(rows, slurp(dir / "expected" / "zizeriza.out")) << name;
    ++cases;
  }
  EXPECT_GT(cases, 50);
}

}  // namespace
}  // namespace fluidcalc
