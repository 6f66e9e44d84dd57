// The one exception of the library: a setup that cannot be run.
#pragma once

#include <stdexcept>
#include <string>

#include "fluidsuite/export.h"

namespace fluidsuite {

class FLUIDSUITE_API Error : public std::runtime_error {
 public:
  // `code`: the message catalogue's number where the dialogue has one (173 for
  // an oxygen buffer outside 1..5), otherwise 0.
  explicit Error(const std::string& message, int code = 0)
      : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace fluidsuite
