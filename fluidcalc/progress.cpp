/*
 * Draws and erases a single status line on a stream. Each update passes a chain of tests on
 * terminal, elapsed time, last redraw and time left before a line is built and written over the
 * old one. The flag visible_ ties the two halves together: drawing sets it, and erasing, also done
 * by the destructor, acts only while it is set.
 */
#include "fluidcalc/progress.hpp"

#include <cmath>
#include <cstdio>

namespace fluidcalc {

namespace {

std::string duration(double s) {
  char buf[32];
  if (s < 60) {
    // Rounds up, so 0.2 seconds left reads as 1 s and not 0 s; the longer forms below cut off the
    // remainder instead.
    std::snprintf(buf, sizeof buf, "%.0f s", std::ceil(s));
  } else if (s < 3600) {
    std::snprintf(buf, sizeof buf, "%d min %02d s", static_cast<int>(s / 60), static_cast<int>(s) % 60);
  } else {
    std::snprintf(buf, sizeof buf, "%d h %02d min", static_cast<int>(s / 3600), static_cast<int>(s / 60) % 60);
  }
  return buf;
}

}  // namespace

Progress::Progress(std::ostream& os, bool terminal, std::int64_t total)
    : os_(os), terminal_(terminal), total_(total) {}

std::string Progress::line(std::int64_t done, std::int64_t total, double elapsed) {
  constexpr int kWidth = 30;
  const double part = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1;
  // Cuts down to whole marks: 250 of 1000 gives 7.5, so 7. Needs 0 <= done <= total, or one of the
  // string lengths below would be negative.
  const int filled = static_cast<int>(part * kWidth);
  std::string bar = "[" + std::string(filled, '#') + std::string(kWidth - filled, ' ') + "]";
  char buf[160];
  const double rate = elapsed > 0 ? done / elapsed : 0;
  // With no rate yet there is nothing to divide by, so the time left stays blank.
  const std::string left = rate > 0 ? duration((total - done) / rate) + " left" : "";
  std::snprintf(buf, sizeof buf, " %lld of %lld nodes, %.3g nodes/s, %s",
                static_cast<long long>(done), static_cast<long long>(total), rate, left.c_str());
  return bar + buf;
}

void Progress::update(std::int64_t done, Clock::time_point now) {
  if (!terminal_ || done >= total_) return;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  if (elapsed < 1) return;
  // The limit counts only while a bar is shown, so a bar erased for other text can come back at
  // the next update.
  if (visible_ && now - drawn_ < std::chrono::milliseconds(100)) return;
  // Worth a bar only while more than a little is left.
  const double rate = done / elapsed;
  // Tested only before the first drawing, so a bar already on screen keeps updating through its
  // last half second.
  if (!visible_ && rate > 0 && (total_ - done) / rate < 0.5) return;
  // The return goes back to column one, and the escape clears what a longer earlier line left
  // behind.
  os_ << '\r' << line(done, total_, elapsed) << "\033[K" << std::flush;
  visible_ = true;
  drawn_ = now;
}

void Progress::erase() {
  if (!visible_) return;
  os_ << "\r\033[K" << std::flush;
  visible_ = false;
}

}  // namespace fluidcalc
