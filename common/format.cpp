#include "common/format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace common {

namespace {

// Digit counts above this are never used by the programs and would only
// enlarge the stack buffers.
constexpr int kMaxDigits = 40;
constexpr int kMaxDepth = 8;

void check_digits(int d, int lowest) {
  if (d < lowest || d > kMaxDigits) throw std::logic_error("record layout: bad digit count");
}

// The field writers fill w characters at p; they may use kSlack more
// characters of room beyond the field as scratch (see below).

// Right-justifies text in w columns, or writes w asterisks when it is wider.
void fmt_right(char* p, const char* text, int len, int w) {
  if (len > w) {
    std::memset(p, '*', static_cast<std::size_t>(w));
    return;
  }
  std::memset(p, ' ', static_cast<std::size_t>(w - len));
  std::memcpy(p + (w - len), text, static_cast<std::size_t>(len));
}

// NaN and the infinities, right-justified over the whole field.
void fmt_special(char* p, double v, int w) {
  const char* t = std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity");
  fmt_right(p, t, static_cast<int>(std::strlen(t)), w);
}

// A value rounded to d significant digits: its sign, the d digits and the
// decimal exponent of the first digit (x = d1.d2d3... * 10^exp10).
struct Digits {
  bool neg;
  int exp10;
  char dig[kMaxDigits];
};

// Parses to_chars scientific output "d[.ddd]e±xx" into digits and exponent.
int parse_scientific(const char* p, const char* end, char* dig, int& exp10) {
  int n = 0;
  dig[n++] = *p++;
  if (*p == '.') {
    for (++p; *p != 'e'; ++p) dig[n++] = *p;
  }
  ++p;  // 'e'
  bool eneg = *p++ == '-';
  int x = 0;
  for (; p < end; ++p) x = x * 10 + (*p - '0');
  exp10 = eneg ? -x : x;
  return n;
}

constexpr std::uint64_t kPow10u[] = {1ULL,         10ULL,         100ULL,         1000ULL,
                                     10000ULL,     100000ULL,     1000000ULL,     10000000ULL,
                                     100000000ULL, 1000000000ULL, 10000000000ULL};

// 10^k correctly rounded to double, for the scalings of the fast path.
constexpr int kPowMin = -300, kPowMax = 300;
const double* pow10_table() {
  static const auto table = [] {
    static double t[kPowMax - kPowMin + 1];
    for (int k = kPowMin; k <= kPowMax; ++k) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "1e%d", k);
      t[k - kPowMin] = std::strtod(buf, nullptr);
    }
    return t;
  }();
  return table;
}

// Fast path for d <= 9: y = a * 10^(d-1-X) has a relative error of at most
// two roundings, so its rounding to an integer is certain unless y lies
// within that error (with a wide margin) of a half-integer. Only then, and
// for subnormal or extreme magnitudes, the exact conversion is needed.
// Returns false when it cannot decide.
[[gnu::always_inline]] inline bool fast_digits(double a, int d, Digits& r) {
  if (d > 9 || !(a >= std::numeric_limits<double>::min()) || a > std::numeric_limits<double>::max()) {
    return false;
  }
  std::uint64_t bits;
  std::memcpy(&bits, &a, sizeof bits);
  const int e2 = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
  // floor(e2 * log10(2)): the decimal exponent or one below it.
  int x = (e2 * 78913) >> 18;
  int k = d - 1 - x;
  if (k - 1 < kPowMin || k > kPowMax) return false;
  const double* p10 = pow10_table();
  const double top = static_cast<double>(kPow10u[d]);
  double y = a * p10[k - kPowMin];
  if (y >= top) {
    ++x;
    --k;
    y = a * p10[k - kPowMin];
  }
  const double tol = 8 * std::numeric_limits<double>::epsilon() * top;
  std::uint64_t n = static_cast<std::uint64_t>(y);
  const double frac = y - static_cast<double>(n);  // exact
  // Near an integer a truncation on the wrong side still rounds the same way.
  if (std::fabs(frac - 0.5) <= tol) return false;
  if (frac > 0.5) ++n;
  if (n >= kPow10u[d]) {  // 99.99995 -> 100.000
    n /= 10;
    ++x;
  }
  if (n < kPow10u[d - 1]) return false;  // not d digits: let the exact path decide
  static constexpr char kPairs[] =
      "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
      "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";
  std::uint32_t m = static_cast<std::uint32_t>(n);  // below 10^9
  int j = d;
  for (; j >= 2; j -= 2) {
    const std::uint32_t q = m / 100;
    std::memcpy(r.dig + j - 2, kPairs + 2 * (m - 100 * q), 2);
    m = q;
  }
  if (j == 1) r.dig[0] = static_cast<char>('0' + m);
  r.exp10 = x;
  return true;
}

