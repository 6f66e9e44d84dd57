#include "common/io.hpp"

#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>

#include "common/format.hpp"

namespace common {

Output::Output(std::ostream& os, std::string name) : os_(os), name_(std::move(name)) {}

Output::~Output() {
  drain();
  os_.flush();
}

void Output::drain() {
  if (!buf_.empty()) {
    os_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    buf_.clear();
  }
  if (!os_) failed_ = true;
}

bool Output::flush() {
  drain();
  os_.flush();
  if (!os_) failed_ = true;
  return !failed_;
}

void Output::flush_or_stop() {
  if (flush()) return;
  if (!reported_) {
    reported_ = true;
    Output& console = console_ ? *console_ : *this;
    fatal(console, "cannot write " + name_);
  }
  throw FatalStop{};
}

void fatal(Output& console, std::string_view message) {
  freeform(console, {message});
  console.flush();
  throw FatalStop{};
}

OutputFile create_output(const WorkDir& dir, std::string_view name, Output& console) {
  OutputFile f;
  f.stream = dir.open_write(name);
  if (!f.stream) fatal(console, "cannot write " + std::string(name));
  f.out = std::make_unique<Output>(*f.stream, std::string(name));
  f.out->set_console(&console);
  return f;
}

void flush_after_stop(std::initializer_list<Output*> outputs) {
  for (Output* o : outputs) {
    if (!o) continue;
    try {
      o->flush_or_stop();
    } catch (const FatalStop&) {
      // Reported; the program stops with the first stop's status.
    }
  }
}

bool LineInput::next(std::string& line) {
  if (eof_ || !std::getline(is_, line)) {
    eof_ = true;
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

std::string WorkDir::path(std::string_view name) const {
  std::string p = dir_;
  if (!p.empty() && p.back() != '/') p.push_back('/');
  p.append(name);
  return p;
}

std::unique_ptr<std::istream> WorkDir::open_read(std::string_view name) const {
  std::string p = path(name);
  // A folder opens on Linux but reads nothing; it is not an input file.
  std::error_code ec;
  if (std::filesystem::is_directory(p, ec)) return nullptr;
  auto f = std::make_unique<std::ifstream>(p, std::ios::binary);
  if (!f->is_open()) return nullptr;
  return f;
}

std::unique_ptr<std::ostream> WorkDir::open_write(std::string_view name) const {
  auto f = std::make_unique<std::ofstream>(path(name), std::ios::binary | std::ios::trunc);
  if (!f->is_open()) return nullptr;
  return f;
}

}  // namespace common
