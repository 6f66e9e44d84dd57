// The data bank converter: reads a UBC-layout data bank ("ubcformat"), asks
// which elements make up the system, and writes one data file entry to
// "new.dat" for every mineral of the bank whose formula uses only those
// elements, with its Gibbs energy derived from enthalpy and entropy.
#pragma once

#include <array>
#include <iosfwd>
#include <string>

#include "common/io.hpp"
#include "common/read.hpp"
#include "ubcconv/datafile/datafile.hpp"
#include "ubcconv/formula.hpp"

namespace ubcconv {

inline constexpr int kMaxSystem = 15;  // elements a system may hold
inline constexpr int kMaxTrans = 3;    // transitions of one phase

// The phase whose property lines are being read; written out when the next
// phase is accepted or the bank ends.
struct PendingEntry {
  bool holds_phase = false;
  std::string abbr = std::string(kAbbrWidth, ' ');
  std::string name = std::string(kNameWidth, ' ');
  datafile::Places comp_amt{};           // element amounts by place, [1..12]
  std::array<double, 17> therm{};        // [1..16]
  double enthalpy = 0;                   // kept from one phase to the next
  int has_dis = 0;
  std::array<double, 10> dis_rec{};      // [1..9]
  int n_trans = 0;
  std::array<std::array<double, 10>, kMaxTrans + 1> trans_rec{};  // [1..9][1..3]
};

// Everything one run works on.
struct Converter {
  Converter(common::LineInput& bank, common::Output& console, common::Output& newdat)
      : bank(bank), bank_reader(bank), console(console), newdat(newdat) {}
  common::LineInput& bank;  // "ubcformat", line by line
  common::FreeFormReader bank_reader;
  common::Output& console;
  common::Output& newdat;
  ElementTable table;
  Amounts sys_amt{};
  PendingEntry pending;
  long long entries = 0;  // entries written to new.dat
  int interrupted = 0;    // the signal that cut the conversion short, 0 if none
};

// Reads the header of the data bank into the element table.
void read_bank_header(Converter& cv);
// Prompts for the system's elements and sets sys_amt from the answer.
void ask_system(Converter& cv, common::LineInput& answer);
// Reads the body of the data bank and writes the entries. Before each line it
// stops when common::interrupted() says so; the pending phase, whose property
// lines may go on, is then not written.
void convert_bank(Converter& cv);

// Writes out the pending entry (header, Gibbs energy check on the console,
// composition, thermodynamic and extra records), marks it as a complete
// record and clears it; stops the program when new.dat refused its text.
void write_pending(Converter& cv);

// Runs the whole program on the given console and working folder; returns
// the exit status (0 normal end, 1 fatal stop, 130 or 143 when SIGINT or
// SIGTERM stopped the conversion).
int run_ubcconv(std::istream& in, std::ostream& out, const common::WorkDir& dir);

}  // namespace ubcconv
