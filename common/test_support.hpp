// Test helpers for faults a program must survive: a file-size limit that
// makes writes fail part way, as a full disk does, and an input that raises a
// signal part way through.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <streambuf>
#include <string>
#include <utility>

namespace common::testing {

// Files may grow to `bytes` while it lives; a write beyond fails with EFBIG
// instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    old_xfsz_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r = old_;
    r.rlim_cur = bytes;
    ok_ = ::setrlimit(RLIMIT_FSIZE, &r) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_xfsz_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  void (*old_xfsz_)(int) = nullptr;
  bool ok_ = false;
};

// Serves a text a few bytes at a time and raises a signal once the reader
// has taken `at` bytes of it: a signal that arrives part way through.
class SignalAt : public std::streambuf {
 public:
  SignalAt(std::string text, std::size_t at, int sig) : text_(std::move(text)), at_(at), sig_(sig) {}

 protected:
  int_type underflow() override {
    if (pos_ >= at_ && !raised_) {
      raised_ = true;
      std::raise(sig_);
    }
    if (pos_ >= text_.size()) return traits_type::eof();
    const std::size_t n = std::min<std::size_t>(7, text_.size() - pos_);
    char* p = text_.data() + pos_;
    setg(p, p, p + n);
    pos_ += n;
    return traits_type::to_int_type(*p);
  }

 private:
  std::string text_;
  std::size_t at_, pos_ = 0;
  int sig_;
  bool raised_ = false;
};

}  // namespace common::testing
