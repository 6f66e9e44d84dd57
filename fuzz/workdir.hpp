// A working folder of the fuzz process's own, made once and removed at exit:
// whole-program runs write their fixed file names there, each run over the
// last one's files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace fuzz {

inline const std::string& work_folder() {
  // Never destroyed: the exit handler that removes the folder needs its name.
  static const std::string* const dir = [] {
    // In memory where the system has a tmpfs: the runs are many and small.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string templ = (base / "fluidsuite-fuzz-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) std::abort();
    auto* name = new std::string(templ);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(work_folder(), ignored);
    });
    return name;
  }();
  return *dir;
}

inline std::string path_in_folder(std::string_view name) {
  return work_folder() + "/" + std::string(name);
}

inline void write_file(std::string_view name, std::string_view text) {
  std::ofstream f(path_in_folder(name), std::ios::binary | std::ios::trunc);
  f.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!f.flush()) std::abort();
}

inline std::string read_file(std::string_view name) {
  std::ifstream f(path_in_folder(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline void remove_file(std::string_view name) {
  std::error_code ec;
  std::filesystem::remove(path_in_folder(name), ec);
}

}  // namespace fuzz
