#include "common/process.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ostream>

#include "fluidsuite/version.h"

namespace common {

bool print_version(int argc, const char* const* argv, const char* name, std::ostream& out) {
  if (argc != 2 || std::strcmp(argv[1], "--version") != 0) return false;
  out << name << " " FLUIDSUITE_VERSION_STRING "\n";
  out.flush();
  return true;
}

namespace {

volatile std::sig_atomic_t g_signal = 0;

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
  sa.sa_flags = SA_RESTART;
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
  set_handler(on_interrupt);
}

void release_interrupts() {
  set_handler(SIG_DFL);
  g_signal = 0;
}

int interrupted() { return g_signal; }

}  // namespace common
