#include "common/io.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>

#include "common/format.hpp"

namespace common {

namespace {

bool is_regular(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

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
    std::size_t done = 0;
    while (done < buf_.size()) {
      const ssize_t n = ::write(fd_, buf_.data() + done, buf_.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        written_ += static_cast<std::uint64_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        failed_ = true;
        break;
      }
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
  if (!reported_) {
    reported_ = true;
    Output& console = console_ ? *console_ : *this;
    fatal(console, "cannot write " + name_);
  }
  throw FatalStop{};
}

void fatal(Output& console, std::string_view message) {
  freeform(console, {message});
  console.flush();
  throw FatalStop{};
}

std::vector<OutputFile> create_outputs(const WorkDir& dir, std::initializer_list<std::string_view> names,
                                       Output& console) {
  std::vector<int> fds;
  for (std::string_view name : names) {
    const std::string n(name);
    const int fd = ::open(dir.path(name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
      for (int held : fds) {
        if (is_regular(held)) (void)::ftruncate(held, 0);
        ::close(held);
      }
      fatal(console, "cannot write " + n);
    }
    // Without lock support on the file system the file is written unlocked.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      ::close(fd);
      for (int held : fds) ::close(held);
      fatal(console, "cannot write " + n + ": it is in use by another run");
    }
    fds.push_back(fd);
  }
  // Emptied only now that every one of them is this run's.
  std::vector<OutputFile> files;
  std::size_t k = 0;
  for (std::string_view name : names) {
    const int fd = fds[k++];
    if (is_regular(fd) && ::ftruncate(fd, 0) != 0) {
      for (std::size_t j = k - 1; j < fds.size(); ++j) ::close(fds[j]);
      fatal(console, "cannot write " + std::string(name));
    }
    files.push_back(OutputFile{std::make_unique<Output>(fd, std::string(name))});
    files.back().out->set_console(&console);
  }
  return files;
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
  std::streambuf* sb = is_.rdbuf();
  if (!sb) return;
  std::size_t k = 0;
  while (k < 3 && sb->sgetc() == std::char_traits<char>::to_int_type(kMark[k])) {
    sb->sbumpc();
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
