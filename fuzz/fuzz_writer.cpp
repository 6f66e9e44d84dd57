// The record-layout writer: every 12 input bytes are an edit descriptor (kind,
// w, d, e) and a double. Each field must be exactly w columns; a number that
// fits must read back as the value rounded as the descriptor asks (Fw.d: d
// decimals; Ew.d and Gw.d: d significant digits), which glibc's printf gives
// exactly; the fixed-point form of Gw.d ends in its 4 (e + 2) blanks.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/format.hpp"

namespace {

bool all_stars(const std::string& f) { return f.find_first_not_of('*') == std::string::npos; }

// The field's number: blanks removed, a three-digit exponent without its
// letter given the letter back.
bool read_back(const std::string& field, double& v) {
  std::string s;
  for (char c : field)
    if (c != ' ') s.push_back(c);
  if (s.empty()) return false;
  // Fw.0 of a magnitude below 0.5 in a field without room for the 0.
  if (s == "." || s == "-.") {
    v = s == "." ? 0.0 : -0.0;
    return true;
  }
  if (s.find('E') == std::string::npos) {
    const std::size_t k = s.find_last_of("+-");
    if (k != std::string::npos && k > 0) s = s.substr(0, k) + "E" + s.substr(k);
  }
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size();
}

double rounded(const char* fmt, int digits, double v) {
  std::vector<char> buf(400);
  const int n = std::snprintf(buf.data(), buf.size(), fmt, digits, v);
  if (n < 0) __builtin_trap();
  if (static_cast<std::size_t>(n) >= buf.size()) {
    buf.resize(static_cast<std::size_t>(n) + 1);
    std::snprintf(buf.data(), buf.size(), fmt, digits, v);
  }
  return std::strtod(buf.data(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::size_t at = 0; at + 12 <= size; at += 12) {
    const std::uint8_t* p = data + at;
    const int kind = p[0] % 4;
    const int w = 1 + p[1] % 60;
    const int kind_d = p[2] % 25;
    const int d = kind == 0 ? kind_d : 1 + kind_d % 24;  // Ew.d and Gw.d need d >= 1
    const int e = p[3] % 5;
    double v = 0;
    std::memcpy(&v, p + 4, sizeof v);
    std::string out;
    switch (kind) {
      case 0: common::put_fixed(out, v, w, d); break;
      case 1: common::put_exp(out, v, w, d, e); break;
      case 2: common::put_general(out, v, w, d, e); break;
      default: {
        std::int64_t i = 0;
        std::memcpy(&i, p + 4, sizeof i);
        common::put_int(out, i, w);
        if (out.size() != static_cast<std::size_t>(w)) __builtin_trap();
        double back = 0;
        if (!all_stars(out) && (!read_back(out, back) || std::strtoll(out.c_str(), nullptr, 10) != i))
          __builtin_trap();
        continue;
      }
    }
    if (out.size() != static_cast<std::size_t>(w)) __builtin_trap();
    if (!std::isfinite(v) || all_stars(out)) continue;
    double back = 0;
    if (!read_back(out, back)) __builtin_trap();
    if (kind == 0) {
      if (back != rounded("%.*f", d, v)) __builtin_trap();
    } else {
      if (back != rounded("%.*e", d - 1, v)) __builtin_trap();
      const bool has_exponent = out.find_first_of("E+-", out.find_first_not_of(" -")) != std::string::npos;
      if (kind == 2 && !has_exponent) {
        const std::size_t tail = static_cast<std::size_t>(e > 0 ? e + 2 : 4);
        if (out.size() < tail || out.compare(out.size() - tail, tail, std::string(tail, ' ')) != 0)
          __builtin_trap();
      }
    }
  }
  return 0;
}
