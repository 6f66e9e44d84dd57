// The process around a run: its standard descriptors at start-up, a console
// on a closed pipe, and SIGINT/SIGTERM during a long phase.
#pragma once

#include <iosfwd>
#include <string_view>

namespace common {

// Call first in main, before any file is opened: a closed standard
// descriptor would otherwise be handed to the first file opened, and a closed
// descriptor 1 would become a result file. For each of standard input,
// output and error that is closed, writes "standard input is closed" (or
// output, or error) and a line break to standard error, or to standard output
// when standard error is the closed one; returns 1 then, else 0.
int check_standard_streams();

// The programs whose classic dialogue takes no arguments: true when the
// only argument is --version, and "NAME VERSION" has then been written to
// `out`. Any other arguments are left alone, as they always were.
bool print_version(int argc, const char* const* argv, const char* name, std::string_view version,
                   std::ostream& out);

// A console on a closed pipe then fails its write with EPIPE, a refused
// console like any other, instead of killing the process without a word.
void ignore_sigpipe();

// From here on SIGINT and SIGTERM only record that they arrived; the program
// looks at interrupted() where a record is complete, writes what it has and
// stops. Clears an earlier record. A system call blocked when the signal
// arrives returns (EINTR): a write to a console whose reader has stalled must
// not hold the program (the writers of io.hpp then wait at most
// kStopGraceMs more); reads and writes that are not meant to end there retry.
void catch_interrupts();
// The default action again for both signals; the record is cleared.
void release_interrupts();
// The first of SIGINT or SIGTERM caught since catch_interrupts(), 0 if none.
int interrupted();
// How long a write may still wait for its reader after a stop signal.
inline constexpr int kStopGraceMs = 500;
// Milliseconds left of that wait, counted from the first call that saw the
// signal; -1 while no signal has been caught (a write may wait for ever).
int stop_grace_left_ms();

// Exit status of a run stopped by signal sig: 130 for SIGINT, 143 for SIGTERM.
constexpr int interrupted_status(int sig) { return 128 + sig; }

}  // namespace common
