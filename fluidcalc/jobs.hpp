// How many worker threads a grid gets.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fluidcalc {

// The processors this process may run on: its affinity mask, bounded by a
// cgroup CPU quota (cgroup v2 cpu.max or v1 cfs_quota_us) when one is set.
int available_cores();

// A CPU quota in cgroup v2 form ("max 100000", "150000 100000"): the cores it
// allows, rounded up; 0 for no quota.
int cores_of_cpu_max(std::string_view cpu_max);

// A job count as typed (FLUIDCALC_JOBS or --jobs): a whole number from 1 to
// 4096, or nothing.
std::optional<int> parse_jobs(std::string_view text);

}  // namespace fluidcalc
