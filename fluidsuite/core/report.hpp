// What a model call reports besides its numbers: notices (warnings and the
// models' own messages, each as the text the console shows) and, for a fatal
// condition, a stop that ends the call.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fluidsuite/result.hpp"

namespace fluidsuite::detail {

using fluidsuite::Notice;

// Thrown by Report::stop once the stop's notice is recorded; caught where a
// model call is made, never outside the library.
struct ModelStop {
  int code = 0;
};

// Collects the notices of one call, into a list of its own or the caller's.
class Report {
 public:
  Report() = default;
  explicit Report(std::vector<Notice>& into) : out_(&into) {}
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  void note(int code, std::string_view routine, std::string text) {
    out_->push_back({code, std::string(routine), std::move(text), true, {}});
  }
  // Records the stop's message and ends the model call.
  [[noreturn]] void stop(int code, std::string_view routine, std::string text) {
    note(code, routine, std::move(text));
    throw ModelStop{code};
  }
  const std::vector<Notice>& notices() const { return *out_; }
  // All the notices' texts, in order: what the console shows.
  std::string text() const {
    std::string all;
    for (const Notice& n : *out_) all += n.text;
    return all;
  }

 private:
  std::vector<Notice> own_;
  std::vector<Notice>* out_ = &own_;
};

}  // namespace fluidsuite::detail
