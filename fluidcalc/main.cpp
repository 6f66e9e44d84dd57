#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <ostream>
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
  env.in_fd = 0;
  env.out_fd = 1;
  env.err_fd = 2;
  // The console and standard error written straight to their descriptors: a
  // write blocked by a stalled reader gives way to SIGINT and SIGTERM, and a
  // refused one keeps its reason.
  common::FdWriteBuf out_buf(1), err_buf(2);
  std::ostream out(&out_buf), err(&err_buf);
  return fluidcalc::run_fluidcalc(args, std::cin, out, err, common::WorkDir("."), env);
}
