/*
 * Turns text into numbers and reports failures as a status rather than by exception. A real passes
 * through split_real, which checks its form, then assemble, which rewrites it for from_chars, then
 * convert. FreeFormReader cuts lines into tokens, while the fixed-column readers first squeeze the
 * blanks out of a field; both then use the same token rules. Only read_or_stop turns a failed
 * status into a stop.
 */
#include "common/read.hpp"

#include <charconv>
#include <cstdlib>
#include <limits>

#include "common/format.hpp"

namespace common {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_separator(char c) { return c == ' ' || c == '\t' || c == ','; }

// The parts of a real token: [sign] mantissa [exponent letter [sign] digits].
struct RealToken {
  bool neg = false;
  std::string_view mantissa;  // digits and at most one point
  bool has_point = false;
  std::string_view exponent;  // sign and digits after the letter, empty if none
};

// Expects a freshly made r, since has_point is tested before it is set. The views in r point into
// t, so the text must outlive them.
bool split_real(std::string_view t, RealToken& r) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) r.neg = t[i++] == '-';
  std::size_t m0 = i;
  int digits = 0;
  for (; i < t.size(); ++i) {
    if (is_digit(t[i])) {
      ++digits;
    } else if (t[i] == '.' && !r.has_point) {
      r.has_point = true;
    } else {
      break;
    }
  }
  // Refuses "+", "." and ".e5", while "1." and ".5" pass because one digit on either side of the
  // point is enough.
  if (digits == 0) return false;
  r.mantissa = t.substr(m0, i - m0);
  if (i == t.size()) return true;
  char c = t[i];
  if (c != 'e' && c != 'E' && c != 'd' && c != 'D') return false;
  std::size_t e0 = ++i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t ed = i;
  while (i < t.size() && is_digit(t[i])) ++i;
  // The exponent needs a digit and must end the token, so "1e+" and "1e2.5" both fail.
  if (i == ed || i != t.size()) return false;
  r.exponent = t.substr(e0);
  return true;
}

// Converts a checked decimal text ("digits[.digits][e[sign]digits]", no sign)
// to the nearest double; overflow gives infinity, underflow the nearest
// representable value.
double convert(std::string_view text, bool neg) {
  double v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone here; strtod gives the saturated or
    // subnormal result.
    std::string s(text);
    v = std::strtod(s.c_str(), nullptr);
  }
  // The sign goes on last, so "-0" gives a negative zero.
  return neg ? -v : v;
}

// Writes mantissa "e" exponent into buf (the letter d/D becoming e).
std::string_view assemble(const RealToken& r, std::string& storage, char* buf, std::size_t cap,
                          long exponent_shift) {
  // The 24 spare characters hold the "e" and any long, which takes at most 20 with its sign.
  std::size_t need = r.mantissa.size() + r.exponent.size() + 24;
  char* p = buf;
  if (need > cap) {
    storage.resize(need);
    p = storage.data();
  }
  std::size_t n = 0;
  for (char c : r.mantissa) p[n++] = c;
  if (exponent_shift == 0) {
    if (!r.exponent.empty()) {
      p[n++] = 'e';
      for (char c : r.exponent) p[n++] = c;
    }
  } else {
    // Fold the shift into the exponent, saturating far beyond any double.
    long ex = 0;
    bool eneg = false;
    std::size_t i = 0;
    if (!r.exponent.empty() && (r.exponent[0] == '+' || r.exponent[0] == '-')) eneg = r.exponent[i++] == '-';
    for (; i < r.exponent.size(); ++i) {
      // Digits stop counting once ex reaches 1000000, so ex stays below 10000000 and cannot
      // overflow however long the exponent is.
      if (ex < 1000000) ex = ex * 10 + (r.exponent[i] - '0');
    }
    if (eneg) ex = -ex;
    // For "2e3" with a shift of -5, ex becomes -2 and the text "2e-2", which is 0.02.
    ex += exponent_shift;
    p[n++] = 'e';
    auto res = std::to_chars(p + n, p + need, ex);
    n = static_cast<std::size_t>(res.ptr - p);
  }
  // The view points into buf or storage, so the caller must keep both until convert has read it.
  return {p, n};
}

}  // namespace

std::string ReadStatus::message() const {
  switch (code) {
    case Code::Ok: return {};
    case Code::NotANumber: return "input error: \"" + token + "\" is not a number";
    case Code::NotAnInteger: return "input error: \"" + token + "\" is not an integer";
    case Code::OutOfRange: return "input error: \"" + token + "\" is out of the integer range";
    case Code::EndOfInput: return "input error: end of input";
  }
  return {};
}

std::string ReadStatus::coefficient_too_long(std::string_view token) {
  return "input error: coefficient \"" + std::string(token) + "\" is longer than 20 characters";
}

// A refused token leaves out as it was.
bool parse_real(std::string_view token, double& out) {
  RealToken r;
  if (!split_real(token, r)) return false;
  char buf[64];
  std::string storage;
  out = convert(assemble(r, storage, buf, sizeof buf, 0), r.neg);
  return true;
}

