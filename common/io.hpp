// Buffered output, input lines, the fixed file names of the working directory,
// and the fatal stop that unwinds to main.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Thrown after a fatal message has been written. main catches it, flushes
// everything written so far and returns `status`.
struct FatalStop {
  int status = 1;
};

// An output with its own buffer, over a stream or over a file descriptor.
// Text is appended to the buffer and reaches the stream or file on flush() or
// when the buffer grows large; one that refuses the text is reported as
// "cannot write NAME" on the console and the program stops (files only: the
// console has no name).
//
// Records: a writer of records calls mark() after each complete one (a row,
// an entry, a notice). From the first mark() on, when a write to a regular
// file fails part way (a full disk), the file is cut back to the end of its
// last complete record, the start of the file counting as one, so it never
// ends in a torn record; a writer marks once before its first record to have
// that one kept whole too. An output never marked keeps what the file took.
// After a refused write nothing more is written. Streams are never cut.
class Output {
 public:
  Output(std::ostream& os, std::string name = {});
  // Writes to the open descriptor fd, which becomes the Output's: it is
  // closed (and a lock on it released) when the Output is destroyed.
  Output(int fd, std::string name);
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
  // The text written so far ends a complete record.
  void mark() {
    if (fd_ < 0) return;
    records_ = true;
    marks_.push_back(written_ + buf_.size());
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
  void drain_fd();
  void cut_back();

  std::ostream* os_ = nullptr;
  int fd_ = -1;
  std::string name_;
  std::string buf_;
  bool failed_ = false;
  bool reported_ = false;  // "cannot write NAME" is said once
  Output* console_ = nullptr;
  // Descriptor outputs: whether they are written in records, the bytes that
  // reached the file, the end of the last complete record among them, and
  // the record ends still in the buffer.
  bool records_ = false;
  std::uint64_t written_ = 0;
  std::uint64_t complete_ = 0;
  std::vector<std::uint64_t> marks_;
};

class Output;
// Writes `message` to the console as one free-form record and stops the
// program (FatalStop), the console flushed: the end of every fatal input or
// file error.
[[noreturn]] void fatal(Output& console, std::string_view message);

// An output file of the working folder. Its descriptor carries an exclusive
// advisory lock until the program ends, so that a second run in the same
// folder cannot write into it.
struct OutputFile {
  std::unique_ptr<Output> out;
};

class WorkDir;

// Creates or opens NAME in dir without emptying it, takes the lock, and only
// then empties it (a regular file; a device such as /dev/full is written as
// it is). Failures are reported on console and stop the program (FatalStop):
// a file that cannot be opened is "cannot write NAME"; one locked by another
// run is "cannot write NAME: it is in use by another run", and it is left
// untouched. The output reports its own write failures on console.
OutputFile create_output(const WorkDir& dir, std::string_view name, Output& console);
// The same for several files, in the order given: all are locked before any
// is emptied, so a run that finds one of them in use empties none. (One that
// cannot be opened is reported after those opened before it are emptied.)
std::vector<OutputFile> create_outputs(const WorkDir& dir, std::initializer_list<std::string_view> names,
                                       Output& console);

// After a fatal stop: flushes each output (null ones skipped), so what was
// written before the stop is kept; one that cannot take it is reported.
void flush_after_stop(std::initializer_list<Output*> outputs);

// Line input: one line per call, without its line break or a trailing
// carriage return. A UTF-8 byte-order mark at the very start of the input is
// not part of the first line. With a limit, a line keeps at most max_line
// characters and the rest of it is passed over; a number running across the
// limit is dropped whole (the line is cut after the separator before it), so
// no number is read cut short. The stream is the LineInput's alone.
class LineInput {
 public:
  static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);
  explicit LineInput(std::istream& is, std::size_t max_line = kNoLimit) : is_(is), max_(max_line) {}
  bool next(std::string& line);  // false at end of input
  bool at_end() const { return eof_ && back_.empty(); }
  // The next call of next() returns line, before the stream's next line;
  // lines put back come again last in, first out.
  void put_back(std::string line) { back_.push_back(std::move(line)); }

 private:
  void skip_byte_order_mark(std::string& line, bool& any);
  void take(std::string& line, const char* p, std::size_t n, bool& dropped) const;

  std::istream& is_;
  std::size_t max_;
  bool started_ = false;
  bool eof_ = false;
  std::vector<std::string> back_;
};

// The limit the converters read their input lines with: far beyond any line
// they use, and it keeps their memory the same whatever one line holds.
inline constexpr std::size_t kLineLimit = std::size_t{1} << 20;

// The fixed file names of a program live in one working directory. Tests
// substitute a folder of their own.
class WorkDir {
 public:
  explicit WorkDir(std::string dir = ".") : dir_(std::move(dir)) {}
  // Opens NAME for reading; nullptr when it cannot be opened.
  std::unique_ptr<std::istream> open_read(std::string_view name) const;
  // Creates or empties NAME for writing; nullptr when that fails.
  std::unique_ptr<std::ostream> open_write(std::string_view name) const;
  // The path of NAME in this folder.
  std::string path(std::string_view name) const;

 private:
  std::string dir_;
};

}  // namespace common
