#include "common/process.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/io.hpp"

namespace common {
namespace {

std::string drain(int fd) {
  std::string s;
  char buf[256];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<std::size_t>(n));
  return s;
}

struct Child {
  int status = -1;
  std::string out, err;
};

// Runs check_standard_streams() in a child whose standard output and error
// are pipes, after closing the descriptors given; its exit code is the result.
Child check_with_closed(const std::vector<int>& closed) {
  int out[2], err[2];
  EXPECT_EQ(::pipe(out), 0);
  EXPECT_EQ(::pipe(err), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
    for (int fd : closed) ::close(fd);
    ::_exit(check_standard_streams());
  }
  ::close(out[1]);
  ::close(err[1]);
  Child c;
  c.out = drain(out[0]);
  c.err = drain(err[0]);
  ::close(out[0]);
  ::close(err[0]);
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  c.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
  return c;
}

TEST(StandardStreams, ClosedOnesAreNamedWhereTheyCanBeRead) {
  struct Case {
    std::vector<int> closed;
    int status;
    const char* out;
    const char* err;
  } cases[] = {
      {{}, 0, "", ""},
      {{0}, 1, "", "standard input is closed\n"},
      {{1}, 1, "", "standard output is closed\n"},
      {{2}, 1, "standard error is closed\n", ""},
      {{0, 1}, 1, "", "standard input is closed\nstandard output is closed\n"},
      {{1, 2}, 1, "", ""},  // nowhere to say it: the status alone
  };
  for (const Case& c : cases) {
    const Child r = check_with_closed(c.closed);
    EXPECT_EQ(r.status, c.status) << c.closed.size();
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(StandardStreams, ClosedPipeIsAWriteErrorOnceSigpipeIsIgnored) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int p[2];
    if (::pipe(p) != 0) ::_exit(3);
    ::close(p[0]);
    ignore_sigpipe();
    const bool epipe = ::write(p[1], "x", 1) == -1 && errno == EPIPE;
    ::_exit(epipe ? 0 : 2);
  }
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  ASSERT_TRUE(WIFEXITED(ws)) << "killed by signal " << WTERMSIG(ws);
  EXPECT_EQ(WEXITSTATUS(ws), 0);
}

TEST(Interrupts, FirstSignalIsKeptUntilCleared) {
  EXPECT_EQ(interrupted_status(SIGINT), 130);
  EXPECT_EQ(interrupted_status(SIGTERM), 143);
  catch_interrupts();
  EXPECT_EQ(interrupted(), 0);
  std::raise(SIGTERM);
  EXPECT_EQ(interrupted(), SIGTERM);
  std::raise(SIGINT);
  EXPECT_EQ(interrupted(), SIGTERM);
  catch_interrupts();
  EXPECT_EQ(interrupted(), 0);
  std::raise(SIGINT);
  EXPECT_EQ(interrupted(), SIGINT);
  release_interrupts();
  EXPECT_EQ(interrupted(), 0);
  struct sigaction sa {};
  ::sigaction(SIGINT, nullptr, &sa);
  EXPECT_EQ(sa.sa_handler, SIG_DFL);
  ::sigaction(SIGTERM, nullptr, &sa);
  EXPECT_EQ(sa.sa_handler, SIG_DFL);
}

// Sends sig to this process from a child after a moment, while the caller
// blocks; the child is reaped at the end.
struct SignalSoon {
  explicit SignalSoon(int sig) {
    const pid_t parent = ::getpid();
    pid = ::fork();
    if (pid == 0) {
      ::usleep(100000);
      ::kill(parent, sig);
      ::_exit(0);
    }
  }
  ~SignalSoon() {
    int ws = 0;
    ::waitpid(pid, &ws, 0);
  }
  pid_t pid;
};

// A write blocked by a reader that does not read (a stalled console) comes
// back once SIGTERM has arrived, after at most the grace the writers allow,
// instead of holding the program until a SIGKILL.
TEST(Interrupts, BlockedWriteComesBackAfterTheSignal) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  // Fill the pipe: its reader never reads.
  const int flags = ::fcntl(p[1], F_GETFL);
  ::fcntl(p[1], F_SETFL, flags | O_NONBLOCK);
  const std::string block(4096, 'x');
  while (::write(p[1], block.data(), block.size()) > 0) {
  }
  ::fcntl(p[1], F_SETFL, flags);
  catch_interrupts();
  EXPECT_EQ(stop_grace_left_ms(), -1);
  int err = 0;
  std::size_t wrote = 0;
  {
    SignalSoon soon(SIGTERM);
    wrote = write_fd(p[1], block.data(), block.size(), err);  // the signal arrives while this waits
  }
  EXPECT_EQ(err, EINTR);
  EXPECT_LT(wrote, block.size());
  EXPECT_EQ(interrupted(), SIGTERM);
  EXPECT_EQ(stop_grace_left_ms(), 0);
  // Standard output over such a pipe: its refusal and the reason.
  FdWriteBuf buf(p[1]);
  std::ostream os(&buf);
  os << block << std::flush;
  EXPECT_FALSE(os);
  EXPECT_EQ(buf.error(), EINTR);
  // A regular file, the result file, still takes its rows whole.
  char name[] = "/tmp/common_process_test_XXXXXX";
  const int file = ::mkstemp(name);
  ASSERT_GE(file, 0);
  EXPECT_EQ(write_fd(file, block.data(), block.size(), err), block.size());
  EXPECT_EQ(err, 0);
  ::close(file);
  ::unlink(name);
  release_interrupts();
  ::close(p[0]);
  ::close(p[1]);
}

// A read of an input interrupted by the signal goes on: only writes give way.
TEST(Interrupts, ReadsGoOnAfterTheSignal) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  catch_interrupts();
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(p[0]);
    ::usleep(100000);
    ::kill(parent, SIGINT);
    ::usleep(100000);
    const bool ok = ::write(p[1], "4\n", 2) == 2;
    ::_exit(ok ? 0 : 1);
  }
  ::close(p[1]);
  FdReadBuf buf(p[0]);  // closes p[0]
  std::istream in(&buf);
  int v = 0;
  in >> v;  // the signal arrives while this waits
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  EXPECT_EQ(v, 4);
  EXPECT_EQ(buf.error(), 0);
  EXPECT_EQ(interrupted(), SIGINT);
  release_interrupts();
}

}  // namespace
}  // namespace common

// --version alone is the version line; anything else is the dialogue's, as
// it always was.
TEST(Version, OnlyTheOneArgument) {
  struct Case {
    std::vector<const char*> argv;
    bool printed;
  };
  const Case cases[] = {{{"ubcconv", "--version"}, true},
                        {{"ubcconv"}, false},
                        {{"ubcconv", "--version", "x"}, false},
                        {{"ubcconv", "--versions"}, false},
                        {{"ubcconv", "-v"}, false}};
  for (const Case& c : cases) {
    std::ostringstream out;
    EXPECT_EQ(common::print_version(static_cast<int>(c.argv.size()), c.argv.data(), "ubcconv", "1.2.3", out), c.printed);
    EXPECT_EQ(out.str(), c.printed ? "ubcconv 1.2.3\n" : "");
  }
}
