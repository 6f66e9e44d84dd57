#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "common/io.hpp"
#include "common/process.hpp"

#include "fluidcalc/fluidcalc.hpp"
#include "fluidcalc/jobs.hpp"

int main(int argc, char** argv) {
  if (const int status = common::check_standard_streams()) return status;
  common::ignore_sigpipe();
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  fluidcalc::Environment env;
  if (const char* jobs = std::getenv("FLUIDCALC_JOBS")) env.jobs = jobs;
  env.cores = fluidcalc::available_cores();
  env.stderr_terminal = isatty(2) == 1;
  return fluidcalc::run_fluidcalc(args, std::cin, std::cout, std::cerr, common::WorkDir("."), env);
}
