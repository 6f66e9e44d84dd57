// A whole data bank conversion: the first input line is the console answer
// (the system's elements), the rest is the data bank "ubcformat". It is
// converted in memory, piece by piece as the program does it (fatal stops
// caught), and then by the whole program in a working folder of its own: the
// program must write the same console text and the same "new.dat", and exit
// with 1 exactly when the conversion stopped.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "common/io.hpp"
#include "fuzz/workdir.hpp"
#include "ubcconv/ubcconv.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t nl = text.find('\n');
  const std::string answer_text = nl == std::string::npos ? text : text.substr(0, nl + 1);
  const std::string bank_text = nl == std::string::npos ? std::string() : text.substr(nl + 1);

  std::istringstream answer_in(answer_text), bank_in(bank_text);
  common::LineInput answer(answer_in);
  common::LineInput bank(bank_in);
  std::ostringstream console_out, newdat_out;
  bool stopped = false;
  {
    common::Output console(console_out);
    common::Output newdat(newdat_out, "new.dat");
    newdat.set_console(&console);
    ubcconv::Converter cv(bank, console, newdat);
    try {
      ubcconv::read_bank_header(cv);
      if (cv.table.n_elem > ubcconv::kMaxElements) __builtin_trap();
      ubcconv::ask_system(cv, answer);
      ubcconv::convert_bank(cv);
      newdat.flush_or_stop();
    } catch (const common::FatalStop&) {
      stopped = true;
    }
    if (cv.pending.n_trans < 0 || cv.pending.n_trans > ubcconv::kMaxTrans) __builtin_trap();
  }

  fuzz::write_file("ubcformat", bank_text);
  std::istringstream program_in(answer_text);
  std::ostringstream program_out;
  const int status = ubcconv::run_ubcconv(program_in, program_out, common::WorkDir(fuzz::work_folder()));
  if (status != (stopped ? 1 : 0)) __builtin_trap();
  if (program_out.str() != console_out.str()) __builtin_trap();
  if (fuzz::read_file("new.dat") != newdat_out.str()) __builtin_trap();
  return 0;
}
