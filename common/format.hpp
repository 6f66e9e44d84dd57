// Record layouts: the fixed-column writer shared by all three programs.
//
// A layout is written in the usual notation and parsed once:
//   static const common::Layout kRow("(20(G12.6,1X))");
//   kRow.write(out, {p, t, lnfo2, xo, ...});
// Items: "text", Iw, Fw.d, Ew.d, Gw.d, Gw.dEe, Aw, A, nX, /, n(...).
// Output stops at the first value item that finds no value left; when the
// values outlast the layout, the line ends and writing continues from the
// last repeat group. Every line ends with '\n'. A number too wide for its
// field is written as asterisks; NaN and infinities as "NaN", "Infinity",
// "-Infinity" right-justified.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/io.hpp"

namespace common {

// One value handed to a layout.
struct Value {
  enum class Kind : std::uint8_t { Int, Real, Text };
  Kind kind;
  std::int64_t i = 0;
  double d = 0;
  std::string_view s;
  Value(int v) : kind(Kind::Int), i(v) {}
  Value(long v) : kind(Kind::Int), i(v) {}
  Value(long long v) : kind(Kind::Int), i(v) {}
  Value(double v) : kind(Kind::Real), d(v) {}
  Value(std::string_view v) : kind(Kind::Text), s(v) {}
  Value(const char* v) : kind(Kind::Text), s(v) {}
  Value(const std::string& v) : kind(Kind::Text), s(v) {}
};

class Layout {
 public:
  // Parses the layout; a malformed layout is a programming error
  // (std::logic_error).
  explicit Layout(std::string_view spec);

  void write(std::string& out, std::span<const Value> values) const;
  void write(std::string& out, std::initializer_list<Value> values) const {
    write(out, std::span<const Value>(values.begin(), values.size()));
  }
  void write(Output& out, std::span<const Value> values) const {
    write(out.buffer(), values);
    out.commit();
  }
  void write(Output& out, std::initializer_list<Value> values) const {
    write(out, std::span<const Value>(values.begin(), values.size()));
  }

  // Parsed form: groups are flattened into Open/Close pairs.
  struct Item {
    enum class Kind : std::uint8_t {
      Text, Int, Fixed, Exp, General, Alpha, Skip, Slash, Open, Close
    };
    Kind kind = Kind::Text;
    int w = 0;  // field width; Skip: blanks; Open: repeat count; Alpha: -1 for A
    int d = 0;  // digits after the point; Close: index of its Open
    int e = 0;  // exponent digits of Ew.dEe / Gw.dEe, 0 when not given
    std::string text;
  };

 private:
  std::vector<Item> items_;
  std::size_t reversion_ = 0;  // index of the item the last repeat group starts at
  bool has_values_ = false;    // false: the layout is written whole, once
};

// Single edit descriptors, appended to out (exposed for fast paths and tests).
void put_int(std::string& out, std::int64_t v, int w);                 // Iw
void put_fixed(std::string& out, double v, int w, int d);              // Fw.d
// e = 0: Ew.d (an exponent beyond 99 drops the letter E: "0.100000-119");
// e > 0: Ew.dEe, always the letter E and e exponent digits.
void put_exp(std::string& out, double v, int w, int d, int e = 0);     // Ew.d (Ew.dEe)
void put_general(std::string& out, double v, int w, int d, int e = 0); // Gw.d (e=0) or Gw.dEe
void put_text(std::string& out, std::string_view s, int w);            // Aw (w<0: A)

// The shortest text that reads back to the same double (std::to_chars), and
// "NaN", "Infinity", "-Infinity" for the values that have no digits.
void put_shortest(std::string& out, double v);
std::string shortest(double v);

// Free-form output: one record, starting with one blank; integers as I12,
// reals as G24.15E3, texts at their own length; a record holds 80 columns
// and an item that does not fit the rest of the line starts a new line,
// again with one blank.
void freeform(std::string& out, std::span<const Value> values);
inline void freeform(std::string& out, std::initializer_list<Value> values) {
  freeform(out, std::span<const Value>(values.begin(), values.size()));
}
inline void freeform(Output& out, std::initializer_list<Value> values) {
  freeform(out.buffer(), values);
  out.commit();
}

}  // namespace common
