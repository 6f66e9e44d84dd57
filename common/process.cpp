/*
 * Checks the standard descriptors, keeps a closed pipe from killing the process, and turns SIGINT
 * and SIGTERM into a record that the program polls. The handler only stores the signal number;
 * interrupted() reads it, and stop_grace_left_ms() starts one shared deadline from it. Catching
 * and releasing both clear the record and the deadline.
 */
#include "common/process.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstring>
#include <ostream>

namespace common {

bool print_version(int argc, const char* const* argv, const char* name, std::string_view version,
                   std::ostream& out) {
  if (argc != 2 || std::strcmp(argv[1], "--version") != 0) return false;
  out << name << ' ' << version << '\n';
  out.flush();
  return true;
}

namespace {

volatile std::sig_atomic_t g_signal = 0;
// When the wait of writes after the signal ends (steady clock, ns); 0: not yet asked.
std::atomic<std::int64_t> g_grace_end{0};

// set_handler masks both signals while this runs, so the other one cannot slip in between the test
// and the store.
extern "C" void on_interrupt(int sig) {
  if (g_signal == 0) g_signal = sig;
}

bool closed(int fd) { return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

void write_all(int fd, const char* text) {
  std::size_t n = std::strlen(text);
  while (n > 0) {
    const ssize_t w = ::write(fd, text, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    text += w;
    n -= static_cast<std::size_t>(w);
  }
}

void set_handler(void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sigaddset(&sa.sa_mask, SIGINT);
  sigaddset(&sa.sa_mask, SIGTERM);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked write must come back
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
}

}  // namespace

int check_standard_streams() {
  static const char* const kText[3] = {"standard input is closed\n", "standard output is closed\n",
                                       "standard error is closed\n"};
  bool any = false;
  bool shut[3];
  for (int fd = 0; fd < 3; ++fd) {
    shut[fd] = closed(fd);
    any = any || shut[fd];
  }
  if (!any) return 0;
  // With descriptors 0 and 2 closed, both lines go to descriptor 1; with 1 and 2 closed, only the
  // return value tells.
  const int to = !shut[2] ? 2 : !shut[1] ? 1 : -1;
  for (int fd = 0; fd < 3; ++fd) {
    if (shut[fd] && to >= 0) write_all(to, kText[fd]);
  }
  return 1;
}

void ignore_sigpipe() {
  struct sigaction sa {};
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGPIPE, &sa, nullptr);
}

void catch_interrupts() {
  g_signal = 0;
  g_grace_end = 0;
  set_handler(on_interrupt);
}

void release_interrupts() {
  // The default action comes back first, so no later signal can refill the record once it is
  // cleared.
  set_handler(SIG_DFL);
  g_signal = 0;
  g_grace_end = 0;
}

int stop_grace_left_ms() {
  if (g_signal == 0) return -1;
  using namespace std::chrono;
  const std::int64_t now = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
  std::int64_t end = g_grace_end.load();
  if (end == 0) {
    const std::int64_t mine = now + duration_cast<nanoseconds>(milliseconds(kStopGraceMs)).count();
    // If another caller set the deadline first, the failed exchange loads that value into end, so
    // all share one.
    end = g_grace_end.compare_exchange_strong(end, mine) ? mine : end;
  }
  // Rounds up: 1 ns left gives 1 ms, and 0 means the wait is over.
  return end > now ? static_cast<int>((end - now + 999999) / 1000000) : 0;
}

int interrupted() { return g_signal; }

}  // namespace common
