/*
 * Works out how many processors the process may use, and parses job counts typed by the user. The
 * affinity mask gives the first count, with hardware concurrency and then 1 as fallbacks; a cgroup
 * quota can lower that count but not raise it. Quota fields and typed counts share one strict
 * number parser.
 */
#include "fluidcalc/jobs.hpp"

#include <sched.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <thread>

namespace fluidcalc {

namespace {

std::string first_line(const char* path) {
  std::ifstream f(path);
  std::string line;
  std::getline(f, line);
  return line;
}

// The whole text has to be a number: "8x", "1.5", "max" and "" give -1, which callers reject as
// not positive.
long to_long(std::string_view s) {
  long v = -1;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() ? v : -1;
}

int quota_cores(long quota, long period) {
  // An unreadable or absent quota file also lands here, since its empty line parses as -1.
  if (quota <= 0 || period <= 0) return 0;
  // Rounds up: 150000 over 100000 is 249999 / 100000, so 2 cores.
  return static_cast<int>((quota + period - 1) / period);
}

}  // namespace

int cores_of_cpu_max(std::string_view cpu_max) {
  const std::size_t blank = cpu_max.find(' ');
  if (blank == std::string_view::npos) return 0;
  return quota_cores(to_long(cpu_max.substr(0, blank)), to_long(cpu_max.substr(blank + 1)));
}

int available_cores() {
  int cores = 0;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
  if (cores <= 0) cores = static_cast<int>(std::thread::hardware_concurrency());
  if (cores <= 0) cores = 1;
  int quota = cores_of_cpu_max(first_line("/sys/fs/cgroup/cpu.max"));
  if (quota == 0)
    quota = quota_cores(to_long(first_line("/sys/fs/cgroup/cpu/cpu.cfs_quota_us")),
                        to_long(first_line("/sys/fs/cgroup/cpu/cpu.cfs_period_us")));
  return quota > 0 && quota < cores ? quota : cores;
}

std::optional<int> parse_jobs(std::string_view text) {
  const long v = to_long(text);
  if (v < 1 || v > 4096) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace fluidcalc
