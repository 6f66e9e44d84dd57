/*
 * Checks the progress bar and the job count helpers without waiting for real time to pass. Updates
 * are given made-up time points, and a string stream stands in for the terminal, so the exact
 * bytes written can be compared. The quota and job count cases use literal text, apart from one
 * call that asks the running machine.
 */
#include "fluidcalc/progress.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "fluidcalc/jobs.hpp"

namespace fluidcalc {
namespace {

using namespace std::chrono_literals;

TEST(Progress, DrawnOnATerminalAfterASecondAndErased) {
  std::ostringstream os;
  // Taken before the bar is built, so its own start is slightly later and the elapsed time
  // slightly under each offset.
  const auto t0 = Progress::Clock::now();
  {
    Progress p(os, true, 1000);
    p.update(10, t0 + 500ms);
    EXPECT_EQ(os.str(), "");  // not within the first second
    // 100 nodes in about 1.5 s leaves 900 at roughly 67 a second, some 13 s, well above the half
    // second needed for a bar.
    p.update(100, t0 + 1500ms);
    EXPECT_TRUE(p.visible());
    const std::string drawn = os.str();
    EXPECT_EQ(drawn.front(), '\r');
    EXPECT_NE(drawn.find(" 100 of 1000 nodes"), std::string::npos) << drawn;
    p.update(101, t0 + 1550ms);  // at most ten times a second
    EXPECT_EQ(os.str(), drawn);
    p.erase();
    EXPECT_FALSE(p.visible());
    EXPECT_EQ(os.str(), drawn + "\r\033[K");
  }
  std::ostringstream file;
  Progress q(file, false, 1000);
  q.update(100, t0 + 5s);
  EXPECT_EQ(file.str(), "");  // never when standard error is not a terminal

  // A run about to end gets no bar.
  std::ostringstream quick;
  Progress r(quick, true, 1000);
  // 990 nodes in about 1.1 s is 900 a second, so the last 10 need about 0.01 s.
  r.update(990, Progress::Clock::now() + 1100ms);
  EXPECT_EQ(quick.str(), "");
}

TEST(Progress, LineShowsDoneRateAndTimeLeft) {
  // 750 nodes at 125 a second take 6 s.
  EXPECT_EQ(Progress::line(250, 1000, 2.0),
            "[#######                       ] 250 of 1000 nodes, 125 nodes/s, 6 s left");
  // 99990 nodes at 10 a second are 9999 s, which is 2 h 46 min with the last 39 s dropped.
  EXPECT_NE(Progress::line(10, 100000, 1.0).find("2 h 46 min left"), std::string::npos);
}

TEST(Jobs, CoresOfAQuotaAndTypedCounts) {
  EXPECT_EQ(cores_of_cpu_max("max 100000"), 0);
  EXPECT_EQ(cores_of_cpu_max("200000 100000"), 2);
  EXPECT_EQ(cores_of_cpu_max("150000 100000"), 2);  // rounded up
  EXPECT_EQ(cores_of_cpu_max(""), 0);
  // The count depends on the machine, so only its lower bound can be checked.
  EXPECT_GE(available_cores(), 1);
  EXPECT_EQ(parse_jobs("8"), 8);
  for (const char* bad : {"0", "-1", "4097", "8x", "", "1.5"}) EXPECT_FALSE(parse_jobs(bad)) << bad;
}

}  // namespace
}  // namespace fluidcalc
