// The result files of a grid: fluidcalc's own layout ("zizeriza.out"), CSV
// (RFC 4180, a header row of column names) and JSON (one object: the setup,
// the grid and an array of rows). CSV and JSON hold, for each node, what the
// library's Result holds, each number in the shortest text that reads back to
// the same double.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/io.hpp"
#include "fluidsuite/grid.hpp"

namespace fluidcalc {

// The column names of a CSV row (and the keys of a JSON row), in order; with
// derivatives, those of fluidsuite::Derivatives before notices.
const std::vector<std::string>& result_columns(bool derivatives = false);

// The isochore of a run: a molar volume (cm3/mol) or a density (g/cm3).
struct IsochoreRun {
  bool density = false;
  double value = 0;
};

// What a result file records about the run: a grid, or an isochore along the
// grid's temperatures (its pressure axis unused).
struct RunInfo {
  int code = 0;
  fluidsuite::ModelSettings settings;
  fluidsuite::Grid grid;
  double x = 0;
  std::optional<IsochoreRun> isochore;
  bool derivatives = false;  // the rows' results hold Derivatives, written after x_o
};

class RowWriter {
 public:
  virtual ~RowWriter() = default;
  virtual void begin() = 0;
  // The row of one node; `classic` is its row in fluidcalc's layout.
  virtual void row(const fluidsuite::Node& n, const fluidsuite::Result& r, std::string_view classic) = 0;
  // After the last row written, a complete run or not.
  virtual void end() = 0;
};

enum class Format { Zizeriza, Csv, Json };

// The notices field of a node's CSV row, appended to out: nothing for a node
// without notices; else a JSON array of the notices' texts in order, each
// exactly the "text" of the JSON file's notice (["**warning kol175** ...\n",
// "outside the recommended range ..."]), then quoted as CSV quotes a field
// (its double quotes doubled). A reader splits it with any JSON parser; the
// texts may hold line breaks and commas of their own.
void put_csv_notices(std::string& out, const fluidsuite::Result& r);

// A writer of `format` into out; each complete record is marked on it.
std::unique_ptr<RowWriter> make_writer(Format format, common::Output& out, const RunInfo& run);

// fluidcalc's row of a node: P, T - 273.15, then the classic row's values,
// in (20(G12.6,1X)), appended to line.
void classic_row(std::string& line, const fluidsuite::Node& n, const fluidsuite::Result& r);

}  // namespace fluidcalc