ReadStatus::Code parse_int(std::string_view token, int& out) {
  std::size_t i = 0;
  bool neg = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) neg = token[i++] == '-';
  if (i == token.size()) return ReadStatus::Code::NotAnInteger;
  // All characters are checked before any range test, so a long digit string ending in a letter is
  // not an integer rather than out of range.
  for (std::size_t k = i; k < token.size(); ++k) {
    if (!is_digit(token[k])) return ReadStatus::Code::NotAnInteger;
  }
  // Magnitude with saturation: anything past 2^31 is out of range anyway.
  long long mag = 0;
  for (std::size_t k = i; k < token.size(); ++k) {
    mag = mag * 10 + (token[k] - '0');
    // Leaving here keeps mag small enough that the next multiplication by 10 cannot overflow.
    if (mag > (1LL << 32)) return ReadStatus::Code::OutOfRange;
  }
  long long v = neg ? -mag : mag;
  // Comparing as long long lets -2147483648 through, although its magnitude does not fit an int.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    return ReadStatus::Code::OutOfRange;
  }
  out = static_cast<int>(v);
  return ReadStatus::Code::Ok;
}

// k counts targets across lines and i walks within one line. With no targets no line is consumed.
ReadStatus FreeFormReader::read(std::span<const Target> targets) {
  ReadStatus st;
  std::size_t k = 0;
  std::string line;
  while (k < targets.size()) {
    if (!in_.next(line)) {
      st.code = ReadStatus::Code::EndOfInput;
      return st;
    }
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (k < targets.size()) {
      while (i < n && is_separator(line[i])) ++i;
      // The line is used up, so the outer loop fetches another for the same target; empty lines
      // pass through here too.
      if (i == n) break;
      std::size_t j = i;
      while (j < n && !is_separator(line[j])) ++j;
      std::string_view tok(line.data() + i, j - i);
      i = j;
      const Target& t = targets[k];
      if (double* const* pd = std::get_if<double*>(&t)) {
        // The target of a bad token keeps its old value, because both parsers write only on
        // success.
        if (!parse_real(tok, **pd)) {
          st.code = ReadStatus::Code::NotANumber;
          st.token = tok;
          return st;
        }
      } else {
        ReadStatus::Code c = parse_int(tok, *std::get<int*>(t));
        if (c != ReadStatus::Code::Ok) {
          st.code = c;
          st.token = tok;
          return st;
        }
      }
      ++k;
    }
  }
  return st;
}

void FreeFormReader::read_or_stop(Output& console, std::span<const Target> targets) {
  ReadStatus st = read(targets);
  if (!st.ok()) fatal(console, st.message());
}

namespace {

// The field with its blanks removed; short fields stay on the stack.
struct Squeezed {
  char buf[64];
  std::string big;
  // Points into this object's own buf or big, so it must not be used after the object is gone, and
  // a copy's view would still refer to the original.
  std::string_view view;
  explicit Squeezed(std::string_view field) {
    char* p = buf;
    if (field.size() > sizeof buf) {
      big.resize(field.size());
      p = big.data();
    }
    std::size_t n = 0;
    for (char c : field) {
      // Only blanks are dropped; a tab stays in and makes the token invalid.
      if (c != ' ') p[n++] = c;
    }
    view = std::string_view(p, n);
  }
};

}  // namespace

// Blanks inside the field vanish too, so " 1 2 " reads as 12. On failure out is unchanged and the
// token is the squeezed text.
ReadStatus read_fixed_int(std::string_view field, int& out) {
  ReadStatus st;
  Squeezed s(field);
  if (s.view.empty()) {
    out = 0;
    return st;
  }
  st.code = parse_int(s.view, out);
  if (!st.ok()) st.token = s.view;
  return st;
}

ReadStatus read_fixed_real(std::string_view field, int d, double& out) {
  ReadStatus st;
  Squeezed s(field);
  if (s.view.empty()) {
    out = 0;
    return st;
  }
  RealToken r;
  if (!split_real(s.view, r)) {
    st.code = ReadStatus::Code::NotANumber;
    st.token = s.view;
    return st;
  }
  // Without a point the last d digits are decimals: scale by 10^-d exactly,
  // as part of the decimal exponent, so the result is correctly rounded.
  char buf[96];
  std::string storage;
  // "12345" with d = 5 becomes "12345e-5", that is 0.12345. A written point turns d off, but an
  // exponent still counts.
  out = convert(assemble(r, storage, buf, sizeof buf, r.has_point ? 0 : -static_cast<long>(d)), r.neg);
  return st;
}

std::string read_fixed_text(std::string_view line, int col, int w) {
  std::string s(static_cast<std::size_t>(w > 0 ? w : 0), ' ');
  if (col < 1 || w <= 0) return s;
  std::size_t from = static_cast<std::size_t>(col - 1);
  // A column past the end gives all blanks; this test also keeps substr from throwing.
  if (from >= line.size()) return s;
  std::string_view part = line.substr(from, static_cast<std::size_t>(w));
  // Columns 7 to 10 of "abcdefgh" yield "gh", which replaces the first two of four blanks.
  s.replace(0, part.size(), part);
  return s;
}

}  // namespace common
