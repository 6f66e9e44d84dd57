// Buffered output, input lines, the fixed file names of the working directory,
// and the fatal stop that unwinds to main.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <istream>
#include <memory>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Thrown after a fatal message has been written. main catches it, flushes
// everything written so far and returns `status`.
struct FatalStop {
  int status = 1;
};

class Output;

// The text of an error number, as strerror gives it ("No space left on device").
std::string reason_of(int err);

// Where and how a program says that a file failed. The classic programs write
// the free-form record "cannot write NAME" on their console, without the
// system's reason; a command line (a program name given) writes the line
// "PROGRAM: cannot write PATH: REASON" on standard error.
struct Voice {
  Output* out = nullptr;
  std::string program;  // empty: the classic free-form record
  // Writes `text` ("cannot write NAME", "cannot write NAME: it is in use by
  // another run"), followed on a command line by ": " and the reason of err
  // when err is not 0; flushes it and stops the program (FatalStop).
  [[noreturn]] void fail(std::string_view text, int err = 0) const;
};

// An output with its own buffer, over a stream or over a file descriptor.
// Text is appended to the buffer and reaches the stream or file on flush() or
// when the buffer grows large; one that refuses the text is reported as
// "cannot write NAME" by its voice and the program stops (files only: the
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
  // The error number of the refused write, 0 when none is known (a stream
  // other than an FdWriteBuf's).
  int error() const;
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  // Whether its failure has been said (by flush_or_stop).
  bool reported() const { return reported_; }

  // Where "cannot write NAME" is reported when this output fails: the
  // classic record on a console, or a voice of a command line.
  void set_console(Output* console) { voice_ = Voice{console, {}}; }
  void set_voice(Voice voice) { voice_ = std::move(voice); }
  // flush(), and on failure "cannot write NAME" by its voice (on the output
  // itself when it has none), then FatalStop. A stream whose reader left (a
  // closed pipe) or that gave up waiting after a stop signal is not told.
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
  int error_ = 0;          // errno of a refused descriptor write
  bool reported_ = false;  // "cannot write NAME" is said once
  Voice voice_;
  // Descriptor outputs: whether they are written in records, the bytes that
  // reached the file, the end of the last complete record among them, and
  // the record ends still in the buffer.
  bool records_ = false;
  std::uint64_t written_ = 0;
  std::uint64_t complete_ = 0;
  std::vector<std::uint64_t> marks_;
};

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

// An output file by its path, and the name its messages give it (the path
// as the user typed it, or the fixed file name).
struct OutputSpec {
  std::string path;
  std::string name;
};
// An open file that an output must not be, and what the message calls it:
// {0, "standard input"}, {fd, "the file of --answers"}.
struct NotSameAs {
  int fd = -1;
  std::string what;
};
// create_outputs in general: each output is told by `voice`. An output that
// is the same file (device and inode, however named) as one of `others` is
// refused before anything is written to it or emptied: "cannot write NAME: it
// is WHAT" (a terminal or the null device may be both: writing there harms
// nothing).
std::vector<OutputFile> create_outputs(std::span<const OutputSpec> specs, const Voice& voice,
                                       std::span<const NotSameAs> others = {});

// After a fatal stop: flushes each output (null ones skipped), so what was
// written before the stop is kept; one that cannot take it is reported.
void flush_after_stop(std::initializer_list<Output*> outputs);

// Why descriptor fd cannot be a program's input, or "" when it can: a file,
// a pipe, a socket, a terminal or the null device, open for reading. A
// folder, any other device (/dev/zero, /dev/urandom: input without end, no
// file of answers), a descriptor not open for reading and a file whose first
// byte cannot be read are refused; nothing is taken from the input.
std::string unreadable(int fd);

// Reads a descriptor, which it closes at the end; a read interrupted by a
// signal goes on. error() is the errno of a read that failed.
class FdReadBuf : public std::streambuf {
 public:
  explicit FdReadBuf(int fd) : fd_(fd) {}
  ~FdReadBuf() override;
  FdReadBuf(const FdReadBuf&) = delete;
  FdReadBuf& operator=(const FdReadBuf&) = delete;
  int fd() const { return fd_; }
  int error() const { return error_; }

 protected:
  int_type underflow() override;

 private:
  int fd_;
  int error_ = 0;
  char buf_[1 << 16];
};

// An input file opened by its path: a stream over its descriptor (kept for
// same-file checks), or why it cannot be read.
struct InputFile {
  std::unique_ptr<FdReadBuf> buf;
  std::unique_ptr<std::istream> in;  // null when it cannot be read
  std::string error;                 // then the reason: "No such file or directory", "Is a directory"
  int fd() const { return buf ? buf->fd() : -1; }
};
InputFile open_input(const std::string& path);

// Writes to a descriptor it does not own (standard output or error), without
// a buffer of its own (an Output in front of it has one). A write blocked
// when SIGINT or SIGTERM arrives (see catch_interrupts) goes on for at most
// kStopGraceMs after the signal, so a console whose reader stalls cannot
// hold the program; then it fails. error() is the errno of a refused write
// (EINTR for one given up so).
class FdWriteBuf : public std::streambuf {
 public:
  explicit FdWriteBuf(int fd) : fd_(fd) {}
  int fd() const { return fd_; }
  int error() const { return error_; }

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int_type overflow(int_type c) override;

 private:
  int fd_;
  int error_ = 0;
};

// Writes n bytes to fd as FdWriteBuf does, each descriptor output too;
// returns the bytes written, with err the errno when fewer than n.
std::size_t write_fd(int fd, const char* data, std::size_t n, int& err);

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

// The limit the programs read their input lines with (the converters' files,
// fluidcalc's answers): far beyond any line they use, and it keeps their
// memory the same whatever one line holds.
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