// The exact binary value correctly rounded to d significant digits, ties to
// even, as std::to_chars with precision d-1 gives them.
Digits round_to_digits(double v, int d) {
  Digits r;
  r.neg = std::signbit(v);
  if (v == 0) {
    r.exp10 = 0;
    std::memset(r.dig, '0', static_cast<std::size_t>(d));
    return r;
  }
  const double a = std::fabs(v);
  if (fast_digits(a, d, r)) return r;
  char buf[kMaxDigits + 16];
  auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, d - 1);
  parse_scientific(buf, res.ptr, r.dig, r.exp10);
  return r;
}

// The field writers are handed room for w + kSlack characters: the fast
// paths (fields up to kFast wide, up to 16 digits) blank a fixed span and
// copy the short pieces of a number with fixed-size moves, which compile to
// a few instructions and may spill past the field; only the first w
// characters count.
constexpr int kFast = 48;
constexpr int kSlack = 64;
bool fast_field(int w, int d) { return w <= kFast && d <= 16; }
void blank_fast(char* p) { std::memset(p, ' ', kFast); }
void copy16(char* q, const char* src) { std::memcpy(q, src, 16); }

// Writes "ddd" exponent digits of |ex| (k of them, k <= 3) at q.
void put_exp_field(char* q, int mag, int k) {
  for (int j = k - 1; j >= 0; --j) {
    q[j] = static_cast<char>('0' + mag % 10);
    mag /= 10;
  }
}

// 0.ddd form with exponent `ex` (value = 0.ddd * 10^ex).
void fmt_exp_digits(char* p, const Digits& g, int ex, int w, int d, int e) {
  const int mag = ex < 0 ? -ex : ex;
  const char sign = ex < 0 ? '-' : '+';
  // The exponent part: "E+xx", "+xxx" (three digits take the letter's place)
  // or "E+" and e digits.
  int edig;
  bool letter = true;
  if (e > 0) {
    int limit = 1;
    for (int k = 0; k < e && limit <= 1000; ++k) limit *= 10;
    if (mag >= limit) {
      std::memset(p, '*', static_cast<std::size_t>(w));
      return;
    }
    edig = e;
  } else if (mag <= 99) {
    edig = 2;
  } else {
    edig = 3;
    letter = false;
  }
  const int elen = (letter ? 2 : 1) + edig;
  int len = (g.neg ? 1 : 0) + 1 + d + elen;  // without the optional 0
  if (len > w) {
    std::memset(p, '*', static_cast<std::size_t>(w));
    return;
  }
  const bool zero = len + 1 <= w;
  if (zero) ++len;
  const bool fast = fast_field(w, d);
  char big[kMaxDigits + 16];
  char* q = fast ? p : big;
  int n = fast ? w - len : 0;
  if (fast) blank_fast(p);
  if (g.neg) q[n++] = '-';
  if (zero) q[n++] = '0';
  q[n++] = '.';
  if (fast) {
    copy16(q + n, g.dig);
  } else {
    std::memcpy(q + n, g.dig, static_cast<std::size_t>(d));
  }
  n += d;
  if (letter) q[n++] = 'E';
  q[n++] = sign;
  put_exp_field(q + n, mag, edig);
  n += edig;
  if (!fast) fmt_right(p, big, n, w);
}

void fmt_int(char* p, std::int64_t v, int w) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  fmt_right(p, buf, static_cast<int>(res.ptr - buf), w);
}

void fmt_fixed(char* p, double v, int w, int d) {
  check_digits(d, 0);
  if (!std::isfinite(v)) {
    fmt_special(p, v, w);
    return;
  }
  // A value of 10^w or more has more than w integer digits.
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (w <= 22 && std::fabs(v) >= kPow10[w]) {
    std::memset(p, '*', static_cast<std::size_t>(w));
    return;
  }
  char buf[360];  // 309 integer digits at most, the point, d digits, the sign
  auto res = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::fixed, d);
  int n = static_cast<int>(res.ptr - buf);
  if (d == 0) buf[n++] = '.';
  char* t = buf;
  if (n > w) {
    // Drop the optional 0 before the point.
    const int z = buf[0] == '-' ? 1 : 0;
    if (buf[z] == '0' && buf[z + 1] == '.') {
      if (z) buf[1] = '-';
      ++t;
      --n;
    }
  }
  fmt_right(p, t, n, w);
}

