// Input: free-form number lists from line-based input, and fixed-column fields.
//
// Free-form reads work line by line: a read starts on a new line, takes its
// values from as many lines as it needs (empty lines skipped) and ignores the
// rest of the last line it used. Values are separated by blanks, tabs or
// commas, a run of separators counting as one. An integer is an optional sign
// and digits; a real may also have a decimal point and an exponent letter
// e, E, d or D with optional sign and digits. Anything else is not a number.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "common/io.hpp"

namespace common {

// Where one value read goes.
using Target = std::variant<double*, int*>;

struct ReadStatus {
  enum class Code { Ok, NotANumber, NotAnInteger, OutOfRange, EndOfInput };
  Code code = Code::Ok;
  std::string token;  // the offending token
  bool ok() const { return code == Code::Ok; }
  // The input-error text: "input error: "TOKEN" is not a number" and so on.
  std::string message() const;
  // "input error: coefficient "TOKEN" is longer than 20 characters"
  static std::string coefficient_too_long(std::string_view token);
};

// Token rules, shared with the fixed-column readers.
bool parse_real(std::string_view token, double& out);
// Returns Ok, NotAnInteger or OutOfRange.
ReadStatus::Code parse_int(std::string_view token, int& out);

class FreeFormReader {
 public:
  explicit FreeFormReader(LineInput& in) : in_(in) {}
  // Reads one value per target. On failure the targets read so far keep
  // their new values, the lines used are consumed, and the status says why.
  ReadStatus read(std::span<const Target> targets);
  ReadStatus read(std::initializer_list<Target> targets) {
    return read(std::span<const Target>(targets.begin(), targets.size()));
  }
  // An unguarded read: on failure writes the message free-form to console
  // and throws FatalStop.
  void read_or_stop(Output& console, std::span<const Target> targets);
  void read_or_stop(Output& console, std::initializer_list<Target> targets) {
    read_or_stop(console, std::span<const Target>(targets.begin(), targets.size()));
  }
  // One raw line (for the A1 answers and text lines); false at end of input.
  bool line(std::string& out) { return in_.next(out); }

 private:
  LineInput& in_;
};

// Fixed-column input. Blanks in the field are removed first; a blank field
// reads as 0. Fw.d: a field without a decimal point has d implied decimal
// places; an exponent may follow.
ReadStatus read_fixed_int(std::string_view field, int& out);
ReadStatus read_fixed_real(std::string_view field, int d, double& out);
// Aw: w columns starting at column `col` (1-based) of line, blank padded.
std::string read_fixed_text(std::string_view line, int col, int w);

}  // namespace common
