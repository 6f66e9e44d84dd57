// transconv: converts the phases and transitions of "gott.dat" into entries
// of the thermodynamic data file "new.dat".
#include <iostream>

#include "common/process.hpp"
#include "fluidsuite/version.h"
#include "transconv/transconv.hpp"

int main(int argc, char** argv) {
  // Before any file is opened: a closed descriptor would become one of them.
  if (const int status = common::check_standard_streams()) return status;
  common::ignore_sigpipe();
  std::ios::sync_with_stdio(false);
  if (common::print_version(argc, argv, "transconv", FLUIDSUITE_VERSION_STRING, std::cout)) return std::cout ? 0 : 1;
  return transconv::run_transconv(std::cin, std::cout, common::WorkDir("."));
}