void fmt_exp(char* p, double v, int w, int d, int e) {
  check_digits(d, 1);
  if (!std::isfinite(v)) {
    fmt_special(p, v, w);
    return;
  }
  const Digits g = round_to_digits(v, d);
  fmt_exp_digits(p, g, v == 0 ? 0 : g.exp10 + 1, w, d, e);
}

void fmt_general(char* p, double v, int w, int d, int e) {
  check_digits(d, 1);
  if (!std::isfinite(v)) {
    fmt_special(p, v, w);
    return;
  }
  const Digits g = round_to_digits(v, d);
  if (v != 0 && (g.exp10 < -1 || g.exp10 > d - 1)) {
    fmt_exp_digits(p, g, g.exp10 + 1, w, d, e);
    return;
  }
  // Fixed point in w - trail columns, from the same d digits that decided
  // the form; zero with d - 1 digits after the point.
  const int trail = e > 0 ? e + 2 : 4;
  const int room = w - trail;
  const int ip = v == 0 ? 1 : g.exp10 + 1;  // digits before the point, 0 for 0.ddd
  const int fd = v == 0 ? d - 1 : d - ip;   // digits after the point
  int len = (g.neg ? 1 : 0) + ip + 1 + fd;
  const bool lead0 = ip == 0 && len + 1 <= room;  // the optional 0 before the point
  if (lead0) ++len;
  if (len > room) {
    std::memset(p, '*', static_cast<std::size_t>(w));
    return;
  }
  if (fast_field(w, d) && trail <= 8) {
    blank_fast(p);
    char* q = p + (room - len);
    if (g.neg) *q++ = '-';
    if (lead0) *q++ = '0';
    copy16(q, g.dig);
    q += ip;
    *q++ = '.';
    copy16(q, g.dig + ip);
    std::memcpy(q + fd, "        ", 8);  // the trailing blanks, over any spill
    return;
  }
  char q[2 * kMaxDigits + 16];
  int n = 0;
  if (g.neg) q[n++] = '-';
  if (lead0) q[n++] = '0';
  std::memcpy(q + n, g.dig, static_cast<std::size_t>(ip));
  n += ip;
  q[n++] = '.';
  std::memcpy(q + n, g.dig + ip, static_cast<std::size_t>(fd));
  n += fd;
  fmt_right(p, q, n, room);
  std::memset(p + room, ' ', static_cast<std::size_t>(trail));
}

void fmt_text(char* p, std::string_view s, int w) {
  const std::size_t n = std::min(s.size(), static_cast<std::size_t>(w));
  std::memcpy(p, s.data(), n);
  std::memset(p + n, ' ', static_cast<std::size_t>(w) - n);
}

// Appends one field of w characters written by fmt (given room for
// w + kSlack).
template <class Fmt>
void append_field(std::string& out, int w, Fmt fmt) {
  const std::size_t pos = out.size();
  out.resize(pos + static_cast<std::size_t>(w) + kSlack);
  fmt(out.data() + pos);
  out.resize(pos + static_cast<std::size_t>(w));
}

// A record is assembled on the stack and appended to the caller's string in
// large pieces.
class Sink {
 public:
  static constexpr int kMaxField = 512;  // widest value field of a layout
  explicit Sink(std::string& out) : out_(out) {}
  // Room for a field of w <= kMaxField characters, plus kSlack.
  [[gnu::always_inline]] char* field(int w) {
    const std::size_t n = static_cast<std::size_t>(w);
    if (len_ + n + kSlack > sizeof buf_) flush();
    char* p = buf_ + len_;
    len_ += n;
    return p;
  }
  void text(std::string_view s) {
    if (s.size() > kMaxField) {
      flush();
      out_.append(s);
      return;
    }
    std::memcpy(field(static_cast<int>(s.size())), s.data(), s.size());
  }
  void blanks(int n) {
    if (n > kMaxField) {
      flush();
      out_.append(static_cast<std::size_t>(n), ' ');
      return;
    }
    std::memset(field(n), ' ', static_cast<std::size_t>(n));
  }
  void newline() { *field(1) = '\n'; }
  void flush() {
    out_.append(buf_, len_);
    len_ = 0;
  }

