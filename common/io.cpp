#include "common/io.hpp"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <system_error>

#include "common/format.hpp"
#include "common/process.hpp"

namespace common {

namespace {

bool is_regular(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Waits until fd takes a write or the wait after a stop signal is over.
bool writable_in_grace(int fd) {
  for (;;) {
    const int left = stop_grace_left_ms();
    if (left == 0) return false;
    pollfd p{fd, POLLOUT, 0};
    const int n = ::poll(&p, 1, left);
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) return true;  // let the write say what is wrong
  }
}

}  // namespace

std::string reason_of(int err) { return std::error_code(err, std::generic_category()).message(); }

void Voice::fail(std::string_view text, int err) const {
  if (!out) throw FatalStop{};
  if (program.empty()) fatal(*out, text);
  std::string line = program + ": " + std::string(text);
  if (err != 0) line += ": " + reason_of(err);
  line += '\n';
  out->write(line);
  out->flush();
  throw FatalStop{};
}

std::size_t write_fd(int fd, const char* data, std::size_t n, int& err) {
  std::size_t done = 0;
  err = 0;
  int may_block = -1;  // a pipe, terminal or socket (a regular file takes its writes); -1: not yet asked
  while (done < n) {
    // After a stop signal a write to what may block waits for its reader only
    // so long, and takes no more than a pipe takes at once, so that it cannot
    // block; the result file is written whole as ever.
    std::size_t piece = n - done;
    if (interrupted() != 0 && (may_block < 0 ? (may_block = !is_regular(fd)) : may_block)) {
      if (!writable_in_grace(fd)) {
        err = EINTR;
        break;
      }
      piece = std::min<std::size_t>(piece, PIPE_BUF);
    }
    const ssize_t w = ::write(fd, data + done, piece);
    if (w > 0) {
      done += static_cast<std::size_t>(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else {
      err = w < 0 ? errno : EIO;
      break;
    }
  }
  return done;
}

std::streamsize FdWriteBuf::xsputn(const char* s, std::streamsize n) {
  if (error_ != 0 || n <= 0) return 0;
  int err = 0;
  const std::size_t w = write_fd(fd_, s, static_cast<std::size_t>(n), err);
  if (err != 0) error_ = err;
  return static_cast<std::streamsize>(w);
}

FdWriteBuf::int_type FdWriteBuf::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

FdReadBuf::~FdReadBuf() {
  if (fd_ >= 0) ::close(fd_);
}

FdReadBuf::int_type FdReadBuf::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    const ssize_t n = ::read(fd_, buf_, sizeof buf_);
    if (n > 0) {
      setg(buf_, buf_, buf_ + n);
      return traits_type::to_int_type(*gptr());
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error_ = errno;
    return traits_type::eof();
  }
}

std::string unreadable(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return reason_of(errno);
  if ((flags & O_ACCMODE) == O_WRONLY) return reason_of(EBADF);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return reason_of(errno);
  if (S_ISDIR(st.st_mode)) return reason_of(EISDIR);
  if (S_ISCHR(st.st_mode)) {
    struct stat null {};
    if (::isatty(fd) == 1 || (::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) && null.st_rdev == st.st_rdev))
      return {};
    return "it is a device, not a file, a pipe or a terminal";
  }
  if (S_ISBLK(st.st_mode)) return "it is a device, not a file, a pipe or a terminal";
  if (S_ISREG(st.st_mode)) {
    // The first byte from where the reading will start, left in place.
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    char c;
    ssize_t n;
    do {
      n = at >= 0 ? ::pread(fd, &c, 1, at) : ::read(fd, &c, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return reason_of(errno);
  }
  return {};
}

InputFile open_input(const std::string& path) {
  InputFile f;
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    f.error = reason_of(errno);
    return f;
  }
  f.buf = std::make_unique<FdReadBuf>(fd);
  f.error = unreadable(fd);
  if (f.error.empty()) f.in = std::make_unique<std::istream>(f.buf.get());
  return f;
}

Output::Output(std::ostream& os, std::string name) : os_(&os), name_(std::move(name)) {}

Output::Output(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}

Output::~Output() {
  drain();
  if (os_) os_->flush();
  if (fd_ >= 0) ::close(fd_);
}

void Output::drain() {
  if (fd_ >= 0) {
    drain_fd();
    return;
  }
  if (!buf_.empty()) {
    os_->write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    buf_.clear();
  }
  if (!*os_) failed_ = true;
}

void Output::drain_fd() {
  // After a failure nothing more is written: later records after a cut
  // would leave a file with a gap that looks whole.
  if (!failed_) {
    int err = 0;
    written_ += write_fd(fd_, buf_.data(), buf_.size(), err);
    if (err != 0) {
      failed_ = true;
      error_ = err;
    }
    if (failed_) {
      cut_back();
    } else if (!marks_.empty()) {
      complete_ = marks_.back();
    }
  }
  buf_.clear();
  marks_.clear();
}

void Output::cut_back() {
  if (!records_) return;
  std::uint64_t keep = complete_;
  for (std::uint64_t m : marks_) {
    if (m <= written_) keep = m;
  }
  if (keep < written_ && is_regular(fd_)) {
    if (::ftruncate(fd_, static_cast<off_t>(keep)) == 0) written_ = keep;
  }
}

int Output::error() const {
  if (fd_ >= 0) return error_;
  if (const auto* b = dynamic_cast<const FdWriteBuf*>(os_->rdbuf())) return b->error();
  return 0;
}

bool Output::flush() {
  drain();
  if (os_) {
    os_->flush();
    if (!*os_) failed_ = true;
  }
  return !failed_;
}

void Output::flush_or_stop() {
  if (flush()) return;
  if (reported_) throw FatalStop{};
  reported_ = true;
  const int err = error();
  if (fd_ < 0 && (err == EPIPE || err == EINTR)) throw FatalStop{};
  Voice v = voice_;
  if (!v.out) v.out = this;
  v.fail("cannot write " + name_, err);
}

void fatal(Output& console, std::string_view message) {
  freeform(console, {message});
  console.flush();
  throw FatalStop{};
}

std::vector<OutputFile> create_outputs(std::span<const OutputSpec> specs, const Voice& voice,
                                       std::span<const NotSameAs> others) {
  std::vector<int> fds;
  const auto close_all = [&] {
    for (int held : fds) ::close(held);
  };
  for (const OutputSpec& spec : specs) {
    int fd;
    do {
      fd = ::open(spec.path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      const int err = errno;
      for (int held : fds) {
        if (is_regular(held)) (void)::ftruncate(held, 0);
      }
      close_all();
      voice.fail("cannot write " + spec.name, err);
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && !S_ISCHR(st.st_mode)) {
      for (const NotSameAs& other : others) {
        struct stat o {};
        if (other.fd < 0 || ::fstat(other.fd, &o) != 0 || o.st_dev != st.st_dev || o.st_ino != st.st_ino) continue;
        ::close(fd);
        close_all();
        voice.fail("cannot write " + spec.name + ": it is " + other.what);
      }
    }
    // Without lock support on the file system the file is written unlocked.
    // Only a regular file is a run's own: a device (/dev/null, /dev/full, a
    // link to one) or a pipe is shared by every process of the machine, and a
    // lock on it would refuse an unrelated run elsewhere.
    if (is_regular(fd) && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      ::close(fd);
      close_all();
      voice.fail("cannot write " + spec.name + ": it is in use by another run");
    }
    fds.push_back(fd);
  }
  // Emptied only now that every one of them is this run's.
  std::vector<OutputFile> files;
  std::size_t k = 0;
  for (const OutputSpec& spec : specs) {
    const int fd = fds[k++];
    if (is_regular(fd) && ::ftruncate(fd, 0) != 0) {
      const int err = errno;
      for (std::size_t j = k - 1; j < fds.size(); ++j) ::close(fds[j]);
      voice.fail("cannot write " + spec.name, err);
    }
    files.push_back(OutputFile{std::make_unique<Output>(fd, spec.name)});
    files.back().out->set_voice(voice);
  }
  return files;
}

std::vector<OutputFile> create_outputs(const WorkDir& dir, std::initializer_list<std::string_view> names,
                                       Output& console) {
  std::vector<OutputSpec> specs;
  for (std::string_view name : names) specs.push_back({dir.path(name), std::string(name)});
  return create_outputs(specs, Voice{&console, {}});
}

OutputFile create_output(const WorkDir& dir, std::string_view name, Output& console) {
  return std::move(create_outputs(dir, {name}, console).front());
}

void flush_after_stop(std::initializer_list<Output*> outputs) {
  for (Output* o : outputs) {
    if (!o) continue;
    try {
      o->flush_or_stop();
    } catch (const FatalStop&) {
      // Reported; the program stops with the first stop's status.
    }
  }
}

namespace {

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ','; }

}  // namespace

void LineInput::skip_byte_order_mark(std::string& line, bool& any) {
  static constexpr char kMark[] = "\xEF\xBB\xBF";
  // Through the stream's own peek and get, whose sentry turns a failed read
  // (a folder, an unreadable file) into the stream's state, not an exception.
  std::size_t k = 0;
  while (k < 3 && is_.peek() == std::char_traits<char>::to_int_type(kMark[k])) {
    is_.get();
    ++k;
  }
  // Only the whole mark is passed over; a part of one begins the line.
  if (k < 3) {
    line.assign(kMark, k);
    any = k > 0;
  }
}

// Up to one character beyond the limit is kept, to see whether the limit
// falls between two numbers and whether that character is only the carriage
// return of the line's end.
void LineInput::take(std::string& line, const char* p, std::size_t n, bool& dropped) const {
  if (dropped) return;
  const std::size_t cap = max_ == kNoLimit ? kNoLimit : max_ + 1;
  const std::size_t room = cap - line.size();
  if (n <= room) {
    line.append(p, n);
    return;
  }
  line.append(p, room);
  dropped = true;
}

bool LineInput::next(std::string& line) {
  if (!back_.empty()) {
    line = std::move(back_.back());
    back_.pop_back();
    return true;
  }
  line.clear();
  if (eof_) return false;
  bool any = false;  // a character or the line break was read
  if (!started_) {
    started_ = true;
    skip_byte_order_mark(line, any);
  }
  bool dropped = false;
  for (;;) {
    char chunk[4096];
    is_.getline(chunk, sizeof chunk);
    const auto got = static_cast<std::size_t>(is_.gcount());
    const bool full = is_.fail() && !is_.eof() && got == sizeof chunk - 1;
    const bool ended = !is_.fail() && !is_.eof();  // by its line break, counted in got
    if (got > 0) any = true;
    take(line, chunk, ended ? got - 1 : got, dropped);
    if (!full) break;
    is_.clear();  // the line goes on beyond the chunk
  }
  if (!any) {
    eof_ = true;
    return false;
  }
  if (max_ != kNoLimit && line.size() > max_ && (dropped || line.back() != '\r')) {
    const char beyond = line[max_];
    line.resize(max_);
    if (!is_separator(beyond)) {
      const std::size_t sep = line.find_last_of(" \t,");
      if (sep != std::string::npos) line.resize(sep + 1);
    }
    return true;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

std::string WorkDir::path(std::string_view name) const {
  std::string p = dir_;
  if (!p.empty() && p.back() != '/') p.push_back('/');
  p.append(name);
  return p;
}

std::unique_ptr<std::istream> WorkDir::open_read(std::string_view name) const {
  std::string p = path(name);
  // A folder opens on Linux but reads nothing; it is not an input file.
  std::error_code ec;
  if (std::filesystem::is_directory(p, ec)) return nullptr;
  auto f = std::make_unique<std::ifstream>(p, std::ios::binary);
  if (!f->is_open()) return nullptr;
  return f;
}

std::unique_ptr<std::ostream> WorkDir::open_write(std::string_view name) const {
  auto f = std::make_unique<std::ofstream>(path(name), std::ios::binary | std::ios::trunc);
  if (!f->is_open()) return nullptr;
  return f;
}

}  // namespace common
