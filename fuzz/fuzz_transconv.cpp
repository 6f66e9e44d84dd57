// The transition data converter: the whole input is "gott.dat". It is
// converted in memory (fatal stops caught) and by the whole program in a
// working folder of its own, which must write the same console text, "new.dat"
// and "junk", and exit with 1 exactly when the conversion stopped. Then every
// input line is read once more as a short formula on its own.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "common/io.hpp"
#include "fuzz/workdir.hpp"
#include "transconv/transconv.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string gott(reinterpret_cast<const char*>(data), size);
  std::ostringstream console_out, newdat_out, junk_out;
  bool stopped = false;
  {
    common::Output console(console_out);
    common::Output newdat(newdat_out, "new.dat");
    common::Output junk(junk_out, "junk");
    try {
      transconv::convert_entries(gott, console, newdat, junk);
    } catch (const common::FatalStop&) {
      stopped = true;
    }
  }

  fuzz::write_file("gott.dat", gott);
  std::istringstream program_in;
  std::ostringstream program_out;
  const int status = transconv::run_transconv(program_in, program_out, common::WorkDir(fuzz::work_folder()));
  if (status != (stopped ? 1 : 0)) __builtin_trap();
  if (program_out.str() != console_out.str()) __builtin_trap();
  if (fuzz::read_file("new.dat") != newdat_out.str()) __builtin_trap();
  if (fuzz::read_file("junk") != junk_out.str()) __builtin_trap();

  static const transconv::ElementList elements = transconv::load_element_list(transconv::kElementText);
  std::ostringstream scratch;
  common::Output console(scratch);
  std::istringstream is(gott);
  common::LineInput lines(is);
  std::string line;
  while (lines.next(line)) {
    try {
      const transconv::ShortFormula f = transconv::parse_short_formula(line, elements, console);
      if (f.error != 0 && f.error != 1) __builtin_trap();
    } catch (const common::FatalStop&) {
    }
    // The element list reader takes any 80-column text.
    if (transconv::load_element_list(line).size() > static_cast<std::size_t>(datafile::kPlaces)) {
      __builtin_trap();
    }
    console.buffer().clear();
  }
  return 0;
}