 private:
  std::string& out_;
  std::size_t len_ = 0;
  char buf_[2 * kMaxField + kSlack];
};

void put_value(Sink& out, const Layout::Item& it, const Value& v) {
  using K = Layout::Item::Kind;
  if (it.kind == K::Alpha) {
    if (v.kind != Value::Kind::Text) throw std::logic_error("record layout: A item given a number");
    if (it.w < 0) {
      out.text(v.s);
    } else {
      fmt_text(out.field(it.w), v.s, it.w);
    }
    return;
  }
  if (v.kind == Value::Kind::Text) throw std::logic_error("record layout: number item given a text");
  if (it.kind == K::Int) {
    if (v.kind != Value::Kind::Int) throw std::logic_error("record layout: I item given a real");
    fmt_int(out.field(it.w), v.i, it.w);
    return;
  }
  const double x = v.kind == Value::Kind::Real ? v.d : static_cast<double>(v.i);
  switch (it.kind) {
    case K::Fixed: fmt_fixed(out.field(it.w), x, it.w, it.d); break;
    case K::Exp: fmt_exp(out.field(it.w), x, it.w, it.d, it.e); break;
    default: fmt_general(out.field(it.w), x, it.w, it.d, it.e); break;
  }
}

// Recursive-descent parser of the layout notation.
class Parser {
 public:
  Parser(std::string_view s, std::vector<Layout::Item>& items) : s_(s), items_(items) {}

  void parse(std::size_t& reversion) {
    skip_blanks();
    if (!eat('(')) fail("layout must start with '('");
    list(0);
    skip_blanks();
    if (pos_ != s_.size()) fail("text after the closing ')'");
    reversion = last_top_group_;
  }

 private:
  using Item = Layout::Item;
  using K = Item::Kind;

