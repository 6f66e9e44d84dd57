// Free-form reader: any bytes as console input, read as a sequence of
// integer and real lists until the input ends.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "common/read.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream is(std::string(reinterpret_cast<const char*>(data), size));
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
  return 0;
}
