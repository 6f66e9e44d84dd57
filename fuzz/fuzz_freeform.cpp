// Free-form reader: any bytes as console input, read as a sequence of
// integer and real lists until the input ends. Every token the number rules
// accept must also convert to the value strtod/strtoll give (the exponent
// letters d and D read as e).
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "common/read.hpp"

namespace {

void check_token(std::string_view tok) {
  double v = 0;
  if (common::parse_real(tok, v)) {
    std::string s(tok);
    for (char& c : s) {
      if (c == 'd' || c == 'D') c = 'e';
    }
    char* end = nullptr;
    const double want = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || std::memcmp(&v, &want, sizeof v) != 0) __builtin_trap();
  }
  int i = 0;
  if (common::parse_int(tok, i) == common::ReadStatus::Code::Ok) {
    std::string s(tok);
    errno = 0;
    char* end = nullptr;
    const long long want = std::strtoll(s.c_str(), &end, 10);
    if (end != s.c_str() + s.size() || errno != 0 || want != i) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream is(text);
  common::LineInput lines(is);
  common::FreeFormReader reader(lines);
  int i = 0, j = 0;
  double a = 0, b = 0, c = 0, d = 0;
  for (int round = 0; round < 1000; ++round) {
    common::ReadStatus s = (round % 3 == 0)   ? reader.read({&i})
                           : (round % 3 == 1) ? reader.read({&a, &b, &c, &d})
                                              : reader.read({&a, &j, &b});
    if (!s.ok()) (void)s.message();
    if (s.code == common::ReadStatus::Code::EndOfInput) break;
  }

  std::size_t p = 0;
  while (p < text.size()) {
    while (p < text.size() && std::strchr(" \t,\r\n", text[p]) && text[p] != '\0') ++p;
    std::size_t q = p;
    while (q < text.size() && !(std::strchr(" \t,\r\n", text[q]) && text[q] != '\0')) ++q;
    if (q > p && q - p < 400 && std::memchr(text.data() + p, '\0', q - p) == nullptr) {
      check_token(std::string_view(text).substr(p, q - p));
    }
    p = q;
  }
  return 0;
}
