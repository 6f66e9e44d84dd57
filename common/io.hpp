// Buffered output, input lines, the fixed file names of the working directory,
// and the fatal stop that unwinds to main.
#pragma once

#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace common {

// Thrown after a fatal message has been written. main catches it, flushes
// everything written so far and returns `status`.
struct FatalStop {
  int status = 1;
};

// An output stream with its own buffer. Text is appended to the buffer and
// reaches the stream on flush() or when the buffer grows large; a stream that
// refuses the text is reported as "cannot write NAME" on the console and the
// program stops (files only: the console has no name).
class Output {
 public:
  Output(std::ostream& os, std::string name = {});
  ~Output();  // flushes, reporting nothing
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void write(std::string_view text) {
    buf_.append(text);
    if (buf_.size() >= kFlushAt) drain();
  }
  void put(char c) {
    buf_.push_back(c);
    if (buf_.size() >= kFlushAt) drain();
  }
  // Direct access for formatters that append in place; call commit() after.
  std::string& buffer() { return buf_; }
  void commit() {
    if (buf_.size() >= kFlushAt) drain();
  }

  // Pushes the buffer to the stream and flushes it. Returns false (and
  // remembers the failure) when the stream refuses it.
  bool flush();
  bool failed() const { return failed_; }
  const std::string& name() const { return name_; }

  // Where "cannot write NAME" is reported when this output fails.
  void set_console(Output* console) { console_ = console; }
  // flush(), and on failure "cannot write NAME" on the console, then FatalStop.
  void flush_or_stop();

 private:
  static constexpr std::size_t kFlushAt = 1 << 16;
  void drain();

  std::ostream& os_;
  std::string name_;
  std::string buf_;
  bool failed_ = false;
  bool reported_ = false;  // "cannot write NAME" is said once
  Output* console_ = nullptr;
};

class Output;
// Writes `message` to the console as one free-form record and stops the
// program (FatalStop), the console flushed: the end of every fatal input or
// file error.
[[noreturn]] void fatal(Output& console, std::string_view message);

// An output file of the working folder: its stream and the buffered output
// over it.
struct OutputFile {
  std::unique_ptr<std::ostream> stream;
  std::unique_ptr<Output> out;
};

class WorkDir;

// Creates NAME in dir, reporting failures on console: a file that cannot be
// created is "cannot write NAME" there, and the program stops (FatalStop).
OutputFile create_output(const WorkDir& dir, std::string_view name, Output& console);

// After a fatal stop: flushes each output (null ones skipped), so what was
// written before the stop is kept; one that cannot take it is reported.
void flush_after_stop(std::initializer_list<Output*> outputs);

// Line input: one line per call, without its line break or a trailing
// carriage return.
class LineInput {
 public:
  explicit LineInput(std::istream& is) : is_(is) {}
  bool next(std::string& line);  // false at end of input
  bool at_end() const { return eof_; }

 private:
  std::istream& is_;
  bool eof_ = false;
};

// The fixed file names of a program live in one working directory. Tests
// substitute a folder of their own.
class WorkDir {
 public:
  explicit WorkDir(std::string dir = ".") : dir_(std::move(dir)) {}
  // Opens NAME for reading; nullptr when it cannot be opened.
  std::unique_ptr<std::istream> open_read(std::string_view name) const;
  // Creates or empties NAME for writing; nullptr when that fails.
  std::unique_ptr<std::ostream> open_write(std::string_view name) const;

 private:
  std::string path(std::string_view name) const;
  std::string dir_;
};

}  // namespace common
