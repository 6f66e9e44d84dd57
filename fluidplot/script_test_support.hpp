// Reading the gnuplot scripts fluidplot writes, for the tests.
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fluidplot::testing {

// The lines of a data block of the script, from "NAME << EOD" to "EOD"; a
// script without that block throws, failing the test.
inline std::vector<std::string> data_block(const std::string& script, const std::string& name) {
  const std::size_t at = script.find(name + " << EOD\n");
  if (at == std::string::npos) throw std::runtime_error("the script has no data block " + name);
  std::istringstream is(script.substr(at));
  std::vector<std::string> lines;
  std::string line;
  std::getline(is, line);
  while (std::getline(is, line) && line != "EOD") lines.push_back(line);
  return lines;
}

// The blank-separated fields of a line.
inline std::vector<std::string> fields(const std::string& line) {
  std::istringstream is(line);
  std::vector<std::string> out;
  std::string f;
  while (is >> f) out.push_back(f);
  return out;
}

}  // namespace fluidplot::testing