  [[noreturn]] void fail(const char* why) const {
    throw std::logic_error(std::string("record layout \"") + std::string(s_) + "\": " + why);
  }
  bool at_end() const { return pos_ >= s_.size(); }
  char peek() const { return at_end() ? '\0' : s_[pos_]; }
  bool eat(char c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  void skip_blanks() {
    while (!at_end() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
  }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  static char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

  int number() {
    if (!is_digit(peek())) fail("number expected");
    long n = 0;
    while (is_digit(peek())) {
      n = n * 10 + (s_[pos_++] - '0');
      if (n > 100000) fail("number too large");
    }
    return static_cast<int>(n);
  }

  void push(Item it) { items_.push_back(std::move(it)); }
  static Item make(K kind, int w = 0) {
    Item it;
    it.kind = kind;
    it.w = w;
    return it;
  }

  // Items up to and including the ')' that closes the current list.
  void list(int depth) {
    for (;;) {
      skip_blanks();
      while (eat(',')) skip_blanks();
      char c = peek();
      if (c == '\0') fail("missing ')'");
      if (c == ')') {
        ++pos_;
        return;
      }
      if (c == '"' || c == '\'') {
        text(c);
      } else if (c == '/') {
        ++pos_;
        push(make(K::Slash));
      } else if (c == '(') {
        ++pos_;
        group(1, depth);
      } else if (is_digit(c)) {
        int n = number();
        skip_blanks();
        char u = upper(peek());
        if (n < 1) fail("repeat count must be positive");
        if (u == '(') {
          ++pos_;
          group(n, depth);
        } else if (u == 'X') {
          ++pos_;
          push(make(K::Skip, n));
        } else {
          std::size_t first = items_.size();
          descriptor();
          for (int k = 1; k < n; ++k) push(items_[first]);
        }
      } else {
        descriptor();
      }
    }
  }

  void group(int count, int depth) {
    if (depth + 1 >= kMaxDepth) fail("groups nested too deeply");
    std::size_t open = items_.size();
    push(make(K::Open, count));
    list(depth + 1);
    if (items_.size() == open + 1) fail("empty group");
    Item close = make(K::Close);
    close.d = static_cast<int>(open);
    push(close);
    if (depth == 0) last_top_group_ = open;
  }

  void text(char quote) {
    ++pos_;
    Item it = make(K::Text);
    for (;;) {
      if (at_end()) fail("unterminated text");
      char c = s_[pos_++];
      if (c == quote) {
        if (peek() != quote) break;
        ++pos_;  // a doubled quote stands for itself
      }
      it.text.push_back(c);
    }
    push(std::move(it));
  }

  // w.d with an optional Ee
  void width_digits(Item& it, bool exponent_allowed) {
    it.w = number();
    if (!eat('.')) fail("'.d' expected");
    it.d = number();
    if (exponent_allowed && upper(peek()) == 'E') {
      ++pos_;
      it.e = number();
      if (it.e < 1 || it.e > 3) fail("exponent digits must be 1 to 3");
    }
  }

  void descriptor() {
    char u = upper(peek());
    ++pos_;
    Item it = make(K::Text);
    switch (u) {
      case 'I':
        it.kind = K::Int;
        it.w = number();
        break;
      case 'F':
        it.kind = K::Fixed;
        width_digits(it, false);
        check_digits(it.d, 0);
        break;
      case 'E':
        it.kind = K::Exp;
        width_digits(it, true);
        check_digits(it.d, 1);
        break;
      case 'G':
        it.kind = K::General;
        width_digits(it, true);
        check_digits(it.d, 1);
        break;
      case 'A':
        it.kind = K::Alpha;
        it.w = is_digit(peek()) ? number() : -1;
        break;
      case 'X':
        it.kind = K::Skip;
        it.w = 1;
        break;
      default:
        fail("unknown item");
    }
    if (it.kind != K::Alpha && it.kind != K::Skip && it.w < 1) fail("field width must be positive");
    if (it.w > Sink::kMaxField) fail("field too wide");
    push(std::move(it));
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::vector<Layout::Item>& items_;
  std::size_t last_top_group_ = 0;
};

}  // namespace

void put_int(std::string& out, std::int64_t v, int w) {
  append_field(out, w, [&](char* p) { fmt_int(p, v, w); });
}
void put_fixed(std::string& out, double v, int w, int d) {
  append_field(out, w, [&](char* p) { fmt_fixed(p, v, w, d); });
}
void put_exp(std::string& out, double v, int w, int d, int e) {
  append_field(out, w, [&](char* p) { fmt_exp(p, v, w, d, e); });
}
void put_general(std::string& out, double v, int w, int d, int e) {
  append_field(out, w, [&](char* p) { fmt_general(p, v, w, d, e); });
}

void put_text(std::string& out, std::string_view s, int w) {
  if (w < 0) {
    out.append(s);
  } else {
    append_field(out, w, [&](char* p) { fmt_text(p, s, w); });
  }
}

Layout::Layout(std::string_view spec) {
  Parser(spec, items_).parse(reversion_);
  for (const Item& it : items_) {
    switch (it.kind) {
      case Item::Kind::Int:
      case Item::Kind::Fixed:
      case Item::Kind::Exp:
      case Item::Kind::General:
      case Item::Kind::Alpha: has_values_ = true; break;
      default: break;
    }
  }
}

namespace {

// Rows of reals in one repeat group of a G field and blanks, "(n(Gw.d,kX))"
// with d <= 9: the grid rows of fluidcalc. A value whose digits fast_digits
// decides and that takes the fixed-point form is assembled in place from
// the digits, a positive zero copied from its field written once; every
// other value goes through fmt_general.
struct RowShape {
  int w, d, skip;
};

template <int D>
[[gnu::always_inline]] inline char* row_fields(char* p, std::span<const Value> values, RowShape sh) {
  const int d = D > 0 ? D : sh.d;
  const int w = sh.w, room = w - 4;
  char zero[32 + kSlack];  // fmt_general may use the slack
  fmt_general(zero, 0.0, w, d, 0);
  for (const Value& val : values) {
    const double v = val.d;
    Digits g;
    if (v == 0 && !std::signbit(v)) {
      std::memcpy(p, zero, 32);
    } else if (v == 0 || !fast_digits(std::fabs(v), d, g)) {
      fmt_general(p, v, w, d, 0);
    } else if (g.exp10 < -1 || g.exp10 > d - 1) {
      g.neg = v < 0;
      fmt_exp_digits(p, g, g.exp10 + 1, w, d, 0);
    } else {
      const bool neg = v < 0;
      const int ip = g.exp10 + 1;  // digits before the point, 0 for 0.ddd
      const int fd = d - ip;
      int len = (neg ? 1 : 0) + ip + 1 + fd;
      const bool lead0 = ip == 0 && len + 1 <= room;
      if (lead0) ++len;
      std::memcpy(p, "                ", 16);
      std::memcpy(p + 16, "                ", 16);
      char* q = p + (room - len);
      if (neg) *q++ = '-';
      if (lead0) *q++ = '0';
      std::memcpy(q, g.dig, 16);
      q += ip;
      *q++ = '.';
      std::memcpy(q, g.dig + ip, 16);
      std::memcpy(q + fd, "        ", 8);
    }
    std::memcpy(p + w, "        ", 8);
    p += w + sh.skip;
  }
  return p;
}

// Returns false when the layout or the values are not of that shape.
bool write_general_row(std::string& str, const std::vector<Layout::Item>& items,
                       std::span<const Value> values) {
  using K = Layout::Item::Kind;
  if (items.size() != 4 || items[0].kind != K::Open || items[1].kind != K::General ||
      items[2].kind != K::Skip || items[3].kind != K::Close)
    return false;
  const RowShape sh{items[1].w, items[1].d, items[2].w};
  const std::size_t n = values.size();
  if (items[1].e != 0 || sh.d < 1 || sh.d > 9 || sh.w > 32 || sh.w < sh.d + 6 || sh.skip > 8 ||
      n == 0 || n > static_cast<std::size_t>(items[0].w))
    return false;
  for (const Value& v : values)
    if (v.kind != Value::Kind::Real) return false;
  const std::size_t pos = str.size();
  str.resize(pos + n * static_cast<std::size_t>(sh.w + sh.skip) + 1 + kSlack);
  char* p = str.data() + pos;
  p = sh.d == 6 ? row_fields<6>(p, values, sh) : row_fields<0>(p, values, sh);
  *p++ = '\n';
  str.resize(static_cast<std::size_t>(p - str.data()));
  return true;
}

}  // namespace

void Layout::write(std::string& str, std::span<const Value> values) const {
  if (write_general_row(str, items_, values)) return;
  Sink out(str);
  const std::size_t nval = values.size();
  std::size_t vi = 0;
  std::size_t vi_at_reversion = static_cast<std::size_t>(-1);
  int left[kMaxDepth];  // remaining passes of the open groups
  int depth = 0;
  std::size_t i = 0;
  for (;;) {
    if (i == items_.size()) {
      if (!has_values_ || vi == nval) break;
      // More values than the layout holds: new line, back to the last group.
      if (vi == vi_at_reversion) throw std::logic_error("record layout: reversion writes no values");
      vi_at_reversion = vi;
      out.newline();
      i = reversion_;
      continue;
    }
    const Item& it = items_[i];
    switch (it.kind) {
      case Item::Kind::Text: out.text(it.text); break;
      case Item::Kind::Skip: out.blanks(it.w); break;
      case Item::Kind::Slash: out.newline(); break;
      case Item::Kind::Open: left[depth++] = it.w; break;
      case Item::Kind::Close:
        if (--left[depth - 1] > 0) {
          i = static_cast<std::size_t>(it.d) + 1;
          continue;
        }
        --depth;
        break;
      default:
        if (vi == nval) {
          out.newline();
          out.flush();
          return;
        }
        put_value(out, it, values[vi++]);
        break;
    }
    ++i;
  }
  out.newline();
  out.flush();
}

void freeform(std::string& out, std::span<const Value> values) {
  constexpr std::size_t kLine = 80;
  std::size_t start = out.size();  // where the current line begins
  out.push_back(' ');
  for (const Value& v : values) {
    const std::size_t w = v.kind == Value::Kind::Int ? 12 : v.kind == Value::Kind::Real ? 24 : v.s.size();
    const std::size_t col = out.size() - start;
    if (col > 1 && col + w > kLine) {
      out.push_back('\n');
      start = out.size();
      out.push_back(' ');
    }
    switch (v.kind) {
      case Value::Kind::Int: put_int(out, v.i, 12); break;
      case Value::Kind::Real: put_general(out, v.d, 24, 15, 3); break;
      case Value::Kind::Text: out.append(v.s); break;
    }
  }
  out.push_back('\n');
}

void put_shortest(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += std::isnan(v) ? "NaN" : v > 0 ? "Infinity" : "-Infinity";
    return;
  }
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

std::string shortest(double v) {
  std::string s;
  put_shortest(s, v);
  return s;
}

}  // namespace common
