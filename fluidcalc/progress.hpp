// A one-line progress bar on standard error for a grid that takes a while:
// nodes done of all, rate and time left, redrawn at most ten times a second
// and erased at the end. Only on a terminal; never part of any output.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace fluidcalc {

class Progress {
 public:
  using Clock = std::chrono::steady_clock;
  // `terminal`: whether the stream is a terminal; nothing is drawn otherwise.
  Progress(std::ostream& os, bool terminal, std::int64_t total);
  ~Progress() { erase(); }
  // Called as the grid goes on: draws once the run has taken a second and
  // more than a little is left.
  void update(std::int64_t done, Clock::time_point now = Clock::now());
  // Takes the bar off the screen (before other text goes to the terminal).
  void erase();
  bool visible() const { return visible_; }
  // The bar's text for `done` of `total` after `elapsed` seconds.
  static std::string line(std::int64_t done, std::int64_t total, double elapsed);

 private:
  std::ostream& os_;
  bool terminal_;
  std::int64_t total_;
  Clock::time_point start_ = Clock::now(), drawn_{};
  bool visible_ = false;
};

}  // namespace fluidcalc
